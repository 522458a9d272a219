#!/usr/bin/env python3
"""Builds the stage templates assets/Stages/StageNN.json from the layouts below.

A stage is described as a list of pieces laid out left to right (ground runs, walls, gaps, slopes,
lava, belts, saws, coins, slow areas with their solution strokes, respawn points) and written as one
object template whose root carries the StageManager. Ground tops sit at y = 0 unless a piece says
otherwise; x grows towards the goal. Units are world units.

Every obstacle piece gets a respawn point just before it by itself (Stage.obstacle): a car that fails
there is put back a short drive before the slow area that asks for its stroke, never a whole stage
back. A new obstacle piece calls self.obstacle() first, before it moves self.x.

Run from the repository root:  python3 tools/stagegen/make_stages.py
"""
import json
import os
import sys

OUT = os.environ.get("STAGES_OUT") or os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Stages")

# Flat palette, shared by every stage.
PALETTE = {
    "ground": "#3d405b",
    "groundTop": "#81b29a",
    "wall": "#4a4e69",
    "lava": "#e63946",
    "lavaGlow": "#ff9f1c",
    "beltFrame": "#4a4e69",
    "beltRoller": "#9a8c98",
    "saw": "#ced4da",
    "sawBlade": "#8d99ae",
    "sawHub": "#343a40",
    "destroyer": "#22223b",
    "coin": "#ffd166",
    "slow": "#4cc9f0",
    "power": "#06d6a0",
    "respawn": "#8d99ae",
    "goal": "#ef476f",
    "goalPole": "#22223b",
}

FAIL_HEIGHT = -12.0
# How far before an obstacle's slow area (or the obstacle itself, with none) its respawn point stands:
# the car's front starts clear of the slow area and reaches it after a second's drive.
RESPAWN_LEAD = 3.0
# How far a respawn point keeps from the ends of the ground it stands on (the car is about 2 long).
RESPAWN_MARGIN = 1.5
# How far solid ground reaches below its top: deeper than the camera ever looks, so no sky shows
# under the stage.
DEPTH = 40.0

# Looks per stage group: the sky, the background layers and the ground. Stages 1-4 play in a meadow by
# day, 5-8 in a canyon at sunset, 9-12 in a city at night.
THEMES = {
    "meadow": {
        "skyTop": "#3a86ff", "skyBottom": "#bde0fe", "horizon": "#ffffffb3",
        "layers": [
            ("Clouds", 140.0, {"baseHeight": 16.0, "height": 40.0, "detail": 26.0, "topColor": "#ffffff",
                               "bottomColor": "#e3f2fd", "accentColor": "#a9cce366"}),
            ("Hills", 80.0, {"baseHeight": -8.0, "height": 24.0, "detail": 70.0, "topColor": "#9bc995",
                             "bottomColor": "#5e8c61", "accentColor": "#ffffff40"}),
            ("Hills", 32.0, {"baseHeight": -4.0, "height": 12.0, "detail": 34.0, "topColor": "#74a57f",
                             "bottomColor": "#3c6e47", "accentColor": "#ffffff38"}),
        ],
        "groundTop": "#9c6b43", "groundBottom": "#3b2416", "edge": "#7cb518", "tufts": True,
        "wallTop": "#8d99ae", "wallBottom": "#3d4451", "wallEdge": "#c0c7d1",
    },
    "canyon": {
        "skyTop": "#6d3b8e", "skyBottom": "#ffb17a", "horizon": "#ffe8a3cc",
        "layers": [
            ("Clouds", 140.0, {"baseHeight": 16.0, "height": 40.0, "detail": 30.0, "topColor": "#ffd6c2",
                               "bottomColor": "#f4a582", "accentColor": "#b5657e55"}),
            ("Mesas", 80.0, {"baseHeight": -8.0, "height": 24.0, "detail": 60.0, "topColor": "#c76b4a",
                             "bottomColor": "#8a3f2b", "accentColor": "#ffd6a555"}),
            ("Mesas", 32.0, {"baseHeight": -4.0, "height": 12.0, "detail": 30.0, "topColor": "#a0452b",
                             "bottomColor": "#5e2416", "accentColor": "#ffc9a044"}),
        ],
        "groundTop": "#c2703d", "groundBottom": "#4a1f0e", "edge": "#e9c46a", "tufts": False,
        "wallTop": "#9c6644", "wallBottom": "#4a2a17", "wallEdge": "#ddb892",
    },
    "city": {
        "skyTop": "#070b1f", "skyBottom": "#3a3f7a", "horizon": "#ff8fab88",
        "layers": [
            ("Clouds", 140.0, {"baseHeight": 20.0, "height": 36.0, "detail": 34.0, "topColor": "#4a4e8a",
                               "bottomColor": "#2b2d5c", "accentColor": "#1b1d4166"}),
            ("City", 80.0, {"baseHeight": -8.0, "height": 24.0, "detail": 9.0, "topColor": "#2a2f63",
                            "bottomColor": "#1b1f45", "accentColor": "#ffd16688"}),
            ("City", 32.0, {"baseHeight": -4.0, "height": 13.0, "detail": 5.0, "topColor": "#161a3d",
                            "bottomColor": "#0d1029", "accentColor": "#ffe29acc"}),
        ],
        "groundTop": "#5a5f7d", "groundBottom": "#1d1f33", "edge": "#52b788", "tufts": True,
        "wallTop": "#6c6f93", "wallBottom": "#2b2d45", "wallEdge": "#b8bedd",
    },
}


