"""The stations, each shaped after what it makes, the equipment on their pick-up slots, the serving
counters, the milk barn, the marks of locked places and the signs the market's stations wear.

A stand is 6.4 m along x and 1.3 m deep, its table top at 0.92 m where the slots' equipment stands
(slots at x = -2.4, -0.8, 0.8, 2.4); workers stand at +z, the camera looks from -z and above, so
roofs sit high and shallow enough not to hide the equipment or the workers.

  blender --background --factory-startup --python tools/make-models/stations.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

TOP = 0.92
HALF = 3.2


def table(top, front, legs):
    kit.box("Top", (6.4, 0.12, 1.3), top, at=(0, TOP - 0.06, 0))
    kit.box("Front", (6.3, 0.8, 0.08), front, at=(0, 0.46, 0.58))
    kit.box("Back", (6.3, 0.8, 0.08), front, at=(0, 0.46, -0.58))
    for x in (-HALF + 0.12, HALF - 0.12):
        kit.box("Side", (0.1, 0.82, 1.2), legs, at=(x, 0.45, 0))


def posts(colour, height, radius=0.07, zs=(-0.2, 0.9)):
    for x in (-HALF + 0.1, HALF - 0.1):
        for z in zs:
            kit.cylinder("Post", radius, height, colour, at=(x, height / 2, z), segments=6)


def pent_roof(colours, y_front, y_back, width=6.8, depth=1.15, middle=0.35, stripes=8):
    """A shallow roof in stripes over the back half of the table, higher over the workers' side (+z)
    than over the camera's, so the equipment on the table stays in sight."""
    tilt = math.degrees(math.atan2(y_front - y_back, depth))
    for i in range(stripes):
        x = -width / 2 + width * (i + 0.5) / stripes
        kit.box("Roof", (width / stripes + 0.01, 0.08, depth), colours[i % len(colours)],
                pos=(x, (y_front + y_back) / 2, middle), rot=(-tilt, 0, 0))
    for i in range(stripes):
        x = -width / 2 + width * (i + 0.5) / stripes
        kit.box("Valance", (width / stripes * 0.8, 0.22, 0.04), colours[i % len(colours)],
                pos=(x, y_back - 0.14, middle - depth / 2), taper=0.6)


def board(colour, y=2.68, width=3.0):
    """The board behind the station's name (its text stands at z = -0.4 facing the camera, so the
    board keeps behind the text's tilt), high enough that the table shows under it."""
    kit.box("Board", (width, 0.55, 0.08), colour, at=(0, y, 0.05))
    kit.box("Frame", (width + 0.12, 0.65, 0.05), "wood_dark", at=(0, y, 0.09))
    for x in (-width / 2 + 0.2, width / 2 - 0.2):
        kit.box("Stilt", (0.06, 0.4, 0.06), "wood_dark", at=(x, y - 0.45, 0.09))


def station_coconut():
    table("wood_light", "plank", "wood_dark")
    for i in range(16):
        kit.cylinder("Bamboo", 0.05, 0.8, "#d8c26a" if i % 2 else "#bfa64e", at=(-3.0 + i * 0.4, 0.45, 0.64),
                     segments=6)
    posts("#bfa64e", 2.5)
    pent_roof(["#e3c16f", "#d4ad55"], 2.55, 2.3, stripes=10)
    board("cream")
    for x in (-3.05, 3.05):
        for k, (dx, dz) in enumerate(((0, 0), (0.2, 0.15), (-0.15, 0.2), (0.05, -0.2))):
            kit.ball("Nut", (0.3, 0.3, 0.3), "coconut", at=(x + dx * 0.6 - math.copysign(0.15, x), TOP + 0.14, dz))
    # The palms the stand sits under, at either end and leaning out, their crowns clear of the slots.
    for side in (-1, 1):
        base = (side * 3.55, 0, 0.2)
        for i in range(7):
            kit.cylinder("Trunk", 0.14 - i * 0.01, 0.5, "trunk" if i % 2 else "wood",
                         at=(base[0] + side * 0.012 * i * i, 0.25 + i * 0.48, base[2]), segments=6)
        top = (base[0] + side * 0.45, 3.4, base[2])
        for k in range(7):
            frond = kit.empty("Frond", pos=top, rot=(0, k * 360 / 7 + side * 20, 0))
            kit.box("Leaf", (1.1, 0.05, 0.36), "leaf" if k % 2 else "leaf_light", parent=frond, at=(0.5, 0, 0),
                    rot=(0, 0, -26))
        for k in range(3):
            a = math.radians(120 * k)
            kit.ball("Nut", (0.22, 0.22, 0.22), "coconut", pos=(top[0] + 0.14 * math.cos(a), 3.3, top[2] + 0.14 * math.sin(a)))
    kit.join_all("StationCoconut")


