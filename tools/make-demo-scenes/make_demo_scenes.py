#!/usr/bin/env python3
"""Writes the five advert demo scenes into assets/scenes/: each is the first island
(assets/scenes/GameScene.json) with the demo's own objects added, as the advert shows the real level.

  DemoQueue      price menu, a grid of twelve customers, the bar clip and the speed-floor strip
  DemoUnlock     an empty island brought to life key by key
  DemoUpgrade    two upgrade buttons, the power-up effect and the hand pointer
  DemoCoins      the hand pointer over the coin counter
  DemoExpansion  a queue at its own counter, the camera pan, a hired worker, piers and a ring of customers

Every per-object save key of the island ("GameScene_...") is renamed "<Demo>_...", so playing a
demo on the player's save never reads or writes the island's progress, and the demo scenes never
share a key with each other. The tutorials of the island's menus are switched off: they keep
their state under game-wide keys.

Run from anywhere:  python3 tools/make-demo-scenes/make_demo_scenes.py [--out DIR]
"""
import argparse
import copy
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ISLAND = os.path.join(ROOT, "assets", "scenes", "GameScene.json")
ISLAND_PREFIX = "GameScene_"

# The island's view, with the drag range kept close to it so a pointer drag cannot pan away.
CAMERA_Z = -15.57
CAMERA_DRAG = {"minZ": -16.5, "maxZ": -14.5}

DEMO_CUSTOMERS = [
    {"name": "DemoCustomerA", "prefab": "CustomerOnFoot",
     "components": [{"type": "RandomEmoji", "startWithBadEmo": True, "badMin": 2, "badMax": 6}]},
    {"name": "DemoCustomerB", "prefab": "CustomerOnFoot",
     "components": [{"type": "RandomEmoji", "startWithBadEmo": True, "badMin": 2, "badMax": 6}],
     "set": {"Look#Model": {"model": "CustomerE"}}},
    {"name": "DemoBubble", "prefab": "DemoOrderBubble"},
]


def rename_keys(node, prefix):
    if isinstance(node, dict):
        return {k: rename_keys(v, prefix) for k, v in node.items()}
    if isinstance(node, list):
        return [rename_keys(v, prefix) for v in node]
    if isinstance(node, str) and node.startswith(ISLAND_PREFIX):
        return prefix + node[len(ISLAND_PREFIX):]
    return node


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def find_path(objects, path):
    node = None
    for name in path.strip("/").split("/"):
        node = find(objects if node is None else node.get("children", []), name)
    return node


def component(obj, type_name):
    for c in obj.get("components", []):
        if c["type"] == type_name:
            return c
    raise KeyError(obj["name"] + "#" + type_name)


def set_fields(obj, key, fields):
    obj.setdefault("set", {}).setdefault(key, {}).update(fields)


def saved_state(demo):
    """The bought coconut stand with two slots and the fish market with one, as the demo opens."""
    keys = [("Coconut", 1), ("Coconut_Slot1", 2), ("Coconut_Slot2", 2), ("Fish", 1), ("Fish_Slot1", 2)]
    return {"name": "DemoSave", "components": [{"type": "CreativeSavedState",
                                                "keys": [{"key": demo + "_" + k, "value": v} for k, v in keys]}]}


def hand_canvas(*children):
    return {"name": "DemoCanvas",
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "referenceResolution": [1080, 1920], "sortOrder": 50}],
            "children": list(children) + [{"name": "Hand", "prefab": "DemoHand",
                                           "set": {"RectTransform": {"anchoredPosition": [200, -300]}}}]}


def add_demo_point(objects, position, rotation=None):
    """A counter of the demo's own, first in the board's list, where the demo crowd's first customer orders."""
    shop = find(objects, "Shop")
    board = component(shop, "CustomerManager")
    board["customerPoints"] = ["/Shop/DemoPoint"] + board["customerPoints"]
    point = {"name": "DemoPoint", "prefab": "CustomerPoint", "position": position,
             "set": {"CustomerPoint": {"customerManager": "/Shop"}}}
    if rotation:
        point["rotation"] = rotation
    shop["children"].insert(0, point)


