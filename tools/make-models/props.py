"""The small things: product units, crates, the drifting rewards, the bottle, the order bubble and
emoji faces, and the decoration (palm, flowers, rock, buoy, windmill, bench, fish in the sea).

Product units stand on their own origin and stay under about half a metre so they stack on a
worker's tray and in a customer's hands.

  blender --background --factory-startup --python tools/make-models/props.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402


def coconut():
    kit.ball("Shell", (0.44, 0.42, 0.44), "coconut", at=(0, 0.21, 0), smooth=True)
    kit.cylinder("Cut", 0.12, 0.03, "coconut_flesh", at=(0, 0.41, 0), segments=8)
    kit.cylinder("Straw", 0.025, 0.3, "pink", pos=(0.04, 0.4, 0), at=(0, 0.15, 0), rot=(0, 0, -12), segments=6)
    kit.cylinder("Umbrella", 0.1, 0.06, "yellow", at=(0.1, 0.69, 0), segments=6, top=0.01)
    kit.join_all("Coconut")


def fish():
    kit.ball("Body", (0.26, 0.26, 0.56), "fish", at=(0, 0.14, 0.02))
    kit.ball("Belly", (0.2, 0.12, 0.44), "white", at=(0, 0.08, 0.04))
    kit.box("Tail", (0.04, 0.24, 0.16), "fish_dark", at=(0, 0.15, -0.32), taper=1.6)
    kit.box("Fin", (0.03, 0.08, 0.16), "fish_dark", at=(0, 0.28, 0.0))
    for x in (-0.1, 0.1):
        kit.box("Eye", (0.04, 0.05, 0.05), "black", at=(x, 0.18, 0.2))
    kit.join_all("Fish")


def milk():
    kit.cylinder("Bottle", 0.13, 0.34, "milk", at=(0, 0.17, 0), segments=10)
    kit.cylinder("Shoulder", 0.13, 0.08, "milk", at=(0, 0.38, 0), segments=10, top=0.07)
    kit.cylinder("Label", 0.135, 0.12, "sky", at=(0, 0.18, 0), segments=10)
    kit.cylinder("Cap", 0.075, 0.06, "blue", at=(0, 0.45, 0), segments=10)
    kit.join_all("Milk")


def sashimi():
    kit.cylinder("Plate", 0.27, 0.05, "white", at=(0, 0.025, 0), segments=12, top=0.24)
    kit.box("Rice", (0.36, 0.06, 0.26), "cream", at=(0, 0.08, 0))
    for x in (-0.11, 0.0, 0.11):
        kit.box("Slice", (0.1, 0.06, 0.3), "salmon", pos=(x, 0.13, 0), rot=(0, 0, 6))
    kit.box("Leaf", (0.08, 0.02, 0.16), "leaf_light", at=(0.2, 0.07, 0.08))
    kit.join_all("Sashimi")


def icecream():
    kit.cylinder("Cone", 0.02, 0.32, "cone", at=(0, 0.16, 0), segments=8, top=0.13)
    kit.ball("ScoopLow", (0.3, 0.22, 0.3), "pink", at=(0, 0.36, 0), smooth=True)
    kit.ball("ScoopTop", (0.24, 0.2, 0.24), "cream", at=(0, 0.5, 0), smooth=True)
    kit.ball("Cherry", (0.07, 0.07, 0.07), "red", at=(0, 0.62, 0))
    kit.join_all("Icecream")


def crate():
    """A wooden crate one metre across with its origin at the floor; taller crates scale it."""
    kit.box("Box", (0.96, 0.96, 0.96), "wood", at=(0, 0.5, 0))
    for y in (0.08, 0.92):
        kit.box("Rim", (1.02, 0.12, 1.02), "wood_dark", at=(0, y, 0))
    for x in (-0.44, 0.44):
        for z in (-0.44, 0.44):
            kit.box("Post", (0.12, 0.96, 0.12), "wood_dark", at=(x, 0.5, z))
    kit.box("Band", (1.03, 0.16, 1.03), "gold", at=(0, 0.5, 0))
    kit.box("Lid", (0.2, 0.06, 0.5), "wood_light", at=(0, 0.99, 0), rot=(0, 45, 0))
    kit.join_all("Crate")


def drift_barrel():
    kit.cylinder("Staves", 0.45, 1.1, "wood", rot=(0, 0, 90), segments=10)
    kit.cylinder("Belly", 0.48, 0.5, "wood", rot=(0, 0, 90), segments=10)
    for x in (-0.38, 0.38):
        kit.cylinder("Band", 0.47, 0.08, "charcoal", pos=(x, 0, 0), rot=(0, 0, 90), segments=10)
    kit.join_all("DriftBarrel")


def drift_crate():
    kit.box("Box", (1.0, 0.8, 1.0), "wood_light")
    kit.box("Slat", (1.04, 0.12, 1.04), "wood_dark")
    for x in (-0.3, 0.0, 0.3):
        kit.cylinder("Coin", 0.2, 0.06, "gold", at=(x, 0.44 + abs(x) * -0.1, 0.1 * x), segments=10)
    kit.cylinder("CoinTop", 0.2, 0.06, "gold", at=(0.1, 0.5, -0.15), segments=10, rot=(20, 0, 0))
    kit.join_all("DriftCrate")


def drift_chest():
    kit.box("Base", (1.1, 0.55, 0.75), "wood_dark")
    kit.box("Lid", (1.12, 0.25, 0.77), "plank", at=(0, 0.4, 0), taper=0.8)
    for x in (-0.45, 0.45):
        kit.box("Strap", (0.1, 0.82, 0.8), "gold", at=(x, 0.12, 0))
    kit.box("Lock", (0.18, 0.2, 0.06), "gold", at=(0, 0.25, -0.4))
    kit.ball("Gold", (0.5, 0.2, 0.4), "gold", at=(0, 0.56, 0))
    kit.ball("Gem", (0.16, 0.16, 0.16), "pink", at=(0.15, 0.66, 0.05), detail=0)
    kit.join_all("DriftChest")


def bottle():
    """Upright along y; the prefab lays it on the water."""
    kit.cylinder("Glass", 0.16, 0.7, "#8fd6b4", segments=8)
    kit.cylinder("Neck", 0.07, 0.24, "#8fd6b4", at=(0, 0.45, 0), segments=8, top=0.06)
    kit.cylinder("Cork", 0.06, 0.1, "wood", at=(0, 0.6, 0), segments=6)
    kit.cylinder("Scroll", 0.09, 0.46, "cream", at=(0, -0.02, 0), segments=6)
    kit.cylinder("Ribbon", 0.095, 0.06, "red", at=(0, 0.05, 0), segments=6)
    kit.join_all("Bottle")


def bubble():
    """The order bubble's card, facing the camera (-z), with its tail below."""
    kit.box("Card", (1.5, 0.9, 0.08), "white")
    kit.box("Edge", (1.56, 0.96, 0.04), "#d9e4ec", at=(0, 0, 0.03))
    kit.box("Tail", (0.24, 0.24, 0.08), "white", pos=(0, -0.45, 0), rot=(0, 0, 45))
    kit.join_all("Bubble")