def station_fish():
    table("white", "sky", "navy")
    kit.box("Ice", (6.2, 0.08, 1.1), "ice", at=(0, TOP + 0.02, 0))
    for i in range(24):
        x = -3.0 + (i % 12) * 0.52 + (0.2 if i >= 12 else 0)
        z = -0.35 if i < 12 else 0.38
        kit.box("Cube", (0.18, 0.1, 0.18), "#eafaff", pos=(x, TOP + 0.08, z), rot=(0, 20 * i, 0))
    posts("white", 2.45)
    pent_roof(["white", "blue"], 2.5, 2.25, stripes=10)
    board("white")
    kit.cylinder("Lifebuoy", 0.3, 0.1, "red", pos=(-HALF + 0.1, 1.7, -0.72), rot=(90, 0, 0), segments=10)
    kit.cylinder("LifebuoyBand", 0.31, 0.06, "white", pos=(-HALF + 0.1, 1.7, -0.72), rot=(90, 45, 0), segments=10)
    for x in (-2.9, 2.9):
        kit.ball("Catch", (0.22, 0.2, 0.5), "fish", pos=(x, TOP + 0.15, 0), rot=(0, 80, 0))
    kit.join_all("StationFish")


def churn(x, z, y=0.0, scale=1.0):
    s = scale
    kit.cylinder("Churn", 0.17 * s, 0.42 * s, "steel", at=(x, y + 0.21 * s, z), segments=10)
    kit.cylinder("Shoulder", 0.17 * s, 0.12 * s, "steel", at=(x, y + 0.48 * s, z), segments=10, top=0.09 * s)
    kit.cylinder("Lid", 0.1 * s, 0.06 * s, "#8f9aa5", at=(x, y + 0.57 * s, z), segments=10)
    kit.cylinder("Band", 0.175 * s, 0.04 * s, "blue", at=(x, y + 0.3 * s, z), segments=10)


def station_milk():
    table("cream", "barn", "white")
    for i in range(8):
        x = -2.8 + i * 0.8
        kit.box("Cross", (0.08, 0.95, 0.04), "white", pos=(x, 0.46, 0.63), rot=(0, 0, 40))
        kit.box("Cross", (0.08, 0.95, 0.04), "white", pos=(x, 0.46, 0.63), rot=(0, 0, -40))
    posts("white", 2.45)
    pent_roof(["barn", "#a93226"], 2.5, 2.25, stripes=6)
    board("white")
    for x, z in ((-3.65, -0.3), (-3.7, 0.25), (3.65, -0.3), (3.7, 0.25)):
        churn(x, z, scale=1.3)
    kit.join_all("StationMilk")


def station_sashimi():
    table("#f5ebe0", "#3d2b1f", "#3d2b1f")
    kit.box("Runner", (6.2, 0.03, 0.5), "#9d0208", at=(0, TOP + 0.015, -0.3))
    for x in (-HALF + 0.1, HALF - 0.1):
        for z in (-0.2, 0.9):
            kit.box("Post", (0.14, 2.5, 0.14), "#3d2b1f", at=(x, 1.25, z))
    kit.box("Beam", (6.8, 0.16, 0.2), "#3d2b1f", at=(0, 2.45, 0.9))
    pent_roof(["#2b2d42", "#3a3d5c"], 2.62, 2.5, stripes=12)
    for i in range(5):
        kit.box("Noren", (1.1, 0.25, 0.03), "#9d0208", at=(-2.4 + i * 1.2, 2.3, 0.93))
    board("cream")
    for x in (-1.6, 0, 1.6):
        kit.cylinder("Plate", 0.2, 0.03, "white", at=(x, TOP + 0.03, -0.35), segments=10)
    kit.join_all("StationSashimi")


def station_icecream():
    table("#fff1f7", "lilac", "pink")
    for x in (-2.6, 2.6):
        kit.cylinder("Wheel", 0.42, 0.12, "charcoal", pos=(x, 0.42, 0.66), rot=(90, 0, 0), segments=12)
        kit.cylinder("Hub", 0.12, 0.14, "white", pos=(x, 0.42, 0.68), rot=(90, 0, 0), segments=8)
    posts("white", 2.5, radius=0.05)
    pent_roof(["pink", "white", "mint", "white"], 2.55, 2.35, stripes=12)
    board("pink_light")
    kit.box("Freezer", (6.0, 0.06, 0.9), "ice", at=(0, TOP + 0.03, 0))
    for x in (-2.95, 2.95):
        kit.cylinder("Cone", 0.02, 0.3, "cone", at=(x, TOP + 0.15, -0.3), segments=6, top=0.1)
        kit.ball("Scoop", (0.22, 0.2, 0.22), "mint" if x < 0 else "pink", at=(x, TOP + 0.34, -0.3))
    kit.join_all("StationIcecream")


