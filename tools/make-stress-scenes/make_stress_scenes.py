#!/usr/bin/env python3
"""Writes the stress islands into assets/scenes/tests/: shops built from the shipped prefabs, too
large to write by hand, each loading the task board, the navigation or the workers far beyond a
real level.

  StressCrowd    200 customer points in a 20 x 10 grid, 5 stations, 10 workers
  StressWorkers  50 workers, 50 customer points, 5 stations (20 pick-up slots)
  StressBigOrder one customer point, one station, 4 workers (the measuring program gives the
                 customer a 10,000-unit order)
  StressBoard    10 customer points, 2 stations, 8 workers (the measuring program gives one
                 customer 100,000 units, so the board holds 100,000 tasks)

Every station is authored unlocked and every slot's key follows "Stress_S<station>_Slot<n>", so a
save holding 1 under "Stress_S<station>" and 2 under each slot key opens the whole island.

Run from anywhere:  python3 tools/make-stress-scenes/make_stress_scenes.py [--out DIR]
"""
import argparse
import json
import os

# The board sends every unit to the first ready station of its product, so a second station of the
# same product would stand idle: the stress islands have at most one station per product.
PRODUCTS = [("Coconut", 5, 2.0), ("Fish", 8, 3.0), ("Milk", 12, 3.0), ("Sashimi", 20, 4.0), ("Icecream", 30, 4.0)]


def station_key(index):
    return "Stress_S%d" % index


def camera(size):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 40, -30], "rotation": [50, 0, 0],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": size}]}


def ground(centre_z, width, depth):
    return {"name": "Island", "position": [0, 0, centre_z],
            "components": [{"type": "Shape", "shape": "Plane", "size": [width, 1, depth], "colour": "#f4e1b5"},
                           {"type": "NavArea", "size": [width - 2, depth - 2]}]}


def templates():
    return {"name": "Templates", "active": False, "children": [
        {"name": "CustomerA", "prefab": "CustomerOnFoot"},
        {"name": "CustomerB", "prefab": "CustomerOnFoot",
         "set": {"Look#Model": {"model": "CustomerB"}}},
        {"name": "Coconut", "prefab": "ProductCoconut"},
        {"name": "Fish", "prefab": "ProductFish"},
        {"name": "Milk", "prefab": "ProductMilk"},
        {"name": "Sashimi", "prefab": "ProductSashimi"},
        {"name": "Icecream", "prefab": "ProductIcecream"},
        {"name": "EmojiHappy", "prefab": "EmojiHappy"},
        {"name": "EmojiUnhappy", "prefab": "EmojiUnhappy"}]}


def point(index, x, z):
    return {"name": "Point%d" % index, "prefab": "CustomerPoint", "position": [x, 0, z],
            "set": {"CustomerPoint": {"customerManager": "/Shop", "isUnlocked": True}}}


def shop(points, stations):
    return {"name": "Shop",
            "components": [{"type": "CustomerManager",
                            "avaliableCustomers": ["/Templates/CustomerA", "/Templates/CustomerB"],
                            "customerPoints": ["/Shop/Point%d" % i for i in range(len(points))],
                            "productionPoints": ["/Station%d" % i for i in range(stations)],
                            "customerMovingSpeed": 3, "appearDistance": 7, "isSingleOrder": False,
                            "goodEmojis": ["/Templates/EmojiHappy"], "badEmojis": ["/Templates/EmojiUnhappy"]}],
            "children": points}


def station(index, x, z):
    product, price, seconds = PRODUCTS[index]
    sets = {"ProductionPoint": {"customerManager": "/Shop", "productType": product,
                                "productObj": "/Templates/" + product, "productPrice": price,
                                "getProductTime": seconds, "keystring": station_key(index), "isUnlocked": True},
            "Sign#WorldText": {"text": product}}
    for slot in range(1, 5):
        sets["Slot%d#GetProductPoint" % slot] = {"keystring": "%s_Slot%d" % (station_key(index), slot)}
    if product != "Coconut":  # the prefab's own look is the coconut stand
        sets["Table/Stand#Model"] = {"model": "Station" + product}
        for slot in range(1, 5):
            sets["Slot%d/Equipment/Gear#Model" % slot] = {"model": "Equip" + product}
    return {"name": "Station%d" % index, "prefab": "Station", "tag": "ProductionPoint", "position": [x, 0, z],
            "set": sets}


def worker(index, x, z):
    return {"name": "Worker%d" % index, "prefab": "Worker", "position": [x, 0, z],
            "set": {"PlayerControl": {"customerManager": "/Shop"}}}


def grid(count, columns, dx, dz, z0):
    """Positions of `count` items in rows of `columns`, centred on x = 0, rows going +z from z0."""
    out = []
    for i in range(count):
        row, col = divmod(i, columns)
        out.append((round((col - (columns - 1) / 2) * dx, 3), round(z0 + row * dz, 3)))
    return out


def station_row(count, z, spacing=7.0):
    return [station(i, round((i - (count - 1) / 2) * spacing, 3), z) for i in range(count)]


def island(name, point_places, stations, worker_places, ground_z, width, depth, camera_size):
    objects = [camera(camera_size), ground(ground_z, width, depth), templates(),
               shop([point(i, x, z) for i, (x, z) in enumerate(point_places)], len(stations))]
    objects += stations
    objects += [worker(i, x, z) for i, (x, z) in enumerate(worker_places)]
    return name, {"objects": objects}


def scenes():
    crowd = island("StressCrowd", grid(200, 20, 2.4, 5.0, 0.0), station_row(5, -8.0),
                   grid(10, 10, 2.0, 1.0, -3.0), 20.0, 84.0, 92.0, 48)
    workers = island("StressWorkers", grid(50, 10, 2.4, 5.0, 0.0), station_row(5, -8.0),
                     grid(50, 10, 1.2, 1.0, -5.0), 4.0, 60.0, 64.0, 32)
    big_order = island("StressBigOrder", [(0.0, 3.0)], station_row(1, -5.0), grid(4, 4, 2.0, 1.0, -1.0),
                       4.0, 42.0, 36.0, 14)
    # Wide enough that customers leaving the outer points (twice the appear distance aside) stay on the ground.
    board = island("StressBoard", grid(10, 10, 2.4, 5.0, 3.0), station_row(2, -5.0), grid(8, 8, 1.5, 1.0, -1.0),
                   4.0, 52.0, 36.0, 16)
    return [crowd, workers, big_order, board]


def write_scene(path, scene):
    # One object per line at the top level keeps the files diffable without making them huge.
    lines = ['{ "objects": [']
    objects = scene["objects"]
    for i, obj in enumerate(objects):
        lines.append("  " + json.dumps(obj, separators=(", ", ": ")) + ("," if i + 1 < len(objects) else ""))
    lines.append("] }")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "scenes", "tests"))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=default_out, help="folder for the scene files")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, scene in scenes():
        path = os.path.join(args.out, name + ".json")
        write_scene(path, scene)
        print("wrote", path)


if __name__ == "__main__":
    main()
