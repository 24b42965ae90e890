"""Customer boats with their sailor, the piers they tie up at and the harbour's pieces: boardwalk,
bollards, net rack, barrels and the lighthouse on its rocks.

A boat floats with its deck at y = 0.5 and its keel under the water (y = -0.3); it faces +z, its
sailor sits at the stern and what he buys stacks on the foredeck.

  blender --background --factory-startup --python tools/make-models/boats.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402


def boat(stripe, shirt, skin, hat):
    def make():
        hull = kit.box("Hull", (1.1, 0.8, 2.2), "white", pos=(0, 0.1, 0), at=(0, 0.0, -0.1), taper=1.12)
        bow = kit.cylinder("Bow", 0.58, 0.8, "white", parent=hull, at=(0, 0.0, 1.0), segments=8, top=0.64)
        band = kit.box("Stripe", (1.26, 0.1, 2.3), stripe, parent=hull, at=(0, 0.26, -0.1))
        bow_band = kit.cylinder("BowStripe", 0.66, 0.1, stripe, parent=hull, at=(0, 0.26, 1.0), segments=8)
        deck = kit.box("Deck", (1.05, 0.04, 2.1), "plank", parent=hull, at=(0, 0.39, -0.1))
        fore = kit.cylinder("Foredeck", 0.55, 0.04, "plank", parent=hull, at=(0, 0.39, 1.0), segments=8)
        seat = kit.box("Seat", (1.0, 0.08, 0.4), "wood_dark", parent=hull, at=(0, 0.5, -0.35))
        motor = kit.box("Motor", (0.3, 0.4, 0.3), "charcoal", parent=hull, at=(0, 0.45, -1.3))
        cowl = kit.box("Cowl", (0.32, 0.12, 0.32), stripe, parent=hull, at=(0, 0.7, -1.3))
        mast = kit.cylinder("Flagpole", 0.025, 0.8, "wood_dark", parent=hull, at=(0.45, 0.8, -1.1), segments=4)
        flag = kit.box("Flag", (0.02, 0.2, 0.3), "yellow", parent=hull, at=(0.45, 1.1, -1.25))
        hull = kit.join("Hull", [hull, bow, band, bow_band, deck, fore, seat, motor, cowl, mast, flag])
        sailor = kit.box("Sailor", (0.5, 0.55, 0.32), shirt, pos=(0, 0.55, -0.3), parent=hull, at=(0, 0.3, 0), taper=0.9)
        head = kit.ball("Head", (0.4, 0.42, 0.4), skin, pos=(0, 0.62, 0), parent=sailor, at=(0, 0.2, 0), smooth=True)
        cap = kit.cylinder("Cap", 0.23, 0.16, hat, parent=head, at=(0, 0.4, 0), segments=8, top=0.18)
        pom = kit.ball("Pompom", (0.1, 0.1, 0.1), "white", parent=head, at=(0, 0.5, 0), detail=0)
        eyes = [kit.box("Eye", (0.05, 0.06, 0.02), "black", parent=head, at=(x, 0.25, 0.19)) for x in (-0.08, 0.08)]
        head = kit.join("Head", [head, cap, pom] + eyes)
        arms = []
        for side, sign in (("L", -1), ("R", 1)):
            arm = kit.box("Arm" + side, (0.12, 0.42, 0.13), shirt, pos=(sign * 0.31, 0.5, 0), parent=sailor, at=(0, -0.19, 0))
            hand = kit.ball("Hand" + side, (0.11, 0.11, 0.11), skin, parent=arm, at=(0, -0.43, 0))
            arms.append(kit.join("Arm" + side, [arm, hand]))

        def sail(t):
            return {hull: {"rot": (-3 + 1.5 * kit.wave(t), 0, 2 * kit.wave(t, shift=0.25)), "move": (0, 0.04 * kit.wave(t), 0)},
                    sailor: {"rot": (0, 0, -2 * kit.wave(t, shift=0.25))},
                    arms[0]: {"rot": (-30, 0, -8)}, arms[1]: {"rot": (-50 + 8 * kit.wave(t), 0, 10)},
                    head: {"rot": (0, 10 * kit.wave(t, shift=0.1), 0)}}

        def idle(t):
            return {hull: {"rot": (1.5 * kit.wave(t), 0, 2.5 * kit.wave(t, shift=0.3)), "move": (0, 0.05 * kit.wave(t), 0)},
                    arms[0]: {"rot": (4 * kit.wave(t), 0, -6)}, arms[1]: {"rot": (-4 * kit.wave(t), 0, 6)},
                    head: {"rot": (0, 14 * kit.wave(t, shift=0.25), 0)}}

        def carry(t):
            return {hull: {"rot": (1.5 * kit.wave(t), 0, 2.5 * kit.wave(t, shift=0.3)), "move": (0, 0.05 * kit.wave(t), 0)},
                    arms[0]: {"rot": (-70, 0, 6)}, arms[1]: {"rot": (-70, 0, -6)},
                    head: {"rot": (8, 0, 0)}}
        kit.clip("BoatSail", 1.5, sail)
        kit.clip("BoatIdle", 2.0, idle)
        kit.clip("BoatCarryIdle", 2.0, carry)
    return make


def pier(width, length):
    """A plank deck `width` by `length` with its top at y = 0.05 around the origin, on posts into
    the sea."""
    def make():
        n = int(length / 0.4)
        for i in range(n):
            z = -length / 2 + (i + 0.5) * length / n
            kit.box("Plank", (width, 0.1, length / n - 0.04), "plank" if i % 3 else "wood", at=(0, 0.0, z))
        for x in (-width / 2 + 0.08, width / 2 - 0.08):
            kit.box("Beam", (0.12, 0.12, length), "wood_dark", at=(x, -0.1, 0))
            for z in (-length / 2 + 0.3, 0, length / 2 - 0.1):
                kit.cylinder("Post", 0.09, 1.2, "wood_dark", at=(x, -0.4, z), segments=6)
        kit.cylinder("Bollard", 0.09, 0.3, "charcoal", at=(width / 2 - 0.15, 0.2, length / 2 - 0.25), segments=6)
        kit.join_all("Pier")
    return make


def boardwalk():
    """17 m of planked walk along the harbour, 1.6 m deep, its top at 0.12."""
    for i in range(42):
        x = -8.4 + i * 0.41
        kit.box("Plank", (0.37, 0.1, 1.6), "plank" if i % 4 else "wood", at=(x, 0.07, 0))
    for z in (-0.7, 0.7):
        kit.box("Beam", (17, 0.08, 0.12), "wood_dark", at=(0, 0.03, z))
    kit.join_all("Boardwalk")


def bollard():
    kit.cylinder("Foot", 0.2, 0.1, "charcoal", at=(0, 0.05, 0), segments=8)
    kit.cylinder("Post", 0.16, 0.5, "charcoal", at=(0, 0.35, 0), segments=8, top=0.13)
    kit.cylinder("Cap", 0.2, 0.08, "charcoal", at=(0, 0.62, 0), segments=8)
    kit.cylinder("Rope", 0.17, 0.08, "wood_light", at=(0, 0.3, 0), segments=8)
    kit.join_all("Bollard")


def net_rack():
    for x in (-1.15, 1.15):
        kit.box("Pole", (0.1, 1.9, 0.1), "wood_dark", at=(x, 0.95, 0))
    kit.box("Bar", (2.5, 0.08, 0.08), "wood_dark", at=(0, 1.8, 0))
    for i in range(7):
        kit.box("Strand", (0.03, 1.3, 0.03), "#d6ccc2", at=(-0.9 + i * 0.3, 1.1, 0))
    for y in (0.6, 0.95, 1.3, 1.65):
        kit.box("Knot", (2.1, 0.03, 0.03), "#d6ccc2", at=(0, y, 0))
    for x in (-0.6, 0.45):
        kit.ball("Float", (0.16, 0.16, 0.16), "orange", at=(x, 0.5, 0.05), detail=0)
    kit.join_all("NetRack")


def barrels():
    for x, z, colour in ((0, 0, "wood"), (0.8, 0.7, "wood_dark")):
        kit.cylinder("Barrel", 0.42, 0.9, colour, at=(x, 0.45, z), segments=10)
        kit.cylinder("Belly", 0.46, 0.4, colour, at=(x, 0.45, z), segments=10)
        for y in (0.15, 0.75):
            kit.cylinder("Hoop", 0.44, 0.06, "charcoal", at=(x, y, z), segments=10)
    kit.join_all("Barrels")


def lighthouse():
    """A striped tower 5 m tall with its lamp, on a rocky foot that reaches into the sea."""
    kit.ball("Rocks", (3.4, 1.4, 3.0), "stone", at=(0, -0.3, 0), detail=1)
    kit.ball("Rocks2", (1.6, 0.9, 1.4), "stone_dark", at=(1.1, -0.2, 0.9), detail=0)
    for i in range(5):
        kit.cylinder("Band", 0.72 - i * 0.06, 1.0, "white" if i % 2 == 0 else "red", at=(0, 0.5 + i, 0), segments=10,
                     top=0.66 - i * 0.06)
    kit.cylinder("Gallery", 0.65, 0.1, "charcoal", at=(0, 5.05, 0), segments=10)
    kit.cylinder("Lamp", 0.38, 0.6, "yellow", at=(0, 5.4, 0), segments=8)
    kit.cylinder("Roof", 0.48, 0.45, "red", at=(0, 5.92, 0), segments=8, top=0.05)
    kit.box("Door", (0.4, 0.75, 0.06), "wood_dark", at=(0, 0.38, -0.7))
    kit.join_all("Lighthouse")


MODELS = [
    ("BoatA", boat("blue", "orange", "skin_tan", "navy")),
    ("BoatB", boat("red", "teal", "skin_light", "red")),
    ("Pier", pier(1.6, 4.0)), ("PierLong", pier(1.8, 5.0)),
    ("Boardwalk", boardwalk), ("Bollard", bollard), ("NetRack", net_rack), ("Barrels", barrels),
    ("Lighthouse", lighthouse),
]

if __name__ == "__main__":
    kit.build(MODELS)