def equipment(maker):
    def make():
        maker()
        kit.join_all("Equipment")
    return make


def gear_coconut():
    kit.cylinder("Basket", 0.32, 0.22, "#c9a15a", at=(0, TOP + 0.11, 0), segments=10, top=0.36)
    kit.cylinder("Weave", 0.35, 0.05, "wood", at=(0, TOP + 0.18, 0), segments=10)
    for dx, dz in ((0, 0), (0.16, 0.1), (-0.15, 0.08), (0.05, -0.16), (-0.08, -0.1)):
        kit.ball("Nut", (0.2, 0.2, 0.2), "coconut", at=(dx, TOP + 0.28 + (0.06 if (dx, dz) == (0, 0) else 0), dz))
    kit.box("Blade", (0.05, 0.02, 0.38), "steel", pos=(0.3, TOP + 0.02, -0.2), rot=(0, 30, 0))


def gear_fish():
    kit.box("Tray", (0.72, 0.1, 0.5), "white", at=(0, TOP + 0.05, 0))
    kit.box("Ice", (0.64, 0.06, 0.42), "ice", at=(0, TOP + 0.11, 0))
    for z in (-0.1, 0.1):
        kit.ball("Fish", (0.16, 0.14, 0.5), "fish", pos=(0, TOP + 0.18, z), rot=(0, 90, 0))


def gear_milk():
    churn(0, 0, y=TOP, scale=1.0)
    kit.cylinder("Bucket", 0.12, 0.2, "wood", at=(0.28, TOP + 0.1, 0.1), segments=8, top=0.14)
    kit.cylinder("MilkTop", 0.13, 0.01, "milk", at=(0.28, TOP + 0.2, 0.1), segments=8)


def gear_sashimi():
    kit.box("Board", (0.7, 0.06, 0.45), "wood_light", at=(0, TOP + 0.03, 0))
    kit.ball("Fillet", (0.4, 0.1, 0.2), "salmon", at=(-0.08, TOP + 0.1, 0.02))
    kit.box("Knife", (0.32, 0.02, 0.06), "steel", pos=(0.2, TOP + 0.07, -0.14), rot=(0, 25, 0))
    kit.box("Handle", (0.12, 0.04, 0.05), "black", pos=(0.38, TOP + 0.07, -0.22), rot=(0, 25, 0))


def gear_icecream():
    kit.box("Tub", (0.7, 0.22, 0.46), "white", at=(0, TOP + 0.11, 0))
    for x, colour in ((-0.2, "pink"), (0.0, "cream"), (0.2, "mint")):
        kit.box("Flavour", (0.18, 0.05, 0.36), colour, at=(x, TOP + 0.23, 0))
        kit.ball("Dome", (0.16, 0.08, 0.2), colour, at=(x, TOP + 0.26, 0.0), detail=0)
    kit.box("Scoop", (0.05, 0.03, 0.26), "steel", pos=(0.28, TOP + 0.3, -0.1), rot=(0, 30, 0))


def serve_counter():
    """Where a customer is served: counter 1.8 m wide, its top at 1.06 m."""
    kit.box("Body", (1.8, 1.0, 0.7), "cream", at=(0, 0.5, 0))
    for i in range(6):
        kit.box("Stripe", (0.3, 0.86, 0.03), "coral" if i % 2 else "white", at=(-0.75 + i * 0.3, 0.5, 0.36))
    kit.box("Top", (1.9, 0.06, 0.8), "teal", at=(0, 1.03, 0))
    kit.box("Till", (0.36, 0.22, 0.28), "charcoal", at=(-0.55, 1.17, -0.05), taper=0.8)
    kit.box("Tray", (0.3, 0.04, 0.2), "gold", at=(-0.55, 1.3, -0.05))
    kit.cylinder("Jar", 0.1, 0.22, "#bde0fe", at=(0.6, 1.17, 0), segments=8)
    kit.cylinder("Coins", 0.09, 0.08, "gold", at=(0.6, 1.1, 0), segments=8)
    kit.join_all("ServeCounter")