THEMES["glacier"] = {
    "skyTop": "#4ea8de", "skyBottom": "#e0fbfc", "horizon": "#ffffffcc",
    "layers": [
        ("Clouds", 140.0, {"baseHeight": 18.0, "height": 36.0, "detail": 30.0, "topColor": "#ffffff",
                           "bottomColor": "#dbe9f4", "accentColor": "#98c1d966"}),
        ("Peaks", 80.0, {"baseHeight": -8.0, "height": 30.0, "detail": 26.0, "topColor": "#8fb8de",
                         "bottomColor": "#4f6d8a", "accentColor": "#f8f9fa"}),
        ("Peaks", 32.0, {"baseHeight": -4.0, "height": 13.0, "detail": 14.0, "topColor": "#6b8fb3",
                         "bottomColor": "#34506b", "accentColor": "#e9f5ff"}),
    ],
    "groundTop": "#a9c6de", "groundBottom": "#2f4858", "edge": "#f1faff", "tufts": False,
    "wallTop": "#7d9fbf", "wallBottom": "#304b63", "wallEdge": "#e3f2fd",
}
THEMES["volcano"] = {
    "skyTop": "#1a0b0b", "skyBottom": "#7a2a12", "horizon": "#ff7b00aa",
    "layers": [
        ("Clouds", 140.0, {"baseHeight": 18.0, "height": 36.0, "detail": 32.0, "topColor": "#4a2c2a",
                           "bottomColor": "#2b1b1a", "accentColor": "#ff6d0044"}),
        ("Peaks", 80.0, {"baseHeight": -8.0, "height": 28.0, "detail": 34.0, "topColor": "#3d2422",
                         "bottomColor": "#1f1211", "accentColor": "#ff5400cc"}),
        ("Peaks", 32.0, {"baseHeight": -4.0, "height": 12.0, "detail": 16.0, "topColor": "#2e1b19",
                         "bottomColor": "#140b0a", "accentColor": "#ff9e00aa"}),
    ],
    "groundTop": "#5c4033", "groundBottom": "#1a100c", "edge": "#ff8c42", "tufts": False,
    "wallTop": "#4a3b36", "wallBottom": "#1e1614", "wallEdge": "#d9886a",
}

# A theme lasts about six stages: stages 1-7 play in the meadow, 8-14 in the canyon, 15-21 in the
# city, 22-28 on the glacier and 29-36 on the volcano.
THEME_RUNS = [(7, "meadow"), (14, "canyon"), (21, "city"), (28, "glacier"), (36, "volcano")]


def theme_of(number):
    for last, name in THEME_RUNS:
        if number <= last:
            return THEMES[name]
    return THEMES[THEME_RUNS[-1][1]]


# The main camera's distance behind the stage plane (scenes/Main.json) and the widest view it gets
# (a tall phone widens the field of view): how far each background layer must reach.
CAMERA_DISTANCE = 28.5
VIEW_HALF_WIDTH = 10.0
VIEW_HALF_HEIGHT = 22.0
CAMERA_LEAD = 7.5


