"""The cows of the pasture: a jointed cow (body, neck and head, four legs, tail) with the clips its
Animator names, standing, walking and grazing; black-spotted and brown-spotted.

  blender --background --factory-startup --python tools/make-models/animals.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402


def cow(spots):
    def make():
        body = kit.box("Body", (0.8, 0.6, 1.4), "white", pos=(0, 0.85, 0), taper=0.95)
        patches = [kit.box("Spot", (0.82, 0.3, 0.4), spots, parent=body, at=(0, 0.1, 0.2)),
                   kit.box("Spot", (0.5, 0.25, 0.3), spots, parent=body, at=(0.16, -0.05, -0.4)),
                   kit.box("Spot", (0.3, 0.2, 0.35), spots, parent=body, at=(-0.3, 0.12, -0.3)),
                   kit.box("Udder", (0.3, 0.12, 0.3), "pink", parent=body, at=(0, -0.33, -0.35))]
        body = kit.join("Body", [body] + patches)
        neck = kit.box("Neck", (0.36, 0.36, 0.4), "white", pos=(0, 0.2, 0.62), parent=body, at=(0, 0.02, 0.1))
        head = kit.box("Head", (0.48, 0.44, 0.46), "white", pos=(0, 0.12, 0.3), parent=neck, at=(0, 0.02, 0.1))
        muzzle = kit.box("Muzzle", (0.42, 0.22, 0.16), "pink", parent=head, at=(0, -0.1, 0.38))
        horns = [kit.cylinder("Horn", 0.04, 0.2, "cream", parent=head, at=(x, 0.32, 0.05), segments=5, top=0.015)
                 for x in (-0.18, 0.18)]
        ears = [kit.box("Ear", (0.18, 0.07, 0.1), spots, parent=head, at=(x, 0.15, 0.0)) for x in (-0.3, 0.3)]
        eyes = [kit.box("Eye", (0.05, 0.07, 0.02), "black", parent=head, at=(x, 0.08, 0.24)) for x in (-0.13, 0.13)]
        head = kit.join("Head", [head, muzzle] + horns + ears + eyes)
        tail = kit.box("Tail", (0.06, 0.5, 0.06), "white", pos=(0, 0.2, -0.7), parent=body, at=(0, -0.25, 0))
        tuft = kit.box("Tuft", (0.1, 0.12, 0.1), spots, parent=tail, at=(0, -0.52, 0))
        tail = kit.join("Tail", [tail, tuft])
        legs = {}
        for name, x, z in (("LegFL", -0.26, 0.5), ("LegFR", 0.26, 0.5), ("LegBL", -0.26, -0.5), ("LegBR", 0.26, -0.5)):
            leg = kit.box(name, (0.18, 0.5, 0.18), "white", pos=(x, 0.56, z), at=(0, -0.25, 0))
            hoof = kit.box("Hoof", (0.19, 0.08, 0.2), "charcoal", parent=leg, at=(0, -0.52, 0))
            legs[name] = kit.join(name, [leg, hoof])

        def stand(t):
            return {tail: {"rot": (10, 0, 18 * kit.wave(t, 2))}, head: {"rot": (0, 12 * kit.wave(t, shift=0.25), 0)},
                    neck: {"rot": (2 * kit.wave(t), 0, 0)}, body: {"move": (0, 0.01 * kit.wave(t), 0)}}

        def walk(t):
            swing = 22 * kit.wave(t)
            return {legs["LegFL"]: {"rot": (swing, 0, 0)}, legs["LegBR"]: {"rot": (swing, 0, 0)},
                    legs["LegFR"]: {"rot": (-swing, 0, 0)}, legs["LegBL"]: {"rot": (-swing, 0, 0)},
                    body: {"move": (0, 0.03 * abs(kit.wave(t)), 0), "rot": (0, 0, 2 * kit.wave(t))},
                    neck: {"rot": (6 * kit.wave(t, 2), 0, 0)}, tail: {"rot": (15, 0, 10 * kit.wave(t))}}

        def graze(t):
            chew = kit.wave(t, 4)
            return {neck: {"rot": (48, 0, 0)}, head: {"rot": (10 + 4 * chew, 6 * kit.wave(t), 0)},
                    tail: {"rot": (8, 0, 14 * kit.wave(t, 2))}, body: {"rot": (2, 0, 0)}}
        kit.clip("CowStand", 2.0, stand)
        kit.clip("CowWalk", 0.8, walk)
        kit.clip("CowGraze", 2.0, graze)
    return make


MODELS = [("Cow", cow("black")), ("CowBrown", cow("coconut"))]

if __name__ == "__main__":
    kit.build(MODELS)