def queue(objects):
    find(objects, "Templates")["children"].extend(copy.deepcopy(DEMO_CUSTOMERS))
    add_demo_point(objects, [-4.4, 0, 6.2])
    objects += [
        saved_state("DemoQueue"),
        {"name": "GridStart", "position": [-2.4, 0, 8.5]},
        # Walks 4 along x, then 3 along z over the strip, clear of the hire crate and the counters.
        {"name": "DemoWalker", "prefab": "DemoWalker", "position": [-7.2, 0, 0.5]},
        {"name": "SpeedFloor", "position": [-3.2, 0.03, 2.0], "rotation": [90, 0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "panel", "size": [1.2, 0], "colour": "#80ffdbcc"}]},
        {"name": "DemoCanvas",
         "components": [{"type": "RectTransform"},
                        {"type": "Canvas", "referenceResolution": [1080, 1920], "sortOrder": 50}],
         "children": [
             {"name": "PriceMenu", "active": False,
              "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                              "anchoredPosition": [0, -330], "sizeDelta": [620, 300]},
                             {"type": "Image", "sprite": "panel", "colour": "#1d3557ee"},
                             {"type": "UIPopUpEffect"}],
              "children": [
                  {"name": "Title", "components": [
                      {"type": "RectTransform", "anchorMin": [0, 0.6], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "Text", "text": "Coconut price", "fontSize": 52, "colour": "#ffffff"}]},
                  {"name": "Price", "components": [
                      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.6], "sizeDelta": [0, 0]},
                      {"type": "Text", "text": "5 > 99", "fontSize": 96, "colour": "#ffd166"}]}]},
             {"name": "Bar",
              "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                              "anchoredPosition": [0, 220], "sizeDelta": [800, 60]},
                             {"type": "Image", "sprite": "panel", "colour": "#00000066", "raycastTarget": False}],
              "children": [
                  {"name": "Fill", "scale": [0, 1, 1], "components": [
                      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                       "sizeDelta": [-12, -12]},
                      {"type": "Image", "sprite": "panel", "colour": "#06d6a0", "raycastTarget": False},
                      {"type": "ClipPlayer", "playAutomatically": False, "defaultClip": "Ani_BarFill",
                       "clips": [{"name": "Ani_BarFill", "tracks": [{"property": "LocalScale", "keys": [
                           {"time": 0, "value": [0, 1, 1]}, {"time": 1.5, "value": [1, 1, 1]}]}]}]}]}]}]},
        {"name": "Demo", "components": [{
            "type": "CreativeControl_V1_1", "PriceMenu": "/DemoCanvas/PriceMenu", "customerManager": "/Shop",
            "barAni": "/DemoCanvas/Bar/Fill#ClipPlayer",
            "customers": ["/Templates/DemoCustomerA", "/Templates/DemoCustomerB"], "startTransform": "/GridStart",
            "numOfCustomer": 12, "posGapX": 1.2, "posGapZ": 1.2, "_movingSpeed": 4,
            "orderBubble": "/Templates/DemoBubble", "playerAnimator": "/Worker1#Animator",
            "workerAnimator": "/DemoWalker#Animator", "SpeedFloorRender": "/SpeedFloor#SpriteRenderer"}]},
    ]


def unlock(objects):
    find_path(objects, "/Shop/Point1")["active"] = False
    find(objects, "Worker1")["active"] = False
    set_fields(find(objects, "CoconutStation"), "ProductionPoint", {"isFirstProduct": False})
    objects.append({"name": "Demo", "components": [{
        "type": "CreativeControl_V1_2", "PP": "/CoconutStation", "pUgrade": "/CoconutStation/UpgradeMenu",
        "gpp_1": "/CoconutStation/Slot1", "gpp_2": "/CoconutStation/Slot2", "gpp_3": "/CoconutStation/Slot3",
        "gpp_4": "/CoconutStation/Slot4", "customerManager": "/Shop", "firstCustomerPoint": "/Shop/Point1",
        "worker1": "/Worker1", "worker2": "/Worker2"}]})


def upgrade_button(name, x, title, price):
    events = {hook: [{"target": "/Demo#CreativeControl_V1_3", "method": method, "arg": "/DemoCanvas/" + name}]
              for hook, method in [("onPointerEnter", "PointerEnter"), ("onPointerExit", "PointerExit"),
                                   ("onClick", "PointerClick")]}
    return {"name": name, "prefab": "DemoUpgradeButton",
            "set": {"RectTransform": {"anchoredPosition": [x, 260]}, "Title#Text": {"text": title},
                    "Price#Text": {"text": price}},
            "components": [dict({"type": "UiEvents"}, **events)]}


def upgrade(objects):
    find(objects, "Templates")["children"].append({"name": "PowerUp", "prefab": "DemoPowerUp"})
    objects += [
        saved_state("DemoUpgrade"),
        hand_canvas(upgrade_button("SpeedButton", -220, "Speed x2", "500"),
                    upgrade_button("WorkerButton", 220, "Hire", "800")),
        {"name": "Demo", "components": [{
            "type": "CreativeControl_V1_3", "customerManager": "/Shop",
            "firstButtonImage": "/DemoCanvas/SpeedButton#Image", "secondButtonImage": "/DemoCanvas/WorkerButton#Image",
            "firstSprite": "btn_grey_top", "secondSprite": "btn_grey_top",
            "firstSprite_ready": "btn_green_top", "secondSprite_ready": "btn_green_top",
            "firstPrice": "/DemoCanvas/SpeedButton/Price#Text", "secondPrice": "/DemoCanvas/WorkerButton/Price#Text",
            "playerAnimator": "/Worker1#Animator", "playerAgent": "/Worker1#NavAgent", "allCustomers": [],
            "parentCanvas": "/DemoCanvas#Canvas", "creativeHand": "/DemoCanvas/Hand",
            "powerUpEffect": "/Templates/PowerUp#ParticleEffect", "worker": "/Worker2"}]},
    ]