def badge():
    """The red disc the order's count sits on."""
    kit.cylinder("Disc", 0.25, 0.05, "red", rot=(90, 0, 0), segments=12)
    kit.cylinder("Ring", 0.27, 0.03, "white", rot=(90, 0, 0), segments=12, at=(0, 0.01, 0))
    kit.join_all("Badge")


def emoji(face, mouth_up):
    def make():
        kit.cylinder("Face", 0.3, 0.14, face, rot=(90, 0, 0), segments=14)
        for x in (-0.1, 0.1):
            kit.box("Eye", (0.07, 0.11, 0.04), "black", pos=(x, 0.07, -0.08))
        for i in range(5):
            a = math.radians(-60 + 30 * i)
            y = (-0.1 - 0.05 * math.cos(a)) if mouth_up else (-0.14 + 0.05 * math.cos(a))
            kit.box("Mouth", (0.07, 0.04, 0.04), "black", pos=(0.13 * math.sin(a), y, -0.08))
        kit.join_all("Emoji")
    return make


def palm():
    """A leaning trunk of rings with a crown of drooping fronds and coconuts, 2.6 m to the crown."""
    for i in range(6):
        y = 0.22 + i * 0.43
        kit.cylinder("Ring", 0.17 - i * 0.012, 0.44, "trunk" if i % 2 else "wood", pos=(0.03 * i * i / 5, y, 0),
                     segments=6, top=0.15 - i * 0.012)
    for i in range(7):
        a = i * 360 / 7
        frond = kit.empty("Frond", pos=(0.2, 2.6, 0), rot=(0, a, 0))
        kit.box("Leaf", (1.5, 0.05, 0.42), "leaf" if i % 2 else "leaf_light", parent=frond, at=(0.7, 0, 0),
                rot=(0, 0, -22), taper=1.0)
        kit.box("Tip", (0.6, 0.04, 0.28), "leaf_light" if i % 2 else "leaf", parent=frond, pos=(1.39, -0.56, 0),
                at=(0.28, 0, 0), rot=(0, 0, -48))
    for a in (0, 120, 240):
        r = math.radians(a)
        kit.ball("Nut", (0.2, 0.2, 0.2), "coconut", pos=(0.2 + 0.13 * math.cos(r), 2.45, 0.13 * math.sin(r)))
    kit.join_all("Palm")


