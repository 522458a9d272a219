#!/usr/bin/env python3
"""Sets where the mass of each car template sits: assets/Cars/Car*.json.

A car that lands crooked after a stroke or a ledge should fall back onto its wheels. What decides it is
how far the car can lean before its centre of mass passes over the corner it leans on, and that grows
as the mass goes down: with the mass at the middle of the bodies (as their shapes alone would put it) a
car leaning more than about 65° falls onto its nose, tail or roof; with the mass on the floor of the
bodies it comes back from about 105°. So each half of the car (front body, back body) gets its centre
of mass over the middle of its collider, a little above the collider's floor (think of a battery pack
under the seats). Masses and shapes stay as they are.

A car whose wheels stick out past its nose and tail leans on a wheel instead, and the wheel's hub is
what must not pass over: the jeep (Car04) has its wheels 0.04 further in than it had, which lets it come
back from 110° instead of 80° (its big wheels still reach past the bumpers). The monster truck (Car11)
keeps its wheels: its body is too short for them to go in, and it comes back from about 73°.

Run it after changing a car's colliders (it is safe to run again):
    python3 tools/cars/shape_cars.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CARS = ROOT / "assets" / "Cars"
BODIES = ("FrontBody", "BackBody")
FLOOR_LIFT = 0.02  # world units between the collider's floor and the centre of mass
WHEEL_X = {"Car04": 0.36}  # distance of each wheel's hub from the car's middle, where it differs


def centroid(points):
    area = cx = cy = 0.0
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        cross = x0 * y1 - x1 * y0
        area += cross
        cx += (x0 + x1) * cross
        cy += (y0 + y1) * cross
    area /= 2
    return cx / (6 * area), cy / (6 * area)


def shape(path):
    car = json.loads(path.read_text())
    for child in car.get("children", []):
        if child.get("name") not in BODIES:
            continue
        components = child["components"]
        polygons = [c for c in components if c["type"] == "PolygonCollider2D"]
        bodies = [c for c in components if c["type"] == "Rigidbody2D"]
        if len(polygons) != 1 or len(bodies) != 1:
            raise SystemExit(f"{path.name}: {child['name']} needs one Rigidbody2D and one PolygonCollider2D")
        points = polygons[0]["points"]
        x, _ = centroid(points)
        floor = min(p[1] for p in points)
        bodies[0]["centerOfMass"] = [round(x, 4), round(floor + FLOOR_LIFT, 4)]
        if path.stem in WHEEL_X:
            for tire in child.get("children", []):
                if tire.get("name") in ("FrontTire", "BackTire"):
                    side = 1 if tire["position"][0] > 0 else -1
                    tire["position"][0] = side * WHEEL_X[path.stem]
    path.write_text(json.dumps(car, indent=1, ensure_ascii=False) + "\n")


def main():
    for path in sorted(CARS.glob("Car[0-9]*.json")):
        shape(path)
        print(f"shaped {path.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
