#!/usr/bin/env python3
"""Writes the obstacle stages that the stroke-family tool plays besides the catalogue:
tools/strokefamily/stages/Obstacle*.json. They are not in the game's catalogue; they gather the places
where a car most easily ends up standing still: tall walls, steps, a ramp before a gap, a pit with a
floor, a low ceiling over a wall. Every obstacle has a slow area before it with a solution stroke, so
`stretchcar --headless --autoplay --stage FILE` plays them through.

Run from the repository root:  python3 tools/strokefamily/make_obstacle_stages.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "stagegen"))
import make_stages as ms  # noqa: E402

OUT = os.path.join(HERE, "stages")


def block(s, name, x0, x1, top, color="wall", depth=6.0):
    """A solid block from x0 to x1 whose top is at `top`, reaching `depth` below it."""
    s.children.append(ms.box(s.uid(name), (x0 + x1) / 2, top - depth / 2, x1 - x0, depth, ms.PALETTE[color]))


def steps(s, count, rise, run):
    """A staircase up: `count` steps, each `rise` higher and `run` long; the ground goes on at the top."""
    s.mark()
    for i in range(count):
        s.y += rise
        block(s, "Step", s.x, s.x + run, s.y, color="ground")
        s.x += run
    return s


def pit(s, width, depth):
    """A pit `width` wide whose floor lies `depth` below the ground: a car that drops in stays there."""
    s.mark()
    block(s, "PitFloor", s.x, s.x + width, s.y - depth, color="ground")
    s.x += width
    return s


def ceiling(s, x0, x1, clearance, thickness=0.6):
    """A low ceiling over the ground from x0 to x1, `clearance` above the ground's top."""
    y = s.y + clearance + thickness / 2
    s.children.append(ms.box(s.uid("Ceiling"), (x0 + x1) / 2, y, x1 - x0, thickness, ms.PALETTE["wall"]))


def stages():
    out = []

    s = ms.Stage(101, "a tall wall, then steps")
    s.file = "ObstacleWallSteps"
    s.ground(18)
    ms.before(s, ms.up_and_over(3.8, 9.5))
    s.wall(1.0, 2.6)
    s.ground(16)
    s.respawn(-10.0)
    ms.before(s, ms.up_and_over(4.2, 10.0))
    steps(s, 3, 1.0, 1.5)
    s.ground(18)
    out.append(s)

    s = ms.Stage(102, "a pit with a floor, then a wall under a low ceiling")
    s.file = "ObstaclePitCeiling"
    s.ground(18)
    ms.before(s, ms.arc(13.0, 2.5))
    pit(s, 5.0, 2.5)
    s.respawn(2.0)
    s.ground(16)
    ms.before(s, ms.up_and_over(1.9, 9.0))
    ceiling(s, s.x - 3.0, s.x + 5.0, 2.9)
    s.wall(1.0, 1.0)
    s.ground(18)
    out.append(s)

    s = ms.Stage(103, "a ramp up to a gap")
    s.file = "ObstacleRampGap"
    s.ground(14)
    s.slope(6.0, 2.0)
    s.ground(4.0)
    ms.before(s, ms.arc(13.0, 2.5, land=-1.5))
    s.gap(5.0, drop=2.0)
    s.respawn(2.0)
    s.ground(18)
    out.append(s)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for st in stages():
        root = st.build()
        root["name"] = st.file
        path = os.path.join(OUT, st.file + ".json")
        with open(path, "w") as f:
            json.dump(root, f, indent=1)
            f.write("\n")
        print(f"{path}: {st.title}; {st.slow_areas} slow areas")


if __name__ == "__main__":
    main()