def flowers():
    kit.ball("Bush", (0.9, 0.5, 0.9), "grass_dark", at=(0, 0.25, 0))
    kit.ball("Bush2", (0.6, 0.4, 0.6), "leaf", at=(0.3, 0.2, 0.25))
    for (x, y, z), colour in (((0.25, 0.5, 0.1), "pink"), ((-0.2, 0.48, -0.15), "yellow"),
                              ((0.0, 0.52, -0.3), "orange"), ((-0.25, 0.42, 0.25), "white"),
                              ((0.45, 0.38, 0.35), "coral")):
        kit.ball("Bloom", (0.18, 0.12, 0.18), colour, at=(x, y, z), detail=0)
        kit.ball("Heart", (0.07, 0.06, 0.07), "gold", at=(x, y + 0.05, z), detail=0)
    kit.join_all("Flowers")


def rock(size=1.0):
    def make():
        kit.ball("Stone", (1.2 * size, 0.7 * size, 0.9 * size), "stone", at=(0, 0.22 * size, 0), detail=1,
                 rot=(0, 20, 0))
        kit.ball("Top", (0.7 * size, 0.4 * size, 0.6 * size), "stone", at=(-0.15 * size, 0.5 * size, 0.05 * size),
                 detail=0)
        kit.ball("Pebble", (0.45 * size, 0.3 * size, 0.4 * size), "stone_dark", at=(0.6 * size, 0.1 * size, 0.3 * size),
                 detail=0)
        kit.join_all("Rock")
    return make


def buoy():
    kit.cylinder("Float", 0.35, 0.5, "red", at=(0, 0.1, 0), segments=10, top=0.28)
    kit.cylinder("Stripe", 0.34, 0.12, "white", at=(0, 0.2, 0), segments=10)
    kit.cylinder("Mast", 0.04, 0.9, "charcoal", at=(0, 0.8, 0), segments=6)
    kit.box("Cage", (0.26, 0.26, 0.26), "charcoal", at=(0, 1.22, 0), taper=0.6)
    kit.ball("Light", (0.18, 0.18, 0.18), "yellow", at=(0, 1.32, 0), detail=0)
    kit.join_all("Buoy")


def windmill_tower():
    kit.cylinder("Tower", 0.45, 3.2, "white", at=(0, 1.6, 0), segments=8, top=0.3)
    kit.cylinder("Roof", 0.42, 0.7, "barn", at=(0, 3.5, 0), segments=8, top=0.02)
    kit.box("Door", (0.35, 0.7, 0.06), "wood_dark", at=(0, 0.35, -0.43))
    kit.box("Window", (0.2, 0.25, 0.05), "sky", at=(0, 2.1, -0.35))
    kit.cylinder("Axle", 0.06, 0.5, "wood_dark", pos=(0, 3.0, -0.3), rot=(90, 0, 0), segments=6)
    kit.join_all("WindmillTower")


def windmill_blades():
    """Four sails around the hub at the origin, in the x-y plane; the prefab turns them about z."""
    for i in range(4):
        arm = kit.empty("Arm", rot=(0, 0, 90 * i))
        kit.box("Spar", (0.08, 1.3, 0.05), "wood_dark", parent=arm, at=(0, 0.68, 0))
        kit.box("Sail", (0.3, 1.0, 0.03), "cream", parent=arm, at=(0.17, 0.8, 0.01))
    kit.cylinder("Hub", 0.13, 0.14, "wood_dark", rot=(90, 0, 0), segments=8)
    kit.join_all("WindmillBlades")


def bench():
    kit.box("Seat", (2.0, 0.08, 0.5), "wood_light", at=(0, 0.45, 0))
    kit.box("Back", (2.0, 0.35, 0.06), "wood_light", pos=(0, 0.75, 0.24), rot=(-10, 0, 0))
    for x in (-0.85, 0.85):
        kit.box("Leg", (0.1, 0.45, 0.46), "charcoal", at=(x, 0.22, 0))
    kit.join_all("Bench")


def sea_fish():
    """A small fish seen through the water, nose to +z."""
    kit.ball("Body", (0.2, 0.12, 0.5), "navy", at=(0, 0, 0.02))
    kit.box("Tail", (0.03, 0.14, 0.14), "navy", at=(0, 0, -0.28), taper=1.5)
    kit.join_all("SeaFish")


MODELS = [
    ("Coconut", coconut), ("Fish", fish), ("Milk", milk), ("Sashimi", sashimi), ("Icecream", icecream),
    ("Crate", crate), ("DriftBarrel", drift_barrel), ("DriftCrate", drift_crate), ("DriftChest", drift_chest),
    ("Bottle", bottle), ("Bubble", bubble), ("Badge", badge),
    ("EmojiHappy", emoji("yellow", True)), ("EmojiUnhappy", emoji("#ef476f", False)),
    ("Palm", palm), ("Flowers", flowers), ("Rock", rock()), ("RockLarge", rock(1.9)), ("Buoy", buoy),
    ("WindmillTower", windmill_tower), ("WindmillBlades", windmill_blades), ("Bench", bench),
    ("SeaFish", sea_fish),
]

if __name__ == "__main__":
    kit.build(MODELS)
