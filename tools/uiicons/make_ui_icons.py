#!/usr/bin/env python3
"""Draws the HUD's small pictures as PNG files: the coin, the power bolt, a white disc for tinted
round marks, the slow-motion vignette, and one placeholder gauge picture per car skin
(CarGaugeIcons/<TemplateName>.png: a flat car side view in the skin's colour on a transparent
ground). Pure Python (zlib), so it runs anywhere the build runs; the skin-icon tool that renders
the real cars will replace the gauge pictures later.

    python3 tools/uiicons/make_ui_icons.py [assets-dir]
"""
import math
import os
import struct
import sys
import zlib

# Body colours of the twelve skins, in id order (Car01 … Car12).
SKIN_COLOURS = [
    (236, 72, 72), (72, 152, 236), (252, 186, 3), (76, 201, 160), (155, 93, 229), (255, 128, 64),
    (60, 60, 72), (240, 240, 240), (0, 180, 216), (230, 57, 140), (128, 185, 24), (120, 86, 60),
]


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade, samples=3):
    """shade(x, y) -> (r, g, b, a) or None, in picture units (y down); supersampled edges."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = shade(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if c is None:
                        continue
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if acc[3] > 0:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(alpha * 255 + 0.5)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def coin(size=96):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > c - 2:
            return None
        if d > c - 10:
            return (214, 150, 18, 255)
        if d > c - 16:
            return (255, 214, 64, 255)
        if abs(x - c) < size * 0.07 and abs(y - c) < size * 0.22:
            return (214, 150, 18, 255)
        return (255, 196, 36, 255)

    return render(size, size, shade)


def disc(size=64):
    c = size / 2
    return render(size, size, lambda x, y: (255, 255, 255, 255) if math.hypot(x - c, y - c) <= c - 1 else None)


def bolt(size=96):
    pts = [(0.58, 0.04), (0.18, 0.56), (0.46, 0.56), (0.36, 0.96), (0.82, 0.40), (0.54, 0.40), (0.66, 0.04)]
    poly = [(px * size, py * size) for px, py in pts]

    def inside(x, y):
        hit = False
        j = len(poly) - 1
        for i in range(len(poly)):
            xi, yi = poly[i]
            xj, yj = poly[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return render(size, size, lambda x, y: (255, 255, 255, 255) if inside(x, y) else None)


def car(colour, size=256):
    dark = tuple(int(v * 0.55) for v in colour)
    glass = (210, 236, 255)

    def shade(x, y):
        u, v = x / size, y / size
        for wx in (0.28, 0.72):  # wheels
            d = math.hypot(u - wx, v - 0.70)
            if d < 0.05:
                return (200, 200, 210, 255)
            if d < 0.115:
                return (34, 34, 40, 255)
        if inside_round_rect(u, v, 0.30, 0.30, 0.70, 0.52, 0.08):  # cabin
            if inside_round_rect(u, v, 0.34, 0.34, 0.48, 0.50, 0.03) or inside_round_rect(u, v, 0.52, 0.34, 0.66, 0.50, 0.03):
                return glass + (255,)
            return colour + (255,)
        if inside_round_rect(u, v, 0.08, 0.48, 0.92, 0.70, 0.07):  # body
            if v > 0.64:
                return dark + (255,)
            return colour + (255,)
        return None

    return render(size, size, shade, samples=2)


def vignette(width=96, height=170):
    """White, faint in the middle and opaque towards the edges: tinted, it frames the screen in slow motion."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u = (x + 0.5) / width * 2 - 1
            v = (y + 0.5) / height * 2 - 1
            t = min(1.0, max(0.0, (math.hypot(u, v) - 0.45) / 0.8))
            a = 0.22 + 0.78 * t * t * (3 - 2 * t)  # a light tint everywhere, dark at the edges
            row.append((255, 255, 255, int(round(255 * a))))
        rows.append(row)
    return rows


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    ui = os.path.join(root, "UI", "Images")
    write_png(os.path.join(ui, "Coin.png"), 96, 96, coin())
    write_png(os.path.join(ui, "Disc.png"), 64, 64, disc())
    write_png(os.path.join(ui, "Bolt.png"), 96, 96, bolt())
    write_png(os.path.join(ui, "Car.png"), 256, 256, car((255, 255, 255)))
    write_png(os.path.join(ui, "Vignette.png"), 96, 170, vignette())
    # Placeholders only where the skin-icon tool (tools/skinicons) has not drawn the real car.
    for i, colour in enumerate(SKIN_COLOURS):
        path = os.path.join(root, "CarGaugeIcons", "Car%02d.png" % (i + 1))
        if not os.path.exists(path):
            write_png(path, 256, 256, car(colour))


if __name__ == "__main__":
    main()
