#!/usr/bin/env python3
"""Lays PNG screenshots out as one contact sheet with a caption under each picture. Pure Python
(zlib): it reads 8-bit RGB or RGBA PNGs (every filter type), shrinks each picture by a whole factor
with a box filter, and writes an RGB PNG.

    python3 tools/shots/contact_sheet.py OUT.png COLUMNS SHRINK caption=file.png [caption=file.png ...]

COLUMNS counts cells as wide as the first picture; wider pictures take the room of several.
"""
import struct
import sys
import zlib

# A 5 x 7 pixel font for captions: upper-case letters, digits and a little punctuation.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001110011010110011100011000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    " ": "0" * 35, "%": "11001110010001000100010001001110011", "-": "00000000000000011111000000000000000",
    ".": "00000000000000000000000000110001100", ",": "00000000000000000000001100010001000",
    "(": "00010001000100001000010000010000010", ")": "01000001000001000010000100010001000",
    "/": "00001000010001000100010001000010000", ":": "00000011000110000000011000110000000",
    "x": "00000000001000101010001000101010001",
}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA pictures")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def shrink(width, height, channels, rows, k):
    w, h = width // k, height // k
    out = []
    for y in range(h):
        line = bytearray(w * 3)
        src = rows[y * k:(y + 1) * k]
        for x in range(w):
            for ch in range(3):
                total = 0
                for r in src:
                    base = x * k * channels + ch
                    total += sum(r[base + j * channels] for j in range(k))
                line[x * 3 + ch] = total // (k * k)
        out.append(line)
    return w, h, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def draw_text(canvas, x0, y0, text, scale=2, colour=(230, 235, 245)):
    x = x0
    for ch in text:
        glyph = FONT.get(ch) or FONT.get(ch.upper()) or FONT[" "]
        for gy in range(7):
            for gx in range(5):
                if glyph[gy * 5 + gx] == "1":
                    for sy in range(scale):
                        row = canvas[y0 + gy * scale + sy]
                        for sx in range(scale):
                            px = x + gx * scale + sx
                            if 0 <= px * 3 < len(row):
                                row[px * 3:px * 3 + 3] = bytes(colour)
        x += 6 * scale


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out, columns, k = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    tiles = []
    for arg in sys.argv[4:]:
        caption, _, path = arg.partition("=")
        picture = read_png(path)
        # A wide picture (a landscape window) is shrunk further, to at most 0.6 of the first one's height.
        factor = k
        if tiles and picture[0] > picture[1]:
            while picture[1] // factor > 0.6 * tiles[0][2]:
                factor += 1
        w, h, rows = shrink(*picture, factor)
        tiles.append((caption, w, h, rows))
    # Rows of COLUMNS cells as wide as the first picture's; a wider picture (a landscape window)
    # takes the room of several and starts a new row when it does not fit.
    cell_w = tiles[0][1] + 16
    width = cell_w * columns + 16
    places, x, y, row_h = [], 16, 16, 0
    for caption, w, h, rows in tiles:
        if x > 16 and x + w > width - 16:
            x, y, row_h = 16, y + row_h, 0
        places.append((x, y))
        x += max(cell_w, w + 16)
        row_h = max(row_h, h + 40)
    height = y + row_h + 16
    canvas = [bytearray(bytes((24, 28, 40)) * width) for _ in range(height)]
    for (caption, w, h, rows), (cx, cy) in zip(tiles, places):
        for yy in range(h):
            canvas[cy + yy][cx * 3:(cx + w) * 3] = rows[yy]
        draw_text(canvas, cx, cy + h + 10, caption[: max(1, w // 12)])
    write_png(out, width, height, canvas)
    print(f"{out}: {len(tiles)} pictures, {width} x {height}")


if __name__ == "__main__":
    main()