def backdrop(theme, x0, x1):
    """The sky and the parallax layers behind the stage, wide enough for the camera's whole run."""
    layers = []
    sky_depth = 220.0
    def reach(depth):
        return (VIEW_HALF_WIDTH * (CAMERA_DISTANCE + depth) / CAMERA_DISTANCE) + 10.0
    def span(depth):
        lo, hi = x0 + CAMERA_LEAD - reach(depth), x1 + CAMERA_LEAD + reach(depth)
        return (lo + hi) / 2, hi - lo
    cx, w = span(sky_depth)
    sky_half = VIEW_HALF_HEIGHT * (CAMERA_DISTANCE + sky_depth) / CAMERA_DISTANCE + 20.0
    layers.append({"name": "Sky", "layer": "Background", "position": [cx, 0, sky_depth], "components": [
        {"type": "ParallaxLayer", "kind": "Sky", "width": w, "baseHeight": -sky_half, "height": 2 * sky_half,
         "topColor": theme["skyTop"], "bottomColor": theme["skyBottom"], "accentColor": theme["horizon"],
         "sortingOrder": -100}]})
    for i, (kind, depth, fields) in enumerate(theme["layers"]):
        cx, w = span(depth)
        comp = {"type": "ParallaxLayer", "kind": kind, "width": w, "seed": 11 + i, "sortingOrder": -99 + i}
        comp.update(fields)
        layers.append({"name": f"{kind}{i}", "layer": "Background", "position": [cx, 0, depth], "components": [comp]})
    return {"name": "Backdrop", "children": layers}


def ground_art(w, h, theme, seed, wall=False, points=None):
    comp = {"type": "GroundArt", "topColor": theme["wallTop" if wall else "groundTop"],
            "bottomColor": theme["wallBottom" if wall else "groundBottom"],
            "edgeColor": theme["wallEdge" if wall else "edge"], "tufts": bool(theme["tufts"]) and not wall,
            "edgeWidth": 0.16 if wall else 0.28, "seed": seed, "sortingOrder": 0}
    if points:
        comp["points"] = points
    else:
        comp["size"] = [w, h]
    return comp


def solid(name, x, y, w, h, art):
    """A solid block centred at (x, y), w x h, drawn by `art`."""
    return {"name": name, "layer": "Default", "position": [x, y, 0], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "friction": 0.8}, art]}


def standing_wall(name, x0, ground_y, w, h, theme, seed):
    """A wall `w` wide standing `h` high on the ground line `ground_y` from x0. Its collider reaches as
    deep as the ground, but it is drawn in wall colours only above the ground line: below, the ground
    goes on under it, so the wall reads as standing on the ground, not as a pillar sunk through it."""
    depth = h + DEPTH
    return {"name": name, "layer": "Default", "position": [x0 + w / 2, ground_y + (h - DEPTH) / 2, 0], "components": [
        {"type": "BoxCollider2D", "size": [w, depth], "friction": 0.8}],
        "children": [
            {"name": "Face", "position": [0, depth / 2 - h / 2, 0],
             "components": [dict(ground_art(w, h, theme, seed, wall=True), sortingOrder=1)]},
            {"name": "Ground", "position": [0, -h / 2, 0],
             "components": [ground_art(w, DEPTH, theme, seed + 1000)]}]}


def saw_teeth(radius, teeth=14):
    """Outline of a saw blade: hooked teeth around a disc, tips at `radius`."""
    import math
    pts = []
    for k in range(teeth):
        a0 = 2 * math.pi * k / teeth
        a1 = a0 + 2 * math.pi / teeth * 0.55
        a2 = a0 + 2 * math.pi / teeth
        pts.append([round(radius * 0.8 * math.cos(a0), 4), round(radius * 0.8 * math.sin(a0), 4)])
        pts.append([round(radius * math.cos(a1), 4), round(radius * math.sin(a1), 4)])
        pts.append([round(radius * 0.86 * math.cos(a2 - 0.02), 4), round(radius * 0.86 * math.sin(a2 - 0.02), 4)])
    return pts


def box(name, x, y, w, h, color, layer="Default", order=0, corner=0.08, extra=None, collider=True):
    """A solid box centred at (x, y), w × h, drawn in `color`."""
    comps = []
    if collider:
        comps.append({"type": "BoxCollider2D", "size": [w, h], "friction": 0.8})
    comps.append({"type": "ShapeRenderer", "shape": "RoundedBox", "size": [w, h],
                  "cornerRadius": min(corner, w / 2, h / 2), "color": color, "sortingOrder": order})
    if extra:
        comps += extra
    return {"name": name, "layer": layer, "position": [x, y, 0], "components": comps}


