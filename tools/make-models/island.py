"""The ground of each shipped island: sand inside a rounded shore that slopes under the sea (the
water lies at y = -0.3, so the shoreline is where the slope crosses it), a lighter beach along the
harbour side, grass, paths and the market's plaza; plus the pasture of the cow shed.

The island models are authored in world coordinates: their objects sit at the origin of the scene.

  blender --background --factory-startup --python tools/make-models/island.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

SEA_FLOOR = -0.9


def ground(shore, centre, beach_from_z, beach_colour="cream"):
    """Sand over `shore`, its slope running out 2.4 m to below the water, the seabed beyond, and
    a lighter beach band on the side of the island past `beach_from_z` (towards +z)."""
    toe = kit.grow(shore, 2.4, centre)
    kit.slab("Sand", shore, 0.0, -0.75, "sand", bottom_outline=toe, side_colour="sand_wet")
    floor = kit.grow(toe, 14, centre)
    kit.slab("Seabed", toe, -0.75, SEA_FLOOR, "seabed", bottom_outline=floor, top=False)
    inner = kit.grow(shore, -2.2, centre)
    kit.ring("Beach", shore, inner, 0.008, beach_colour, keep=lambda x, z: z > beach_from_z)


def lawn(centre, rx, rz, seed):
    kit.slab("Lawn", kit.blob(rx, rz, points=32, wobble=0.05, seed=seed, centre=centre), 0.03, 0.0, "grass")
    kit.slab("LawnEdge", kit.blob(rx + 0.3, rz + 0.3, points=32, wobble=0.05, seed=seed, centre=centre),
             0.018, 0.0, "grass_dark")


def path(points, width, colour="path"):
    """A walk of flat stones laid along `points` [(x, z), ...]."""
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        steps = max(1, int(((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5 / 0.9))
        for i in range(steps + 1):
            t = i / steps
            x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
            kit.box("Stone", (width * (0.9 if i % 2 else 1.0), 0.03, 0.75), colour, pos=(x, 0.015, z),
                    rot=(0, 4 if i % 2 else -3, 0))


def island_game():
    shore = kit.rounded([
        (-6.0, 13.2), (-3.2, 14.0), (0.5, 13.5), (3.5, 14.1), (6.5, 13.0), (8.4, 10.8), (9.4, 7.5),
        (8.9, 3.5), (8.2, 0.5), (8.9, -3.0), (9.3, -7.5), (9.0, -12.5), (8.3, -15.8), (5.5, -16.6),
        (2.5, -16.1), (0.0, -16.7), (-3.5, -16.5), (-6.2, -16.0), (-8.0, -14.6), (-8.8, -11.5),
        (-8.4, -8.0), (-9.0, -4.0), (-9.6, 0.5), (-9.2, 5.0), (-8.6, 8.5), (-8.3, 11.5)])
    ground(shore, (0, -1.5), 9.5)
    lawn((0, -12.3), 8.0, 3.4, seed=2)
    path([(0, 5.0), (0, 1.0), (0, -3.0)], 2.2)
    path([(-3.0, 11.6), (-3.0, 9.6)], 1.4)
    path([(3.0, 11.6), (3.0, 9.6)], 1.4)
    kit.join_all("IslandGame")


def island_market():
    shore = kit.rounded([
        (-9.4, 11.2), (-6.0, 12.3), (-2.5, 11.9), (1.0, 12.5), (5.0, 11.9), (9.4, 11.5), (9.9, 8.0),
        (9.3, 4.0), (8.6, 1.0), (9.2, -3.0), (9.4, -7.5), (8.9, -12.0), (7.8, -16.0), (4.5, -17.3),
        (1.5, -16.9), (-1.5, -17.7), (-5.0, -17.1), (-7.8, -16.0), (-9.0, -12.5), (-8.6, -9.0),
        (-9.3, -5.0), (-9.8, -0.5), (-9.3, 4.0), (-9.8, 8.0)])
    ground(shore, (0, -2.75), 8.0)
    kit.slab("PlazaEdge", kit.rounded([(-8.8, -0.15), (8.8, -0.15), (8.8, 6.15), (-8.8, 6.15)], 1), 0.012, 0.0,
             "#c9b58a")
    kit.slab("Plaza", kit.rounded([(-8.5, 0.1), (8.5, 0.1), (8.5, 5.9), (-8.5, 5.9)], 1), 0.02, 0.0, "#e6d7b0")
    for i in range(12):
        for k in range(4):
            if (i + k) % 2:
                kit.box("Tile", (1.3, 0.01, 1.3), "#d8c59b", pos=(-7.7 + i * 1.4, 0.025, 0.9 + k * 1.4))
    path([(0, -0.3), (0, -3.6), (0, -7.0)], 2.6)
    lawn((0, -14.0), 8.2, 2.6, seed=5)
    kit.join_all("IslandMarket")


def paddock(width, depth):
    """Grass, posts and rails of a cow pasture `width` by `depth`, its middle at the origin."""
    def make():
        kit.slab("Grass", kit.rounded([(-width / 2, -depth / 2), (width / 2, -depth / 2), (width / 2, depth / 2),
                                        (-width / 2, depth / 2)], 1), 0.04, 0.0, "grass_dark")
        for i in range(10):
            kit.box("Tuft", (0.16, 0.1, 0.06), "leaf_light", pos=((i * 0.37) % width - width / 2 + 0.2, 0.07,
                                                                 (i * 0.83) % depth - depth / 2 + 0.2), rot=(0, i * 40, 0))
        xs = [-width / 2, 0, width / 2]
        zs = [-depth / 2, 0, depth / 2]
        for x in xs:
            for z in zs:
                if x == 0 and z == 0:
                    continue
                kit.box("Post", (0.16, 0.9, 0.16), "wood_dark", at=(x, 0.45, z), taper=0.8)
        for y in (0.4, 0.7):
            for z in (-depth / 2, depth / 2):
                kit.box("Rail", (width, 0.08, 0.07), "wood", at=(0, y, z))
            for x in (-width / 2, width / 2):
                kit.box("Rail", (0.07, 0.08, depth), "wood", at=(x, y, 0))
        kit.cylinder("Trough", 0.25, 0.2, "wood", at=(width / 2 - 0.45, 0.14, depth / 2 - 0.45), segments=8, top=0.3)
        kit.cylinder("Water", 0.24, 0.01, "sky", at=(width / 2 - 0.45, 0.24, depth / 2 - 0.45), segments=8)
        kit.join_all("Paddock")
    return make


MODELS = [
    ("IslandGame", island_game), ("IslandMarket", island_market),
    ("Paddock", paddock(3.0, 5.6)), ("PaddockLarge", paddock(8.0, 8.0)),
]

if __name__ == "__main__":
    kit.build(MODELS)
