"""The look of the stages: the palette, the themes with their skies and background layers, and the
art of ground, walls, saws and boxes. Used by stage_pieces.py; see make_stages.py."""
import os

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