class Stage:
    def __init__(self, number, title, new_idea=False):
        self.number = number
        self.title = title
        # The first stage of an idea the player has not met before: the difficulty curve may dip there
        # (read by the tuning tools; not written into the stage file).
        self.new_idea = new_idea
        self.children = []
        self.x = 0.0          # where the next piece begins
        self.y = 0.0          # height of the ground top at self.x
        self.counts = {}
        self.coin_value = 0.0
        self.slow_areas = 0
        self.px, self.py = 0.0, 0.0  # where the last piece began (coins are placed from there)
        self.theme = theme_of(number)
        # Where a car can be put down: (x0, x1, y0, y1) of every ground top, slopes and belts carrying
        # towards the goal included, in order of x.
        self.surfaces = [(-10.0, 0.0, 0.0, 0.0)]
        self.respawn_xs = []
        self.pending_slow = None  # left edge of the slow area placed for the obstacle still to come

    def surface(self, x0, x1, y0, y1):
        self.surfaces.append((x0, x1, y0, y1))

    def ground_at(self, x):
        """Where a car can stand at or before `x`: (x, top height), or None if nowhere."""
        for (x0, x1, y0, y1) in reversed(self.surfaces):
            if x1 - x0 < 2 * RESPAWN_MARGIN:
                continue
            px = min(x, x1 - RESPAWN_MARGIN)
            if px < x0 + RESPAWN_MARGIN:
                continue
            return px, y0 + (y1 - y0) * (px - x0) / (x1 - x0)
        return None

    def obstacle(self):
        """Called by every obstacle piece before it is laid: a respawn point a short drive before the
        slow area placed for it (or before the piece itself), on the ground there, unless one stands
        close by already."""
        target = (self.pending_slow if self.pending_slow is not None else self.x) - RESPAWN_LEAD
        self.pending_slow = None
        spot = self.ground_at(target)
        if spot is None or spot[0] <= 0.0:
            return self  # the start is close enough
        if any(abs(spot[0] - rx) < 1.0 for rx in self.respawn_xs):
            return self
        self.respawn_point(spot[0], spot[1])
        return self
    def mark(self):
        self.px, self.py = self.x, self.y

    def uid(self, base):
        n = self.counts.get(base, 0) + 1
        self.counts[base] = n
        return f"{base}{n:02d}"

    # ---------------------------------------------------------------- pieces
    def ground(self, length, depth=DEPTH, y=None):
        """Flat ground from the current x, top at y (the current height by default)."""
        if y is not None:
            self.y = y
        self.mark()
        self.surface(self.x, self.x + length, self.y, self.y)
        cx = self.x + length / 2
        name = self.uid("Ground")
        self.children.append(solid(name, cx, self.y - depth / 2, length, depth,
                                   ground_art(length, depth, self.theme, len(self.children) + 1)))
        self.x += length
        return self

    def gap(self, width, drop=0.0):
        """Nothing for `width`; the ground after it is `drop` lower (negative: higher)."""
        self.obstacle()
        self.mark()
        self.x += width
        self.y -= drop
        return self

    def wall(self, width, height, length_after=0.0):
        """A wall standing on the ground at the current x (the ground continues after it)."""
        self.obstacle()
        self.mark()
        self.children.append(standing_wall(self.uid("Wall"), self.x, self.y, width, height, self.theme,
                                           len(self.children) + 1))
        self.x += width
        return self

    def air_saw(self, dx, height, radius=0.9, post=False):
        """A saw turning in the air, `dx` after the current x and `height` above the ground: a stroke that
        passes through it gets the car cut. It hangs from an arm, or with `post` stands on one from below
        (out of a pit)."""
        name = self.uid("Saw")
        arm = round(height + 0.6 + 1.2, 3)  # a post's length: to the floor of a lava pit (see lava())
        self.children.append({
            "name": name, "position": [self.x + dx, self.y + height, 0],
            "components": [{"type": "CircularSaw", "motorSpeed": 240,
                            "joints": [{"ref": name + "/SawCutter", "component": "HingeJoint2D"}],
                            "colliders": [{"ref": name + "/SawCutter", "component": "CircleCollider2D"}],
                            "effect": {"ref": name + "/Shred"}}],
            "children": [
                {"name": "SawCutter", "layer": "Gimmicks", "components": [
                    {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "mass": 20},
                    {"type": "CircleCollider2D", "radius": radius, "friction": 1.0},
                    {"type": "HingeJoint2D", "useMotor": True, "motor": {"motorSpeed": 240, "maxMotorTorque": 100000}},
                    {"type": "ShapeRenderer", "shape": "Polygon", "points": saw_teeth(radius), "color": PALETTE["saw"],
                     "sortingOrder": 4}],
                 "children": [
                     {"name": "Blade", "components": [{"type": "ShapeRenderer", "shape": "Circle", "radius": radius * 0.72,
                                                       "color": PALETTE["sawBlade"], "sortingOrder": 5}]},
                     {"name": "Hub", "components": [{"type": "ShapeRenderer", "shape": "Circle", "radius": radius * 0.3,
                                                     "color": PALETTE["sawHub"], "sortingOrder": 7}]}]},
                # A car the blade catches is finished here: there is no pit below to fall into.
                {"name": "DestroyerTrigger", "layer": "Gimmicks", "components": [
                    {"type": "BoxCollider2D", "isTrigger": True, "size": [round(2.4 * radius, 3), round(2.4 * radius, 3)]}]},
                # The arm it hangs from, up out of sight, or the post it stands on, down to a lava pit's floor.
                {"name": "Arm", "position": [0, -arm / 2 if post else 15.0, 0], "components": [
                    {"type": "ShapeRenderer", "shape": "RoundedBox", "size": [0.18, arm if post else 30.0],
                     "color": PALETTE["sawHub"], "sortingOrder": 3}]},
                {"template": "Effects/Shred.json", "name": "Shred", "position": [0, 0, 0]}]})
        return self

    def gate(self, dx, clearance=1.1, radius=1.4, count=2):
        """A column of saws hanging `dx` after the current x: the car drives under it (`clearance` above
        the ground), but a stroke that carries it on through the air past its landing gets cut."""
        for k in range(count):
            self.air_saw(dx, clearance + radius * (2 * k + 1), radius)
        return self

    def slope(self, length, rise, power=False):
        """A straight ramp from the current ground height up by `rise` over `length`."""
        self.obstacle()
        self.mark()
        self.surface(self.x, self.x + length, self.y, self.y + rise)
        name = self.uid("Slope")
        pts = [[0, 0], [length, rise], [length, -DEPTH], [0, -DEPTH]]
        obj = {"name": name, "layer": "Default", "position": [self.x, self.y, 0], "components": [
            {"type": "PolygonCollider2D", "points": pts, "friction": 0.9},
            ground_art(0, 0, self.theme, len(self.children) + 1, points=pts)]}
        self.children.append(obj)
        if power:
            import math
            ang = math.degrees(math.atan2(rise, length))
            plen = math.hypot(length, rise)
            self.children.append({
                "name": self.uid("PowerArea"), "layer": "BuffArea", "tag": "PowerArea",
                "position": [self.x + length / 2, self.y + rise / 2 + 0.9, 0], "rotation": ang,
                "components": [
                    {"type": "BoxCollider2D", "isTrigger": True, "size": [plen, 1.8]},
                    {"type": "ZoneArt", "size": [plen, 1.8], "glowColor": PALETTE["power"] + "59",
                     "chevrons": round(plen), "sortingOrder": -1}]})
        self.x += length
        self.y += rise
        return self

    def lava(self, width, depth=1.2):
        """A lava pool: a pit `width` wide with a lava trigger filling it, ground under it."""
        self.obstacle()
        self.mark()
        name = self.uid("Lava")
        cx = self.x + width / 2
        top = self.y - 0.6
        pool = {"name": name, "layer": "Gimmicks", "position": [cx, top - depth / 2, 0], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [width, depth]},
            {"type": "LavaArt", "size": [width, depth], "sortingOrder": 2},
            {"type": "GimmickLava", "effect": {"ref": name + "/Splash"}}],
            "children": [
                {"template": "Effects/LavaSplash.json", "name": "Splash", "position": [0, depth / 2, 0]}]}
        self.children.append(pool)
        # The pit's floor, below the lava, so a car that sinks stops there and is seen burning.
        self.children.append(solid(self.uid("PitFloor"), cx, top - depth - DEPTH / 2, width, DEPTH,
                                   ground_art(width, DEPTH, self.theme, len(self.children) + 1, wall=True)))
        self.x += width
        return self

    def belt(self, length, speed, interval=0.5):
        """A belt conveyor level with the ground; positive speed carries towards the goal."""
        self.obstacle()
        self.mark()
        if speed > 0:
            self.surface(self.x, self.x + length, self.y, self.y)
        name = self.uid("Belt")
        y = self.y - 0.15
        start, end = (0.0, length) if speed > 0 else (length, 0.0)
        self.children.append({
            "name": name, "layer": "Gimmicks", "position": [self.x, y, 0],
            "components": [
                {"type": "GimmickBeltConveyor", "moveSpeed": abs(speed), "intervalSize": interval,
                 "beltTemplate": "Stages/Parts/BeltPiece.json", "start": {"ref": name + "/Start"}, "end": {"ref": name + "/End"}}],
            "children": [
                {"name": "Start", "position": [start, 0, 0]},
                {"name": "End", "position": [end, 0, 0]},
                box("Frame", length / 2, -0.55, length + 0.3, 0.8, PALETTE["beltFrame"], layer="Gimmicks",
                    order=1, corner=0.3)] + [
                {"name": f"Roller{k}", "layer": "Gimmicks", "position": [round(x, 3), -0.5, 0], "components": [
                    {"type": "ShapeRenderer", "shape": "Circle", "radius": 0.22, "color": PALETTE["beltRoller"],
                     "sortingOrder": 1}]}
                for k, x in enumerate([0.3 + i * (length - 0.6) / max(1, round(length / 1.2)) for i in
                                       range(int(round(length / 1.2)) + 1)])]})
        # Ground under the belt's frame, so the belt stands on something.
        self.children.append(solid(self.uid("BeltBed"), self.x + length / 2, y - 0.95 - DEPTH / 2, length + 0.3, DEPTH,
                                   ground_art(length + 0.3, DEPTH, self.theme, len(self.children) + 1, wall=True)))
        self.x += length
        return self

    def pool(self, x0, width, depth=1.2):
        """Lava filling a pit from x0, `width` wide, with the pit's floor under it (no respawn rule: the
        piece that owns the pit has placed it)."""
        name = self.uid("Lava")
        cx = x0 + width / 2
        top = self.y - 0.6
        self.children.append({"name": name, "layer": "Gimmicks", "position": [cx, top - depth / 2, 0], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [width, depth]},
            {"type": "LavaArt", "size": [width, depth], "sortingOrder": 2},
            {"type": "GimmickLava", "effect": {"ref": name + "/Splash"}}],
            "children": [{"template": "Effects/LavaSplash.json", "name": "Splash", "position": [0, depth / 2, 0]}]})
        self.children.append(solid(self.uid("PitFloor"), cx, top - depth - DEPTH / 2, width, DEPTH,
                                   ground_art(width, DEPTH, self.theme, len(self.children) + 1, wall=True)))

    def bounce_pad(self, width=2.0, speed=12.0, lean=-30.0):
        """A bounce pad set into the ground, its top a little above the ground line: a car that drives
        or lands on it is thrown at `speed` (world units per second), leaning `lean` degrees from
        straight up (negative: towards the goal). Ground runs on under it."""
        self.mark()
        sink = 0.6  # the top flush with the ground: no lip for a wheel to catch on
        name = self.uid("BouncePad")
        self.children.append({"template": "Stages/Parts/BouncePad.json", "name": name,
                              "position": [round(self.x + width / 2, 3), round(self.y - sink, 3), 0], "overrides": [
                                  {"component": "GimmickBouncePad", "fields": {"bounceSpeed": speed, "throwAngle": lean}},
                                  {"component": "BoxCollider2D", "fields": {"size": [width, 0.6], "offset": [0, 0.3]}},
                                  {"component": "BouncePadArt", "fields": {"size": [width, 0.6], "arrowAngle": lean}}]})
        self.children.append(solid(self.uid("PadBed"), self.x + width / 2, self.y - sink - DEPTH / 2, width, DEPTH,
                                   ground_art(width, DEPTH, self.theme, len(self.children) + 1, wall=True)))
        self.x += width
        return self

    def platform(self, pit, width, dx, travel, speed, wait=0.8, start=0.0, lava=True):
        """A pit `pit` wide (lava in it, or a fall) with a moving platform `width` wide whose deck top
        starts level with the ground, its centre `dx` into the pit, travelling `travel` (dx, dy) and back
        at `speed` with rests of `wait` (seconds); `start` sets it that far into its cycle."""
        self.obstacle()
        self.mark()
        if lava:
            self.pool(self.x, pit)
        name = self.uid("Platform")
        px, py = self.x + dx, self.y - 0.25
        self.children.append({"template": "Stages/Parts/MovingPlatform.json", "name": name,
                              "position": [round(px, 3), round(py, 3), 0], "overrides": [
                                  {"component": "GimmickMovingPlatform", "fields": {
                                      "travel": [travel[0], travel[1]], "moveSpeed": speed, "waitTime": wait,
                                      "startTime": start}},
                                  {"component": "BoxCollider2D", "fields": {"size": [width, 0.5]}},
                                  {"component": "PlatformArt", "fields": {"size": [width, 0.5]}}]})
        # The rail it runs along, faint behind it.
        import math
        length = math.hypot(travel[0], travel[1])
        if length > 0:
            self.children.append({"name": name + "Rail", "position": [round(px + travel[0] / 2, 3), round(py + travel[1] / 2, 3), 0],
                                  "rotation": round(math.degrees(math.atan2(travel[1], travel[0])), 3), "components": [
                                      {"type": "ShapeRenderer", "shape": "RoundedBox", "size": [round(length + 0.3, 3), 0.12],
                                       "cornerRadius": 0.06, "color": "#ffffff40", "sortingOrder": 1}]})
        self.x += pit
        return self

    def bridge(self, planks, plank=1.0, delay=0.45, lava=True):
        """A crumbling bridge of `planks` planks, each `plank` long, across a pit as wide, level with the
        ground: each plank the car touches breaks away `delay` seconds later."""
        self.obstacle()
        self.mark()
        pit = planks * plank
        if lava:
            self.pool(self.x, pit)
        name = self.uid("Bridge")
        kids = [{"name": "Rope", "position": [round(pit / 2, 3), 0.3, 0], "components": [
            {"type": "ShapeRenderer", "shape": "RoundedBox", "size": [round(pit + 0.2, 3), 0.06], "cornerRadius": 0.03,
             "color": "#e9d8a6", "sortingOrder": 2}]}]
        for k in range(planks):
            kids.append({"name": f"Plank{k}", "layer": "Default", "position": [round((k + 0.5) * plank, 3), 0, 0],
                         "components": [
                             {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                             {"type": "BoxCollider2D", "size": [round(plank - 0.04, 3), 0.35], "friction": 0.8},
                             {"type": "PlankArt", "size": [round(plank - 0.04, 3), 0.35], "seed": k + 1, "sortingOrder": 3}]})
        self.children.append({"name": name, "position": [self.x, round(self.y - 0.175, 3), 0], "components": [
            {"type": "GimmickCrumbleBridge", "crumbleDelay": delay, "fallTime": 1.5,
             "planks": [{"ref": f"{name}/Plank{k}", "component": "Rigidbody2D"} for k in range(planks)]}],
            "children": kids})
        self.x += pit
        return self

    def wind(self, dx, width, height, force, angle, y0=0.0):
        """A gust `width` × `height` from `dx` after the current x, its bottom `y0` above the ground,
        pushing the car along `angle` (degrees) at `force` (world units per second squared)."""
        name = self.uid("Wind")
        self.children.append({"template": "Stages/Parts/Wind.json", "name": name,
                              "position": [round(self.x + dx + width / 2, 3), round(self.y + y0 + height / 2, 3), 0],
                              "overrides": [
                                  {"component": "BoxCollider2D", "fields": {"size": [width, height]}},
                                  {"component": "GimmickWind", "fields": {"force": force, "angle": angle}},
                                  {"component": "WindArt", "fields": {"size": [width, height], "angle": angle,
                                                                      "seed": self.counts["Wind"]}}]})
        return self

    def saw(self, radius=1.4, pit=3.2):
        """A turning saw over a pit with the destroyer at its bottom; the ground stops at its edges."""
        self.obstacle()
        self.mark()
        name = self.uid("Saw")
        cx = self.x + pit / 2
        cy = self.y - 0.2
        self.children.append({
            "name": name, "position": [cx, cy, 0],
            "components": [{"type": "CircularSaw", "motorSpeed": 240,
                            "joints": [{"ref": name + "/SawCutter", "component": "HingeJoint2D"}],
                            "colliders": [{"ref": name + "/SawCutter", "component": "CircleCollider2D"}],
                            "effect": {"ref": name + "/Shred"}}],
            "children": [
                {"name": "SawCutter", "layer": "Gimmicks", "components": [
                    {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "mass": 20},
                    {"type": "CircleCollider2D", "radius": radius, "friction": 1.0},
                    {"type": "HingeJoint2D", "useMotor": True,
                     "motor": {"motorSpeed": 240, "maxMotorTorque": 100000}},
                    {"type": "ShapeRenderer", "shape": "Polygon", "points": saw_teeth(radius),
                     "color": PALETTE["saw"], "sortingOrder": 4}],
                 "children": [
                     {"name": "Blade", "components": [{"type": "ShapeRenderer", "shape": "Circle",
                                                       "radius": radius * 0.72, "color": PALETTE["sawBlade"],
                                                       "sortingOrder": 5}]},
                     {"name": "Ring", "components": [{"type": "ShapeRenderer", "shape": "Circle",
                                                      "radius": radius * 0.5, "color": PALETTE["saw"],
                                                      "sortingOrder": 6}]},
                     {"name": "Hub", "components": [{"type": "ShapeRenderer", "shape": "Circle",
                                                     "radius": radius * 0.3, "color": PALETTE["sawHub"],
                                                     "sortingOrder": 7}]}] + [
                     {"name": f"Hole{k}", "position": [round(radius * 0.5 * c, 4), round(radius * 0.5 * sn, 4), 0],
                      "components": [{"type": "ShapeRenderer", "shape": "Circle", "radius": radius * 0.09,
                                      "color": PALETTE["sawHub"], "sortingOrder": 7}]}
                     for k, (c, sn) in enumerate([(1, 0), (-0.5, 0.866), (-0.5, -0.866)])]},
                # Around the blade too: a car it catches is finished at once, not flung out of the pit.
                {"name": "BladeDestroyerTrigger", "layer": "Gimmicks", "components": [
                    {"type": "BoxCollider2D", "isTrigger": True, "size": [round(2.4 * radius, 3), round(2.4 * radius, 3)]}]},
                {"name": "DestroyerTrigger", "layer": "Gimmicks", "position": [0, -radius - 0.6, 0],
                 "components": [
                     {"type": "BoxCollider2D", "isTrigger": True, "size": [pit, 1.2]},
                     {"type": "ShapeRenderer", "shape": "RoundedBox", "size": [pit, 1.2],
                      "color": PALETTE["destroyer"], "sortingOrder": 2}]},
                {"template": "Effects/Shred.json", "name": "Shred", "position": [0, -radius, 0]}]})
        self.children.append(solid(self.uid("PitFloor"), cx, cy - radius - 1.2 - DEPTH / 2, pit, DEPTH,
                                   ground_art(pit, DEPTH, self.theme, len(self.children) + 1, wall=True)))
        self.x += pit
        return self

    def coins(self, points, value=5):
        """Coins at points relative to where the last piece began (its ground top)."""
        for (dx, dy) in points:
            self.children.append({"template": "Stages/Parts/Coin.json", "name": self.uid("Coin"),
                                  "position": [self.px + dx, self.py + dy, 0],
                                  "overrides": [{"component": "Coin", "fields": {"_value": value}}]})
            self.coin_value += value
        return self

    def slow_area(self, width, stroke, dx=0.0, height=4.0):
        """A slow area starting `dx` after the current x; `stroke` gets the car past what follows."""
        name = self.uid("SlowArea")
        self.slow_areas += 1
        left = self.x + dx
        self.pending_slow = left if self.pending_slow is None else min(self.pending_slow, left)
        self.children.append({
            "name": name, "layer": "BuffArea", "tag": "SlowArea",
            "position": [self.x + dx + width / 2, self.y + height / 2, 0],
            "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [width, height]},
                {"type": "SlowArea", "solutionStroke": stroke},
                {"type": "ZoneArt", "size": [width, height], "glowColor": PALETTE["slow"] + "66", "sortingOrder": -1}]})
        return self

    def respawn(self, dx=0.0):
        """A respawn point `dx` after the current x, on the current ground height."""
        return self.respawn_point(self.x + dx, self.y)

    def respawn_point(self, x, y):
        self.respawn_xs.append(x)
        name = self.uid("Respawn")
        self.children.append({
            "name": name, "position": [round(x, 3), round(y + 0.05, 3), 0],
            "components": [{"type": "EventPoint", "_eventType": "Respawn"}],
            "children": [
                box("Pole", 0, 0.6, 0.08, 1.2, PALETTE["respawn"], order=1, collider=False),
                box("Flag", 0.25, 1.05, 0.45, 0.3, PALETTE["respawn"], order=1, collider=False)]})
        return self

    # ---------------------------------------------------------------- output
    def build(self):
        goal_x = self.x - 3.0
        goal = {"name": "Goal", "position": [goal_x, self.y, 0],
                "components": [{"type": "Animator", "controller": "Stages/Parts/GoalAnimation.json"}],
                "children": [
                    box("Pole", 0, 1.5, 0.12, 3.0, PALETTE["goalPole"], order=2, collider=False),
                    {"name": "Flag", "position": [0.45, 2.6, 0], "components": [
                        {"type": "ShapeRenderer", "shape": "RoundedBox", "size": [0.8, 0.55],
                         "cornerRadius": 0.05, "color": PALETTE["goal"], "sortingOrder": 3}]}]}
        # Ground behind the start, closed by a wall, so the car never drives or tips off backwards.
        lead_in = [solid("LeadIn", -5.0, -DEPTH / 2, 10.0, DEPTH, ground_art(10.0, DEPTH, self.theme, 0)),
                   standing_wall("BackWall", -11.0, 0.0, 1.0, 8.0, self.theme, 0)]
        root = {
            "name": f"Stage{self.number:02d}",
            "components": [{"type": "StageManager", "startPivot": {"ref": "Start"}, "failHeight": FAIL_HEIGHT,
                            "goalAnimation": {"ref": "Goal", "component": "Animator"}}],
            "children": [{"name": "Start", "position": [0, 0.05, 0]}, backdrop(self.theme, -12.0, self.x + 4.0)] +
                        lead_in + self.children + [goal],
        }
        return root


def write(stage):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, f"Stage{stage.number:02d}.json")
    with open(path, "w") as f:
        json.dump(stage.build(), f, indent=1)
        f.write("\n")
    print(f"{path}: {stage.title}; coins worth {stage.coin_value:g}; {stage.slow_areas} slow areas")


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