def lock_pad(width, depth):
    """The dashed frame marking something to buy, flat on the ground."""
    def make():
        dash, gap, t = 0.3, 0.18, 0.09
        for length, along_x, offset in ((width, True, depth / 2), (width, True, -depth / 2),
                                        (depth, False, width / 2), (depth, False, -width / 2)):
            n = max(1, int((length + gap) // (dash + gap)))
            step = length / n
            for i in range(n):
                c = -length / 2 + step * (i + 0.5)
                size = (step - gap, 0.02, t) if along_x else (t, 0.02, step - gap)
                pos = (c, 0.01, offset) if along_x else (offset, 0.01, c)
                kit.box("Dash", size, "white", at=pos)
        kit.join_all("LockPad")
    return make


def milk_barn():
    """The barn behind the milk station, 7.4 m wide and 2.2 m deep, its gables (with the doors) to the
    station and to the camera. Kept low, 2.6 m to the ridge, so the station behind it shows."""
    walls, rise = 1.7, 0.9
    kit.prism("Walls", [(-3.7, 0), (3.7, 0), (3.7, walls), (0, walls + rise), (-3.7, walls)], -1.1, 1.1, "barn")
    for x in (-3.7, 3.7):
        kit.box("Corner", (0.14, walls, 2.24), "white", at=(x, walls / 2, 0))
    # The roof's two slopes fall to either side of a ridge running front to back.
    slope = math.degrees(math.atan2(rise, 3.7))
    for side in (-1, 1):
        kit.box("Roof", (math.hypot(3.7, rise) + 0.25, 0.14, 2.5), "white",
                pos=(side * 1.85, walls + rise / 2 + 0.07, 0), rot=(0, 0, -side * slope))
    for face in (-1, 1):
        z = face * 1.12
        kit.box("Door", (1.4, 1.4, 0.05), "white", at=(0, 0.7, z))
        kit.box("Leaf", (1.2, 1.25, 0.04), "barn", at=(0, 0.68, z + face * 0.01))
        for tilt in (37, -37):
            kit.box("Brace", (0.09, 1.7, 0.03), "white", pos=(0, 0.68, z + face * 0.03), rot=(0, 0, tilt))
        kit.box("Loft", (0.8, 0.45, 0.05), "white", at=(0, walls + 0.28, z))
        kit.box("Hay", (0.62, 0.3, 0.04), "yellow", at=(0, walls + 0.28, z + face * 0.01))
        for x in (-2.4, 2.4):
            kit.box("Window", (0.7, 0.55, 0.05), "white", at=(x, 1.0, z))
            kit.box("Pane", (0.55, 0.4, 0.04), "sky", at=(x, 1.0, z + face * 0.01))
    kit.join_all("MilkBarn")


def fence(length):
    """A white fence along z, its middle at the origin."""
    def make():
        n = max(2, round(length / 0.9) + 1)
        for i in range(n):
            z = -length / 2 + length * i / (n - 1)
            kit.box("Picket", (0.1, 0.8, 0.1), "white", at=(0, 0.4, z), taper=0.6)
        for y in (0.3, 0.62):
            kit.box("Rail", (0.06, 0.08, length), "white", at=(0, y, 0))
        kit.join_all("Fence")
    return make


def fish_sign():
    kit.ball("Body", (1.3, 0.55, 0.2), "sky")
    kit.box("Tail", (0.35, 0.5, 0.15), "#0096c7", at=(0.82, 0, 0), taper=1.0)
    kit.box("Eye", (0.1, 0.1, 0.06), "black", at=(-0.4, 0.08, -0.1))
    kit.box("Gill", (0.04, 0.3, 0.06), "#0096c7", at=(-0.25, 0, -0.09))
    kit.join_all("FishSign")


def lantern():
    kit.ball("Paper", (0.45, 0.6, 0.45), "red", smooth=True)
    for y in (-0.28, 0.28):
        kit.cylinder("Rim", 0.12, 0.06, "black", at=(0, y, 0), segments=8)
    kit.cylinder("Cord", 0.015, 0.3, "black", at=(0, 0.45, 0), segments=4)
    kit.join_all("Lantern")


def cone_sign(scoop):
    def make():
        kit.cylinder("Cone", 0.04, 2.0, "cone", segments=8, top=0.3)
        kit.ball("Scoop", (0.9, 0.8, 0.9), scoop, at=(0, 1.25, 0), smooth=True)
        kit.ball("Cherry", (0.18, 0.18, 0.18), "red", at=(0, 1.7, 0))
        kit.join_all("ConeSign")
    return make


MODELS = [
    ("StationCoconut", station_coconut), ("StationFish", station_fish), ("StationMilk", station_milk),
    ("StationSashimi", station_sashimi), ("StationIcecream", station_icecream),
    ("EquipCoconut", equipment(gear_coconut)), ("EquipFish", equipment(gear_fish)),
    ("EquipMilk", equipment(gear_milk)), ("EquipSashimi", equipment(gear_sashimi)),
    ("EquipIcecream", equipment(gear_icecream)),
    ("ServeCounter", serve_counter), ("LockPad", lock_pad(1.6, 1.6)), ("LockPadWide", lock_pad(6.4, 1.6)),
    ("MilkBarn", milk_barn), ("FenceWhite", fence(3.6)),
    ("FishSign", fish_sign), ("Lantern", lantern),
    ("ConeSignBlue", cone_sign("#bde0fe")), ("ConeSignPink", cone_sign("pink")),
]

if __name__ == "__main__":
    kit.build(MODELS)
