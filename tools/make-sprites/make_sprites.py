#!/usr/bin/env python3
"""Draws the UI skin of the menus and HUD into assets/sprites/ as RGBA PNGs: rounded panels and
buttons with a soft shadow (affordable, not-buyable and disabled pairs), the HUD pills, and the
icons (coin, gem, lock, speed, profit, worker, customer, star, arrows). The product icons are not
drawn here: tools/make-models/icons.py renders them from the product models, so they match the
world. Standard library only: the pixels are computed here and written with zlib and struct, so
the output is the same on every machine.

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
    """'#rrggbb' or '#rrggbbaa' as (r, g, b, a), each 0..1."""
    text = text.lstrip("#")
    rgb = tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return rgb + ((int(text[6:8], 16) / 255,) if len(text) == 8 else (1.0,))


def render(layers, width=SIZE, height=SIZE):
    """layers: (inside(x, y) -> bool over [0,1]^2 with y down, '#rrggbb[aa]'), each composited over
    the ones before it (so a translucent layer is a shadow or a sheen)."""
    colours = [(inside, hex_colour(c)) for inside, c in layers]
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    r = g = b = a = 0.0
                    for inside, (cr, cg, cb, ca) in colours:
                        if inside(x, y):
                            r, g, b = cr * ca + r * (1 - ca), cg * ca + g * (1 - ca), cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(255 * v / acc[3]) for v in acc[:3]) + (round(255 * acc[3] / n),))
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



def rounded_box(aspect, x0, y0, x1, y1, radius):
    """rounded_rect on a sprite `aspect` times as wide as high: x runs over the width, the radius
    is in heights, so corners stay round."""
    shape = rounded_rect(x0 * aspect, y0, x1 * aspect, y1, radius)
    return lambda x, y: shape(x * aspect, y)


def shadowed(aspect, x0, y0, x1, y1, radius, drop=0.05, steps=4, shade="#1d355714"):
    """A soft shadow under a rounded shape: growing, fainter copies below it. Panels stretched
    far take a lighter `shade`, as their shadow is stretched with them."""
    grow = 0.012
    return [(rounded_box(aspect, x0 - grow * k / aspect, y0 + drop - grow * (k - steps), x1 + grow * k / aspect,
                         min(0.999, y1 + drop * 0.5 + grow * k), radius + grow * k), shade)
            for k in range(steps, 0, -1)]


BUTTON_SIZE = (288, 96)


def button(face, light, body):
    """A rounded button, base and top: shadow and darker body (the edge a pressed button sinks
    into), then the lit face with a sheen."""
    a = BUTTON_SIZE[0] / BUTTON_SIZE[1]
    return ((shadowed(a, 0.02, 0.04, 0.98, 0.92, 0.22) + [(rounded_box(a, 0.02, 0.04, 0.98, 0.92, 0.22), body)],
             BUTTON_SIZE),
            ([(rounded_box(a, 0.02, 0.04, 0.98, 0.84, 0.22), face),
              (rounded_box(a, 0.05, 0.09, 0.95, 0.30, 0.10), light + "99")], BUTTON_SIZE))


def capsule(aspect, y0, y1, inset=0.0):
    """A bar with round ends filling the width of a sprite `aspect` times as wide as high."""
    r = (y1 - y0) / 2
    cy = (y0 + y1) / 2

    def inside(x, y):
        px = x * aspect
        cx = min(max(px, r + inset), aspect - r - inset)
        return (px - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


GREEN_BASE, GREEN_TOP = button("#4cc35c", "#ffffff", "#2d8a3e")
GREY_BASE, GREY_TOP = button("#adb5bd", "#ffffff", "#6c757d")

def tintable(aspect, radius):
    """A white rounded body with its shadow and a darker edge, for an image colour to tint."""
    return (shadowed(aspect, 0.02, 0.04, 0.98, 0.92, radius) +
            [(rounded_box(aspect, 0.02, 0.04, 0.98, 0.92, radius), "#c8ccd0"),
             (rounded_box(aspect, 0.02, 0.04, 0.98, 0.84, radius), "#ffffff"),
             (rounded_box(aspect, 0.06, 0.09, 0.94, 0.30, radius * 0.5), "#ffffff")])

SPRITES = {
    # The base layer is the button's shadowed body, the top layer its lit face; a pressed button
    # shrinks (its press tween), the base showing round it as the edge it sinks into.
    "btn_green_base": GREEN_BASE,
    "btn_green_top": GREEN_TOP,
    "btn_grey_base": GREY_BASE,
    "btn_grey_top": GREY_TOP,
    # White, tinted by the image colour: the HUD's square buttons and plain panel buttons.
    "btn_square": tintable(1, 0.22),
    "btn_white": (tintable(3, 0.22), BUTTON_SIZE),
    # White, to be tinted by the image colour: close (red), settings (grey).
    "btn_round": shadowed(1, 0.06, 0.06, 0.94, 0.90, 0.42) + [(circle(0.5, 0.48, 0.42), "#9aa0a6"),
                                                           (circle(0.5, 0.44, 0.40), "#ffffff"),
                                                           (circle(0.5, 0.30, 0.22), "#ffffff55")],
    "panel": (shadowed(2, 0.01, 0.02, 0.99, 0.93, 0.14, 0.05, 3, "#1d35570c") + [(rounded_box(2, 0.01, 0.02, 0.99, 0.93, 0.14), "#fff8e7")],
              (192, 96)),
    # Drawn at the shape of the boxes they fill (a HUD counter, the progress bar), so their round
    # ends stay round where no nine-slice drawing is to be had.
    "pill": ([(capsule(4, 0.08, 0.98), "#1d355733"), (capsule(4, 0.02, 0.92, 0.02), "#1d3557aa")], (384, 96)),
    "panel_square": shadowed(1, 0.01, 0.01, 0.99, 0.96, 0.1, 0.03, 3, "#1d35570a") + [(rounded_box(1, 0.01, 0.01, 0.99, 0.96, 0.1), "#fff8e7")],
    "panel_row": (shadowed(5, 0.005, 0.04, 0.995, 0.92, 0.22) + [(rounded_box(5, 0.005, 0.04, 0.995, 0.92, 0.22),
                                                                   "#ffffff")], (480, 96)),
    # The settings switches: a white track the switch tints on and off, and its knob.
    "switch_track": ([(capsule(2.75, 0.04, 0.96), "#00000033"), (capsule(2.75, 0.0, 0.92, 0.02), "#ffffff")],
                     (264, 96)),
    "switch_knob": [(circle(0.5, 0.54, 0.44), "#1d355733"), (circle(0.5, 0.48, 0.44), "#ffffff"),
                    (ring(0.5, 0.48, 0.44, 0.4), "#dee2e6")],
    "bar": ([(capsule(16, 0.0, 1.0), "#1d3557aa")], (640, 40)),
    # White, tinted by the fill's colour.
    "bar_fill": ([(capsule(16, 0.0, 1.0), "#ffffff"), (capsule(16, 0.12, 0.42, 0.3), "#ffffff99")], (640, 40)),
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
    "lock": [(ring(0.5, 0.36, 0.22, 0.13), "#495057"), (rounded_rect(0.18, 0.4, 0.82, 0.92, 0.1), "#495057"),
             (rounded_rect(0.23, 0.45, 0.77, 0.87, 0.07), "#ffd166"), (circle(0.5, 0.62, 0.06), "#495057"),
             (rounded_rect(0.47, 0.62, 0.53, 0.78, 0.02), "#495057")],
    "speed": [(polygon([(0.58, 0.04), (0.16, 0.56), (0.46, 0.56), (0.38, 0.96), (0.84, 0.40), (0.54, 0.40)]),
               "#e85d04"),
              (polygon([(0.54, 0.16), (0.26, 0.5), (0.52, 0.5), (0.46, 0.82), (0.74, 0.46), (0.48, 0.46)]), "#ffd60a")],
    "profit": [(circle(0.4, 0.58, 0.34), "#e09f00"), (circle(0.4, 0.58, 0.27), "#ffd60a"),
               (polygon([(0.78, 0.04), (0.96, 0.3), (0.84, 0.3), (0.84, 0.5), (0.72, 0.5), (0.72, 0.3), (0.6, 0.3)]),
                "#2d8a3e")],
    "worker": [(circle(0.5, 0.28, 0.2), "#f4a261"), (rounded_rect(0.26, 0.04, 0.74, 0.2, 0.08), "#3a86ff"),
               (rounded_rect(0.18, 0.52, 0.82, 0.98, 0.2), "#3a86ff")],
    "customer": [(circle(0.5, 0.28, 0.2), "#e9c46a"), (rounded_rect(0.18, 0.52, 0.82, 0.98, 0.2), "#e76f51")],
    "arrow_right": [(polygon([(0.96, 0.5), (0.5, 0.08), (0.5, 0.3), (0.04, 0.3), (0.04, 0.7), (0.5, 0.7), (0.5, 0.92)]),
                     "#c1121f"),
                    (polygon([(0.86, 0.5), (0.56, 0.2), (0.56, 0.38), (0.1, 0.38), (0.1, 0.62), (0.56, 0.62),
                              (0.56, 0.8)]), "#ffd60a")],
    "pause": [(rounded_rect(0.24, 0.18, 0.42, 0.82, 0.06), "#ffffff"),
              (rounded_rect(0.58, 0.18, 0.76, 0.82, 0.06), "#ffffff")],
    "gem": [(polygon([(0.5, 0.04), (0.94, 0.36), (0.5, 0.96), (0.06, 0.36)]), "#7b2cbf"),
            (polygon([(0.5, 0.14), (0.8, 0.37), (0.5, 0.8), (0.2, 0.37)]), "#c77dff")],
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "sprites"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, sprite in SPRITES.items():
        # An entry is its layers, or (layers, (width, height)) for a sprite that is not square.
        layers, (width, height) = sprite if isinstance(sprite, tuple) else (sprite, (SIZE, SIZE))
        path = os.path.join(args.out, name + ".png")
        write_png(path, width, height, render(layers, width, height))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
