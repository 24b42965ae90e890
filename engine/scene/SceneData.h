// A scene read from its JSON file, prefabs expanded and every value checked, ready to build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Colour.h"

namespace engine {

class ClassInfo;
class Component;
class GameObject;
struct FieldInfo;

// A scene read from its JSON file, prefabs expanded and every value checked: what BuildScene
// creates, with no text left to interpret.
//
// The scene file (assets/scenes/<Name>.json):
//   { "objects": [ <object>, ... ] }
// An object:
//   { "name": "Shop",                      required, unless "prefab" gives it; no '/' or '#'
//     "tag": "Untagged", "active": true,
//     "position": [0, 0, 0], "scale": [1, 1, 1],
//     "rotation": [0, 90, 0],              Euler degrees (z, then x, then y), or {"x","y","z","w"}
//     "components": [ { "type": "CustomerManager", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ],
//     "prefab": "Station",                 an instance of assets/prefabs/Station.json
//     "set": { <override>, ... } }         prefab instances only
// A prefab file holds one object, the prefab's root. An instance's own name, tag, active,
// position, rotation and scale replace the root's; its "components" and "children" are added to
// the root's. Overrides in "set", by key (paths are below the instance root):
//   "ProductionPoint": {fields}            a component of the root, by class
//   "Slot1/Ring#GetProductPoint": {fields} a component of a descendant
//   "Slot2": {"active": false, ...}        a descendant's name, tag, active, position, rotation,
//   scale
// ("#Type" alone also names a component of the root.) Prefabs may use prefabs; a cycle is refused.
//
// Field values, by the field's reflected type: true/false; numbers (integers must be whole and in
// range; floats finite); strings; enums by value name ("Coconut"); vectors as arrays of 2, 3 or 4
// numbers; rotations as for objects; colours "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in [0, 1];
// lists as arrays; records as objects (keys left out keep their defaults); named assets by name
// ("coin" for sprites/coin.png); method bindings as {"target": <reference>, "method": "Name",
// "arg": <value>}. An "enabled" key sets a behaviour's enabled flag.
// References are strings: "/A/B" from the scene root; "A/B" from the root of the file it is
// written in (in a prefab file, the root of each instance; in a scene file, the scene root); "."
// is that root; "<path>#Type" names a component of that object and "#Type" one of the object
// holding the field; without "#Type" the field's own type picks the object or its first component
// of that type. null or "" is none.
//
// Objects are stored in scene order (each parent before its children, children in order).
struct SceneRef {
    int object = -1;     // position in SceneData::objects; -1: none
    int component = -1;  // position in that object's components; -1: the object itself
};

struct SceneAsset {
    std::string name;
    std::filesystem::path path;
};

// Resets a list to `length` default elements; writes to the elements follow.
struct ListLength {
    std::size_t length = 0;
};

using SceneValue =
    std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, glm::vec2, glm::vec3,
                 glm::vec4, glm::quat, Colour, SceneRef, SceneAsset, ListLength>;

// One step from a component down to a value: a reflected field (of the component or of the
// record reached so far), or, with no field, element `index` of the list reached so far.
struct FieldStep {
    const FieldInfo* field = nullptr;
    std::size_t index = 0;
};

struct FieldWrite {
    std::vector<FieldStep> path;  // starts with a field of the component
    SceneValue value;             // enums are written as their int value
};

struct ComponentData {
    const ClassInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldWrite> writes;  // in order: a list's length comes before its elements
};

struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    int parent = -1;  // an earlier object, or -1 for a root
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentData> components;
};

class SceneData {
public:
    std::vector<ObjectData> objects;

    // Writes one value into `component`; references resolve among `made`, the objects created for
    // `objects`, in the same order, each with its components added in order.
    static void Apply(const FieldWrite& write, Component& component,
                      const std::vector<GameObject*>& made);
};

}  // namespace engine
