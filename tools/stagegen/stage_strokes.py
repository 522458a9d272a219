"""The solution strokes and the warm-up obstacles the stage layouts share (a low wall, a tall wall, a
small gap, a low hop, a windy hill), with the tuning values they are drawn to. See make_stages.py."""

# Strokes, relative to where they begin (the car's front then), x towards the goal, y up.
def up_and_over(rise, run, steps=6):
    """Up by `rise` first, then across by `run` (a wall, a saw)."""
    pts = [[0, 0]]
    for i in range(1, steps + 1):
        pts.append([run * 0.15 * i / steps, rise * i / steps])
    for i in range(1, steps + 1):
        pts.append([run * 0.15 + run * 0.85 * i / steps, rise])
    return [[round(x, 3), round(y, 3)] for x, y in pts]


def arc(run, height, land=0.5, steps=14):
    """A hop over `run` peaking at `height` (gaps, lava, belts). It comes down to `land` above where it
    began and ends with a level stretch, so the car lands on its wheels."""
    pts = []
    body = 0.82  # share of the run taken by the curve; the rest is level
    for i in range(steps + 1):
        u = i / steps
        pts.append([run * body * u, 4 * height * u * (1 - u) + land * u])
    pts.append([run, land])
    return [[round(x, 3), round(y, 3)] for x, y in pts]


# Every obstacle that needs a stroke gets a slow area LEAD before it, `SLOW_W` wide: the car's front
# enters it (and the stroke begins) about LEAD units before the obstacle.
LEAD = 6.0
SLOW_W = 3.0

# A long, low hop: under saws hanging 2 units above the ground and over 5 units of lava.
LOW_HOP = [[0, 0], [1.5, 0.5], [3.0, 0.8], [9.5, 0.8], [11.5, 0.5], [12.5, 0.4]]


# A bounce pad's throw over 5 units of lava: fast and flat enough that every car lands well past the
# far edge (at 10 units a second and 40 degrees the car with the biggest wheels came down on the edge
# and stuck there; 11 to 12 and 40 to 45 degrees all land).
PAD_SPEED = 11.5
PAD_LEAN = -42

# How high the ground beyond stage 8's saw stands over the ground before it.
LEDGE = 1.2

# Forward off a ledge, then down to ground 3 lower beyond a 4-unit gap, arriving low and level.
DIVE = [[0, 0], [2.0, 0.3], [4.3, 0.2], [7.0, -1.6], [9.0, -2.6], [10.0, -2.95], [14.0, -3.0]]


def before(s, stroke, lead=LEAD):
    """A slow area ending `lead` − SLOW_W before the next piece, carrying `stroke`."""
    s.slow_area(SLOW_W, stroke, dx=-lead)


def low_wall(s):
    """Stage 1's low wall, as a warm-up before a stage's own obstacle: a stroke has to rise to clear it,
    so a flat stroke drawn the same everywhere gets no further."""
    before(s, up_and_over(2.4, 8.0), lead=5.0)
    s.wall(1.0, 1.2).coins([(0.5, 2.8)], value=5)
    s.ground(18)


def tall_wall(s):
    """Stage 2's tall wall with saws hanging beyond it: up steeply, then across under nothing."""
    before(s, up_and_over(3.6, 9.5))
    s.wall(1.2, 2.4).coins([(0.6, 3.8)], value=10)
    s.gate(4.5)
    s.ground(14)


def small_gap(s):
    """Stage 3's gap with saws hanging beyond it: a low hop across, not a high one."""
    before(s, arc(7.2, 1.8), lead=3.5)
    s.gap(2.6).coins([(0.3, 2.3)], value=10)
    s.gate(3.0, count=3)
    s.ground(14)


def low_hop(s, saws=4):
    """Stage 7's lava under hanging saws: a stroke that rises runs into the blades. `saws` is the
    height of each column of blades (three reach about 7 units up, four about 9)."""
    before(s, LOW_HOP, lead=3.5)
    s.gate(0.8, clearance=2.7, radius=0.9, count=saws).gate(3.0, clearance=2.6, radius=0.9, count=saws)
    s.gate(5.2, clearance=2.3, radius=0.9, count=saws)
    s.lava(3.0).coins([(1.5, 1.2)], value=10)
    s.ground(14)


# The head wind on each stage's windy hill: it grows over the game, so each hill asks for a little more
# power than the one before (a new player's car needs the stroke on every one of them).
HILL_WIND = {14: 8.5, 20: 9.0, 26: 9.0, 33: 9.0, 36: 9.5}


def windy_hill(s, wind=9.0):
    """A short hill in a head wind: a new player's car stalls on it and needs a stroke up and over the
    wind; a car with more power (an upgraded one, or a strong skin's) drives up by itself. The stronger
    the `wind`, the more power that takes (at 9, the power upgrade's level 5 or skin 7's car)."""
    s.ground(4.0)
    before(s, up_and_over(4.5, 13.0), lead=4.0)
    s.wind(-1.0, 8.0, 3.5, wind, 180)
    s.slope(6.0, 2.0)
    s.ground(14).coins([(4, 0.6), (6, 0.6)])
