#!/usr/bin/env python3
"""Builds the stage templates assets/Stages/StageNN.json from the layouts below.

A stage is described as a list of pieces laid out left to right (ground runs, walls, gaps, slopes,
lava, belts, saws, coins, slow areas with their solution strokes, respawn points) and written as one
object template whose root carries the StageManager. Ground tops sit at y = 0 unless a piece says
otherwise; x grows towards the goal. Units are world units.

Every obstacle piece gets a respawn point just before it by itself (Stage.obstacle): a car that fails
there is put back a short drive before the slow area that asks for its stroke, never a whole stage
back. A new obstacle piece calls self.obstacle() first, before it moves self.x.

The generator is split by job: stage_art.py (palette, themes, the art of the pieces), stage_pieces.py
(class Stage, its pieces and the file writer), stage_strokes.py (solution strokes and the shared warm-up
obstacles) and this file (the 36 layouts). Their names are all reachable as make_stages.NAME.

Run from the repository root:  python3 tools/stagegen/make_stages.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stage_art import *  # noqa: E402,F401,F403
from stage_pieces import *  # noqa: E402,F401,F403
from stage_strokes import *  # noqa: E402,F401,F403


def stages():
    out = []

    # 1. The tutorial: a low wall after a flat run; time stops in the slow area and the hand shows.
    s = Stage(1, "tutorial: one stroke over a low wall", new_idea=True)
    s.ground(16).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    before(s, up_and_over(2.4, 8.0), lead=2.5)
    s.wall(0.5, 0.9).coins([(0.25, 2.6)], value=10)
    s.ground(16).coins([(3, 0.6), (5, 0.6), (7, 0.6), (9, 0.6)])
    out.append(s)

    # 2. A tall wall, with a respawn point before it.
    s = Stage(2, "a tall wall", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    s.respawn(-9.0)
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.gate(4.5)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6), (9, 0.6)])
    out.append(s)

    # 3. A gap, after stage 2's wall.
    s = Stage(3, "a gap", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    low_wall(s)
    tall_wall(s)
    before(s, arc(7.2, 1.8), lead=3.5)
    s.gap(2.6).coins([(0.3, 2.3)], value=10)
    s.gate(3.0, count=3)
    s.respawn(2.0)
    s.ground(18).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 4. Coins worth chasing: a higher hop than the gap needs collects a row of coins.
    s = Stage(4, "coins worth chasing", new_idea=True)
    s.ground(18).coins([(3, 0.6)])
    low_wall(s)
    small_gap(s)
    before(s, arc(14.5, 4.0))
    s.gap(6.5).coins([(-1.1, 4.0), (1.2, 4.4), (3.5, 4.0)], value=5)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 5. Uphill, helped by a power area, then off the hilltop and down under saws to lower ground.
    s = Stage(5, "an uphill power area", new_idea=True)
    s.ground(12).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    low_wall(s)
    small_gap(s)
    s.slope(14.0, 4.0, power=True).coins([(4, 1.8), (8, 2.9), (12, 4.0)])
    s.respawn(2.0)
    s.ground(10).coins([(3, 0.6), (5, 0.6)])
    # Off the hilltop and down under the saws hanging over the foot of the cliff: a stroke that stays
    # high runs into them, one that drops too soon falls into the gap.
    before(s, DIVE, lead=4.0)
    s.gap(4.0, drop=3.0).coins([(1.0, 0.8)], value=10)
    s.gate(3.6, clearance=1.3, count=3)
    s.respawn(6.0)
    s.ground(16).coins([(5, 0.6), (7, 0.6), (9, 0.6)])
    out.append(s)

    # 6. A belt conveyor running against the car: hop over it.
    s = Stage(6, "a belt conveyor", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    small_gap(s)
    before(s, arc(10.0, 2.2))
    s.belt(3.0, -4.0).coins([(1.0, 2.8), (2.0, 2.6)], value=10)
    s.gate(3.5)
    s.respawn(2.0)
    s.ground(18).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 7. Lava under hanging saws: a high hop runs into the saws; keep low over the lava.
    s = Stage(7, "lava under hanging saws", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    before(s, LOW_HOP, lead=3.5)
    s.gate(0.8, clearance=2.7, radius=0.9, count=4).gate(3.0, clearance=2.6, radius=0.9, count=4)
    s.gate(5.2, clearance=2.3, radius=0.9, count=4)
    s.lava(3.0).coins([(1.0, 1.2), (2.0, 1.2)], value=10)
    s.ground(18).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 8. A saw over a destroyer.
    s = Stage(8, "a saw over a destroyer", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    small_gap(s)
    # A big saw over the pit and a ledge beyond it: a hop that comes down early meets the blade or the
    # ledge's face; one that flies on runs into the saws hanging over the ledge.
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=1.6, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(6.5, clearance=1.3 + LEDGE)
    s.ground(18, y=s.y + LEDGE).coins([(5, 0.6), (7, 0.6), (9, 0.6), (11, 0.6)])
    s.respawn(-14.0)
    out.append(s)

    # 9. A belt carrying the car towards lava: ride it, then hop at its end.
    s = Stage(9, "a belt and lava", new_idea=True)
    s.ground(12).coins([(4, 0.6), (6, 0.6)])
    low_wall(s)
    small_gap(s)
    s.belt(9.0, 2.0).coins([(2, 0.6), (4, 0.6), (6, 0.6)])
    s.ground(4.0)
    # A saw stands out of the middle of the lava: a dash along the surface meets it.
    before(s, arc(9.6, 3.0), lead=4.5)
    s.air_saw(1.8, -0.25, radius=0.7, post=True)
    s.lava(3.6).coins([(1.8, 3.2)], value=10)
    s.gate(5.0)
    s.respawn(2.0)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 10. A wall, then a gap.
    s = Stage(10, "a wall and a gap")
    s.ground(18).coins([(4, 0.6)])
    low_wall(s)
    before(s, up_and_over(4.2, 8.8))
    s.wall(1.2, 3.0).coins([(0.6, 4.4)], value=10)
    s.gate(3.6)
    s.ground(16).coins([(4, 0.6)])
    s.respawn(-12.0)
    before(s, arc(12.0, 2.6), lead=4.5)
    s.gap(5.5).coins([(0.5, 3.0)], value=10)
    s.gate(4.5)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 11. Lava under hanging saws (keep low), then a saw over a pit (go high): two ideas in one stage.
    s = Stage(11, "low under saws, then high over one")
    s.ground(18).coins([(4, 0.6)])
    low_wall(s)
    before(s, LOW_HOP)
    s.gate(0.8, clearance=3.0, radius=0.9, count=4).gate(3.0, clearance=3.2, radius=0.9, count=4)
    s.gate(5.2, clearance=3.0, radius=0.9, count=4)
    s.lava(5.5).coins([(2.5, 1.2)], value=10)
    s.respawn(2.0)
    s.ground(16).coins([(4, 0.6)])
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=2.0, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(4.8, clearance=1.1 + LEDGE)
    s.ground(16, y=s.y + LEDGE).coins([(4, 0.6), (6, 0.6)])
    s.respawn(-12.0)
    out.append(s)

    # 12. Everything: a slope, a belt against the car, lava and a saw.
    s = Stage(12, "the grand tour")
    s.ground(12).coins([(4, 0.6)])
    low_wall(s)
    s.slope(10.0, 3.0, power=True)
    s.ground(16).coins([(3, 0.6)])
    before(s, arc(14.0, 2.2))
    s.belt(7.0, -4.0).coins([(3.0, 2.8)], value=10)
    s.gate(2.7)
    s.respawn(2.0)
    s.ground(16).coins([(3, 0.6)])
    before(s, arc(10.8, 4.0), lead=4.5)
    s.air_saw(2.5, 0.1, radius=0.8, post=True)
    s.lava(5.0).coins([(2.5, 3.4)], value=10)
    s.gate(2.7)
    s.respawn(2.0)
    s.ground(16)
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=2.0, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(4.8, clearance=1.1 + LEDGE)
    s.ground(16, y=s.y + LEDGE).coins([(4, 0.6)])
    s.respawn(-12.0)
    out.append(s)
    out += later_stages()
    return out


def later_stages():
    """Stages 13-36: the new gimmicks, each alone on a calm stage first, then combined."""
    out = []

    # 13. A bounce pad throws the car over a lava lake far too wide to hop.
    s = Stage(13, "a bounce pad", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    low_wall(s)
    small_gap(s)
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.gate(4.5)
    s.ground(14).coins([(6, 0.6), (8, 0.6)])
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(1.5, 4.0), (3.0, 5.0), (4.5, 4.0)], value=5)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 14. A windy hill (a car with the power upgrade at level 3 drives up it by itself), then a wall in front
    # of the pad: draw over it, and the pad a short drive on throws the car over the lava.
    s = Stage(14, "up a windy hill, over a wall to a bounce pad")
    s.ground(14).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    windy_hill(s, wind=HILL_WIND[14])
    low_hop(s)
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.ground(8.0)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(2.0, 4.5), (4.0, 4.5)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 15. Saws hang over the pad's throw: hop past the pad instead, low over the lava behind it.
    s = Stage(15, "a bounce pad under saws")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    tall_wall(s)
    low_wall(s)
    before(s, LOW_HOP, lead=3.5)
    s.bounce_pad(2.0, 11.0, lean=-20)
    s.gate(1.0, clearance=3.4, radius=0.9, count=4)
    s.lava(4.0).coins([(1.0, 1.2), (2.5, 1.2)], value=10)
    s.gate(-1.5, clearance=3.4, radius=0.9, count=4)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 16. A crumbling bridge: drive on across it, the planks giving way behind.
    s = Stage(16, "a crumbling bridge", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    tall_wall(s)
    before(s, arc(7.2, 1.8), lead=3.5)
    s.gap(2.6).coins([(0.3, 2.3)], value=10)
    s.gate(3.3)
    s.ground(12).coins([(4, 0.6)])
    s.bridge(9, delay=0.7).coins([(1.5, 0.7), (3.5, 0.7), (5.5, 0.7), (7.5, 0.7)])
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 17. A bridge, then a tall wall soon after it, saws hanging beyond.
    s = Stage(17, "a wall at the end of a crumbling bridge")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    s.bridge(5, delay=0.6).coins([(1.5, 0.7), (3.5, 0.7)])
    s.ground(12.0)  # room for the wall's respawn point on the ground beyond the bridge
    tall_wall(s)
    small_gap(s)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 18. A gap, then a bridge too weak to stop on, then lava: hop the lava from the bridge.
    s = Stage(18, "a hop from a crumbling bridge")
    s.ground(18).coins([(3, 0.6)])
    low_hop(s)
    tall_wall(s)
    before(s, arc(7.2, 1.8), lead=3.5)
    s.gap(2.6).coins([(0.3, 2.3)], value=10)
    s.ground(6.0)
    s.bridge(6, delay=0.5)
    before(s, arc(10.2, 3.0), lead=4.5)
    s.lava(4.2).coins([(2.1, 3.2)], value=10)
    s.gate(3.2)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 19. An updraft over a wide gap carries a hop across.
    s = Stage(19, "an updraft", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    low_wall(s)
    tall_wall(s)
    before(s, arc(14.5, 4.0))
    s.wind(0.5, 6.0, 9.0, 5.0, 90, y0=-3.0)
    s.gap(7.0).coins([(1.5, 4.0), (3.5, 5.0), (5.5, 4.0)], value=5)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 20. A windy hill (power level 5 climbs it), then an updraft under hanging saws: a hop into it rises
    # into the blades unless it keeps low.
    s = Stage(20, "a windy hill, then an updraft under saws")
    s.ground(14).coins([(3, 0.6), (5, 0.6)])
    windy_hill(s, wind=HILL_WIND[20])
    small_gap(s)
    low_wall(s)
    before(s, LOW_HOP, lead=3.5)
    s.wind(0.5, 6.0, 8.0, 6.0, 90, y0=-3.0)
    s.gate(2.5, clearance=3.6, radius=0.9, count=4)
    s.gap(7.0).coins([(2.0, 1.8), (4.5, 1.8)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 21. A bounce pad into an updraft over a high wall.
    s = Stage(21, "a bounce pad and an updraft")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_hop(s)
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.ground(8.0)
    # The updraft takes in the pad and the whole lake: a car enters it whole, on the ground, and is not
    # tipped by a gust catching one end of it in the air.
    s.wind(-3.0, 12.0, 10.0, 3.0, 90, y0=-0.6)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(7.0).coins([(2.0, 5.0), (5.0, 5.0)], value=10)
    s.ground(20).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 22. A moving platform crossing a lava lake: hop onto it, ride it, hop off.
    s = Stage(22, "a moving platform", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    tall_wall(s)
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 23. A ferry, then a wide gap with saws hanging beyond it.
    s = Stage(23, "a ferry, then a wide gap")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    tall_wall(s)
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(16).coins([(4, 0.6)])
    before(s, arc(12.0, 2.6), lead=4.5)
    s.gap(5.5).coins([(0.5, 3.0)], value=10)
    s.gate(4.5)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 24. A wall, then a ferry.
    s = Stage(24, "a wall and a ferry")
    s.ground(18).coins([(3, 0.6)])
    low_hop(s)
    tall_wall(s)
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 25. A head wind over a gap: the hop falls short unless it is drawn longer.
    s = Stage(25, "a head wind", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    tall_wall(s)
    before(s, arc(14.0, 3.5))
    s.wind(-2.0, 9.0, 8.0, 5.0, 180)
    s.gap(5.0).coins([(1.0, 3.0), (3.0, 3.4)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 26. A head wind over a wall, then up a hill against it (power level 5 climbs it).
    s = Stage(26, "a wall in a head wind")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    low_wall(s)
    small_gap(s)
    before(s, up_and_over(3.7, 9.5))
    s.wind(-4.0, 10.0, 9.0, 3.0, 180)
    s.wall(1.2, 3.0).coins([(0.6, 4.4)], value=10)
    s.gate(4.2)
    s.ground(16).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    windy_hill(s, wind=HILL_WIND[26])
    out.append(s)

    # 27. A tail wind over lava under saws: keep low, the wind carries the hop far.
    s = Stage(27, "a tail wind under saws", new_idea=True)
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    tall_wall(s)
    before(s, LOW_HOP, lead=3.5)
    s.wind(-1.0, 9.0, 4.0, 4.0, 0)
    s.gate(1.0, clearance=3.0, radius=0.9, count=4).gate(3.4, clearance=3.2, radius=0.9, count=4)
    s.lava(5.0).coins([(1.5, 1.2), (3.5, 1.2)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 28. A ferry with saws hanging over its far end: hop off it low.
    s = Stage(28, "a ferry under saws")
    s.ground(18).coins([(3, 0.6), (5, 0.6), (7, 0.6)])
    tall_wall(s)
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.gate(4.5)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 29. A ferry, then a crumbling bridge.
    s = Stage(29, "a ferry and a crumbling bridge")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    tall_wall(s)
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(8.0)
    s.bridge(7, delay=0.6).coins([(2.0, 0.7), (4.0, 0.7)])
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 30. A bounce pad onto a ledge, a belt against the car, a gap.
    s = Stage(30, "a bounce pad, a belt and a gap")
    s.ground(18).coins([(3, 0.6)])
    small_gap(s)
    tall_wall(s)
    before(s, arc(7.8, 2.0), lead=3.5)
    s.gap(3.2).coins([(0.3, 2.3)], value=10)
    s.ground(10.0)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(3.0, 5.0)], value=10)
    s.ground(12.0)
    before(s, arc(10.0, 2.2))
    s.belt(3.0, -4.0).coins([(1.0, 2.8)], value=10)
    s.gate(3.5)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 31. An updraft lifts the car over a saw in a pit.
    s = Stage(31, "an updraft over a saw")
    s.ground(18).coins([(3, 0.6), (5, 0.6)])
    tall_wall(s)
    before(s, arc(14.5, 4.0))
    s.gap(6.5).coins([(-1.1, 4.0), (1.2, 4.4), (3.5, 4.0)], value=5)
    s.ground(14).coins([(4, 0.6)])
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.wind(0.0, 4.0, 8.0, 5.0, 90, y0=-2.0)
    s.saw(radius=1.6, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(6.5, clearance=1.3 + LEDGE)
    s.ground(16, y=s.y + LEDGE).coins([(4, 0.6), (6, 0.6), (8, 0.6)])
    out.append(s)

    # 32. Two bounce pads in a row over two lava lakes.
    s = Stage(32, "two bounce pads")
    s.ground(18).coins([(3, 0.6)])
    small_gap(s)
    low_hop(s)
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.ground(8.0)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(3.0, 5.0)], value=10)
    s.ground(9.0)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(3.0, 5.0)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 33. A windy hill (power level 5), a head wind over a crumbling bridge, then a wall.
    s = Stage(33, "a windy hill and a bridge in a head wind")
    s.ground(14).coins([(3, 0.6), (5, 0.6)])
    windy_hill(s, wind=HILL_WIND[33])
    small_gap(s)
    s.wind(2.0, 9.0, 5.0, 2.0, 180)
    s.bridge(7, delay=0.7).coins([(2.0, 0.7), (4.0, 0.7)])
    s.ground(12.0)
    before(s, up_and_over(4.2, 8.8))
    s.wall(1.2, 3.0).coins([(0.6, 4.4)], value=10)
    s.gate(4.2)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 34. A platform, a saw over a pit and a ledge.
    s = Stage(34, "a platform and a saw")
    s.ground(18).coins([(3, 0.6)])
    low_hop(s, saws=3)  # shorter columns: the stage's share code stays short enough for a link
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(16).coins([(4, 0.6)])
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=2.0, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(4.8, clearance=1.1 + LEDGE)
    s.ground(16, y=s.y + LEDGE).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 35. The new grand tour: a gap, a ferry, over a wall and a bounce pad.
    s = Stage(35, "the new grand tour")
    s.ground(18).coins([(3, 0.6)])
    small_gap(s)
    # The ferry before the wall: a hop off it that flies on meets the wall, and saws hang beyond the wall.
    before(s, arc(9.5, 2.0), lead=3.5)
    s.slow_area(3.5, arc(8.0, 1.8), dx=7.0, height=4.0)
    s.platform(12.0, 6.0, 5.0, (2.5, 0), 1.0, wait=1.0).coins([(6.5, 2.0)], value=10)
    s.gate(-6.0, clearance=2.6, radius=0.9, count=3)
    s.ground(14.0)
    tall_wall(s)
    s.bounce_pad(2.0, PAD_SPEED, lean=PAD_LEAN)
    s.lava(5.0).coins([(3.0, 5.0)], value=10)
    s.ground(16).coins([(4, 0.6), (6, 0.6)])
    out.append(s)

    # 36. The last stage: the old grand tour's saws and lava with wind and a bridge, and the windiest hill
    # (only power level 9 or more climbs it unaided).
    s = Stage(36, "the last climb")
    s.ground(12).coins([(4, 0.6)])
    s.slope(10.0, 3.0, power=True)
    s.ground(16).coins([(3, 0.6)])
    before(s, arc(14.0, 2.2))
    s.belt(7.0, -4.0).coins([(3.0, 2.8)], value=10)
    s.gate(2.7)
    s.ground(12).coins([(3, 0.6)])
    s.bridge(7, delay=0.6)
    s.ground(12.0)
    before(s, arc(14.5, 4.0))
    s.wind(0.5, 6.0, 9.0, 5.0, 90, y0=-3.0)
    s.gap(7.0).coins([(3.5, 5.0)], value=10)
    s.ground(16)
    before(s, up_and_over(4.2, 10.5), lead=4.5)
    s.saw(radius=2.0, pit=4.0).coins([(2.0, 4.8)], value=10)
    s.gate(4.8, clearance=1.1 + LEDGE)
    s.ground(16, y=s.y + LEDGE).coins([(4, 0.6)])
    windy_hill(s, wind=HILL_WIND[36])
    out.append(s)
    return out


if __name__ == "__main__":
    for st in stages():
        write(st)
    sys.exit(0)