def coins(objects):
    objects += [
        saved_state("DemoCoins"),
        hand_canvas(),
        {"name": "Demo", "components": [{"type": "CreativeControl_V1_4", "parentCanvas": "/DemoCanvas#Canvas",
                                         "creativeHand": "/DemoCanvas/Hand"}]},
    ]


def expansion(objects):
    camera = find(objects, "Main Camera")
    camera["components"] = [c for c in camera["components"] if c["type"] != "CameraControl"]
    find(objects, "Templates")["children"].extend(copy.deepcopy(DEMO_CUSTOMERS))
    # Faces +x, so its customers stand at the head of the queue below, which keeps left of the
    # menu buttons and runs up just west of the pasture.
    add_demo_point(objects, [2.7, 0, 8], rotation=[0, 90, 0])
    # Behind the island's back beach, where the camera pans to.
    piers_z = -20
    objects += [
        saved_state("DemoExpansion"),
        {"name": "QueueStart", "position": [4.2, 0, 8]},
        {"name": "NewWorker", "prefab": "Worker", "position": [-2.6, 0, -1.0], "active": False,
         "set": {"PlayerControl": {"customerManager": "/Shop"}, "Look#Model": {"model": "WorkerGreen"}}},
        {"name": "NewWorkerLock", "prefab": "DemoLockMarker", "position": [-2.6, 0, -1.0]},
        {"name": "Piers", "children": [
            {"name": "PierWest", "prefab": "DemoPier", "position": [-12, 0.05, piers_z], "active": False},
            {"name": "PierMiddle", "prefab": "DemoPier", "position": [0, 0.05, piers_z], "active": False},
            {"name": "PierEast", "prefab": "DemoPier", "position": [12, 0.05, piers_z], "active": False}]},
        {"name": "PiersLock", "prefab": "DemoLockMarker", "position": [0, 0, -14.9]},
        hand_canvas(),
        {"name": "Demo", "components": [{
            "type": "CreativeControl_V1_5", "parentCanvas": "/DemoCanvas#Canvas", "creativeHand": "/DemoCanvas/Hand",
            "newWorker": "/NewWorker", "workerUnlockObj": "/NewWorkerLock",
            "Piers": ["/Piers/PierWest", "/Piers/PierMiddle", "/Piers/PierEast"], "PiersUnlockObj": "/PiersLock",
            "customerManager": "/Shop", "customers": ["/Templates/DemoCustomerA", "/Templates/DemoCustomerB"],
            "startTransform": "/QueueStart", "numOfCustomer": 6, "posGapZ": 1.2, "_movingSpeed": 4,
            "orderBubble": "/Templates/DemoBubble", "playerAnimator": "/Worker1#Animator",
            "workerAnimator": "/NewWorker#Animator", "zoomOutFieldOfView": 20, "zoomSpeed": 2, "spawnRadius": 10,
            "numberOfBoats": 30}]},
    ]


DEMOS = {"DemoQueue": queue, "DemoUnlock": unlock, "DemoUpgrade": upgrade, "DemoCoins": coins,
         "DemoExpansion": expansion}


def common(objects, name):
    camera = find(objects, "Main Camera")
    camera["position"][2] = CAMERA_Z
    for c in camera["components"]:
        if c["type"] == "CameraControl":
            c.update(CAMERA_DRAG)
    canvas = find_path(objects, "/GameManager/Canvas")
    set_fields(find(canvas["children"], "IslandUpgrades"), "MainUpgradePanel", {"withFirstTutorial": False})
    set_fields(find(canvas["children"], "NextIsland"), "NextLevelPanel", {"withFirstTutorial": False})
    # The advert shows the island without the debug buttons.
    find(objects, "DebugPanel")["active"] = False


def build(island, name):
    objects = rename_keys(copy.deepcopy(island), name + "_")["objects"]
    common(objects, name)
    DEMOS[name](objects)
    return {"objects": objects}


def dump(scene):
    text = json.dumps(scene, indent=1)
    # Short arrays of numbers on one line, as the hand-written scenes have them.
    return re.sub(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]",
                  lambda m: "[" + ", ".join(s.strip() for s in m.group(1).split(",")) + "]", text) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "scenes"))
    args = parser.parse_args()
    with open(ISLAND) as f:
        island = json.load(f)
    for name in DEMOS:
        with open(os.path.join(args.out, name + ".json"), "w") as f:
            f.write(dump(build(island, name)))


if __name__ == "__main__":
    main()
