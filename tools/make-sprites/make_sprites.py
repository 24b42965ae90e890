#!/usr/bin/env python3
"""Draws the flat UI sprites of the menus and HUD (buttons, arrow, stars, coin, gem) into
assets/sprites/ as RGBA PNGs. Standard library only: the pixels are computed here and written
with zlib and struct, so the output is the same on every machine.

Run from anywhere:  python3 tools/make-sprites/make_sprites.py [--out DIR]
"""
import argparse
import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def render(layers, width=SIZE, height=SIZE):
    """layers: (inside(x, y) -> bool over [0,1]^2 with y down, '#rrggbb'), later layers on top."""
    colours = [(inside, hex_colour(c)) for inside, c in layers]
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    hit = None
                    for inside, colour in colours:
                        if inside(x, y):
                            hit = colour
                    if hit:
                        acc[0] += hit[0]
                        acc[1] += hit[1]
                        acc[2] += hit[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(255 * acc[3] / n)))
        rows.append(row)
    return rows


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def star_points(cx, cy, outer, inner):
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points



SPRITES = {
    # The base layer is the button's shadowed body, the top layer its lit face.
    "btn_green_base": [(rounded_rect(0.02, 0.02, 0.98, 0.98, 0.22), "#2d8a3e")],
    "btn_green_top": [(rounded_rect(0.02, 0.02, 0.98, 0.90, 0.22), "#4cc35c"),
                      (rounded_rect(0.10, 0.08, 0.90, 0.30, 0.10), "#7fe08b")],
    "btn_grey_base": [(rounded_rect(0.02, 0.02, 0.98, 0.98, 0.22), "#6c757d")],
    "btn_grey_top": [(rounded_rect(0.02, 0.02, 0.98, 0.90, 0.22), "#adb5bd"),
                     (rounded_rect(0.10, 0.08, 0.90, 0.30, 0.10), "#ced4da")],
    "panel": [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.12), "#fff8e7")],
    "arrow": [(polygon([(0.5, 0.96), (0.08, 0.5), (0.3, 0.5), (0.3, 0.04), (0.7, 0.04), (0.7, 0.5), (0.92, 0.5)]),
               "#c1121f"),
              (polygon([(0.5, 0.86), (0.2, 0.56), (0.38, 0.56), (0.38, 0.1), (0.62, 0.1), (0.62, 0.56), (0.8, 0.56)]),
               "#ffd60a")],
    "star_lit": [(polygon(star_points(0.5, 0.54, 0.48, 0.2)), "#e85d04"),
                 (polygon(star_points(0.5, 0.54, 0.4, 0.16)), "#ffd60a")],
    "star_unlit": [(polygon(star_points(0.5, 0.54, 0.48, 0.2)), "#6c757d"),
                   (polygon(star_points(0.5, 0.54, 0.4, 0.16)), "#ced4da")],
    "coin": [(circle(0.5, 0.5, 0.47), "#e09f00"), (circle(0.5, 0.5, 0.38), "#ffd60a"),
             (rounded_rect(0.44, 0.26, 0.56, 0.74, 0.05), "#e09f00")],
    "gem": [(polygon([(0.5, 0.04), (0.94, 0.36), (0.5, 0.96), (0.06, 0.36)]), "#7b2cbf"),
            (polygon([(0.5, 0.14), (0.8, 0.37), (0.5, 0.8), (0.2, 0.37)]), "#c77dff")],
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "sprites"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, layers in SPRITES.items():
        path = os.path.join(args.out, name + ".png")
        write_png(path, SIZE, SIZE, render(layers))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
