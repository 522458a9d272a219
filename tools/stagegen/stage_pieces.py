"""The pieces a stage is laid out with (class Stage: ground runs, walls, gaps, slopes, lava, belts,
saws, bounce pads, platforms, bridges, wind, coins, slow areas, respawn points) and the writing of a
stage file. See make_stages.py."""
import json
import os

from stage_art import *  # noqa: F401,F403

OUT = os.environ.get("STAGES_OUT") or os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Stages")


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
