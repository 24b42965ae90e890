"""Workers and customers on foot: jointed people (hips, torso, head, arms, legs) with the clips their
Animators name. A worker wears the shop's uniform (shirt, apron, cap in the worker's colour) and
holds a tray in front while carrying; customers come in several looks (skin, hair, clothes, hats).

  blender --background --factory-startup --python tools/make-models/people.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

HIP_Y = 0.62
SHOULDER = (0.33, 0.52)  # x off the middle, y above the torso's pivot


def person(skin, shirt, trousers, shoes="charcoal"):
    """The jointed body every person shares; returns its parts by name."""
    hips = kit.box("Hips", (0.46, 0.22, 0.28), trousers, pos=(0, HIP_Y, 0), at=(0, 0.04, 0))
    legs = []
    for side, x in (("L", -0.12), ("R", 0.12)):
        leg = kit.box("Leg" + side, (0.19, 0.5, 0.22), trousers, pos=(x, -0.02, 0), parent=hips,
                      at=(0, -0.25, 0))
        shoe = kit.box("Shoe" + side, (0.21, 0.1, 0.3), shoes, parent=leg, at=(0, -0.55, 0.04))
        legs.append(kit.join("Leg" + side, [leg, shoe]))
    torso = kit.box("Torso", (0.54, 0.56, 0.32), shirt, pos=(0, 0.12, 0), parent=hips, at=(0, 0.27, 0),
                    taper=0.92)
    head = kit.ball("Head", (0.4, 0.42, 0.4), skin, pos=(0, 0.56, 0), parent=torso, at=(0, 0.24, 0),
                    smooth=True)
    neck = kit.cylinder("Neck", 0.08, 0.1, skin, parent=head, at=(0, 0.02, 0), segments=6)
    nose = kit.box("Nose", (0.06, 0.07, 0.06), skin, parent=head, at=(0, 0.22, 0.2))
    eyes = [kit.box("Eye", (0.05, 0.06, 0.02), "black", parent=head, at=(x, 0.28, 0.19)) for x in (-0.08, 0.08)]
    head = kit.join("Head", [head, neck, nose] + eyes)
    arms = []
    for side, sign in (("L", -1), ("R", 1)):
        arm = kit.box("Arm" + side, (0.13, 0.48, 0.14), shirt, pos=(sign * SHOULDER[0], SHOULDER[1], 0),
                      parent=torso, at=(0, -0.22, 0))
        hand = kit.ball("Hand" + side, (0.12, 0.12, 0.12), skin, parent=arm, at=(0, -0.5, 0))
        arms.append(kit.join("Arm" + side, [arm, hand]))
    return {"hips": hips, "torso": torso, "head": head, "armL": arms[0], "armR": arms[1],
            "legL": legs[0], "legR": legs[1]}


def walking(p, seconds, name, carry=False, stride=32, tray=None):
    def pose(t):
        swing = kit.wave(t)
        bob = abs(kit.wave(t)) * 0.05
        out = {p["legL"]: {"rot": (stride * swing, 0, 0)}, p["legR"]: {"rot": (-stride * swing, 0, 0)},
               p["hips"]: {"move": (0, bob, 0), "rot": (0, 4 * swing, 0)},
               p["torso"]: {"rot": (4, -6 * swing, 0)}, p["head"]: {"rot": (-4, 4 * swing, 0)}}
        if carry:
            out[p["armL"]] = {"rot": (-72, 0, 0)}
            out[p["armR"]] = {"rot": (-72, 0, 0)}
            out[tray] = {"scale": 1000.0, "move": (0, bob, 0)}
        else:
            out[p["armL"]] = {"rot": (-26 * swing, 0, -5)}
            out[p["armR"]] = {"rot": (26 * swing, 0, 5)}
        return out
    kit.clip(name, seconds, pose)


def standing(p, seconds, name, carry=False, tray=None):
    def pose(t):
        breath = kit.wave(t)
        out = {p["hips"]: {"move": (0, 0.008 * breath, 0)}, p["torso"]: {"rot": (1.5 * breath, 0, 0)},
               p["head"]: {"rot": (0, 8 * kit.wave(t, shift=0.25), 2 * breath)},
               p["legL"]: {}, p["legR"]: {}}
        if carry:
            out[p["armL"]] = {"rot": (-72 + 2 * breath, 0, 0)}
            out[p["armR"]] = {"rot": (-72 + 2 * breath, 0, 0)}
            out[tray] = {"scale": 1000.0, "move": (0, 0.008 * breath, 0)}
        else:
            out[p["armL"]] = {"rot": (3 * breath, 0, -4 - 2 * breath)}
            out[p["armR"]] = {"rot": (-3 * breath, 0, 4 + 2 * breath)}
        return out
    kit.clip(name, seconds, pose)


def make_tray(y, z):
    """The tray units stack on, in front at the carry height; kept shrunk to nothing outside the
    carrying clips so an empty-handed worker shows none."""
    tray = kit.box("Tray", (0.62, 0.04, 0.46), "steel", pos=(0, y, z))
    rim = kit.box("TrayRim", (0.66, 0.06, 0.5), "wood_dark", parent=tray, at=(0, -0.02, 0))
    tray = kit.join("Tray", [tray, rim])
    tray.scale = (0.001, 0.001, 0.001)
    return tray


def worker(cap):
    def make():
        p = person("skin_light", "orange", "navy")
        apron = kit.box("Apron", (0.42, 0.5, 0.04), "white", parent=p["torso"], at=(0, 0.12, 0.17))
        strap = kit.box("Strap", (0.3, 0.06, 0.02), "white", parent=p["torso"], at=(0, 0.5, 0.165))
        p["torso"] = kit.join("Torso", [p["torso"], apron, strap])
        hair = kit.box("Hair", (0.42, 0.16, 0.3), "hair_brown", parent=p["head"], at=(0, 0.3, -0.07))
        crown = kit.cylinder("Cap", 0.215, 0.12, cap, parent=p["head"], at=(0, 0.42, 0), segments=10, top=0.19)
        brim = kit.box("Brim", (0.3, 0.03, 0.2), cap, parent=p["head"], at=(0, 0.38, 0.24))
        p["head"] = kit.join("Head", [p["head"], hair, crown, brim])
        tray = make_tray(0.97, 0.5)
        standing(p, 2.0, "WorkerIdle")
        walking(p, 0.6, "WorkerWalk")
        standing(p, 2.0, "WorkerCarryIdle", carry=True, tray=tray)
        walking(p, 0.6, "WorkerCarryWalk", carry=True, tray=tray, stride=24)
    return make


HATS = {
    "sunhat": lambda head, c: [kit.cylinder("Brim", 0.4, 0.03, c, parent=head, at=(0, 0.4, 0), segments=12),
                               kit.cylinder("Crown", 0.2, 0.14, c, parent=head, at=(0, 0.47, 0), segments=10, top=0.17)],
    "cap": lambda head, c: [kit.cylinder("Crown", 0.215, 0.12, c, parent=head, at=(0, 0.42, 0), segments=10, top=0.19),
                            kit.box("Peak", (0.3, 0.03, 0.2), c, parent=head, at=(0, 0.38, 0.24))],
    "bucket": lambda head, c: [kit.cylinder("Crown", 0.27, 0.2, c, parent=head, at=(0, 0.44, 0), segments=10, top=0.2)],
    "bandana": lambda head, c: [kit.cylinder("Band", 0.215, 0.1, c, parent=head, at=(0, 0.37, 0), segments=10),
                                kit.box("Knot", (0.1, 0.1, 0.12), c, parent=head, at=(0, 0.34, -0.24))],
}


def customer(skin, hair, shirt, trousers, hat, hat_colour, long_hair=False):
    def make():
        p = person(skin, shirt, trousers, shoes="wood_dark")
        parts = [p["head"], kit.box("Hair", (0.42, 0.16, 0.3), hair, parent=p["head"], at=(0, 0.32, -0.06))]
        if long_hair:
            parts.append(kit.box("Locks", (0.42, 0.34, 0.12), hair, parent=p["head"], at=(0, 0.16, -0.17)))
        if hat:
            parts += HATS[hat](p["head"], hat_colour)
        p["head"] = kit.join("Head", parts)
        standing(p, 2.0, "CustomerIdle")
        walking(p, 0.7, "CustomerWalk", stride=28)

        def carrying(t):
            breath = kit.wave(t)
            return {p["armL"]: {"rot": (-65 + 2 * breath, 0, 8)}, p["armR"]: {"rot": (-65 + 2 * breath, 0, -8)},
                    p["hips"]: {"move": (0, 0.008 * breath, 0)}, p["head"]: {"rot": (6, 0, 0)}}
        kit.clip("CustomerCarryIdle", 2.0, carrying)
    return make


CUSTOMERS = [
    ("CustomerA", customer("skin_light", "hair_brown", "teal", "navy", "sunhat", "yellow")),
    ("CustomerB", customer("skin_tan", "hair_dark", "coral", "charcoal", "bucket", "sky", long_hair=True)),
    ("CustomerC", customer("skin_dark", "hair_dark", "yellow", "navy", "cap", "orange")),
    ("CustomerD", customer("skin_tan", "hair_blond", "purple", "#5a189a", "sunhat", "white", long_hair=True)),
    ("CustomerE", customer("skin_light", "hair_red", "#9b5de5", "charcoal", "bandana", "pink")),
]

WORKERS = [
    ("Worker", worker("red")),
    ("WorkerTeal", worker("teal")),
    ("WorkerBlue", worker("blue")),
    ("WorkerPurple", worker("purple")),
    ("WorkerGreen", worker("#06d6a0")),
]

if __name__ == "__main__":
    kit.build(WORKERS + CUSTOMERS)
