// Turns a scene document into a scene tree, expanding every prefab instance in place.
#include "engine/scene/PrefabExpander.h"

#include <algorithm>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/ValueParse.h"

namespace engine {

namespace {
// Walks a parsed scene and fills tree_ with a node per object, following prefab files as it meets
// them. ExpandObject adds a node and FillObject fills it; for an instance, the prefab's root
// object is first read into the same node, then the instance's own properties, overrides,
// components and children go on top. That order lets the outer text win. Problems are reported
// with the file and node they belong to and the walk goes on, so one run can gather many. Load
// keeps the result for each prefab name, and expanding_ holds the chain of prefabs now being
// expanded.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "active",     "position",
                                            "rotation", "scale", "components", "children",
                                            "prefab",   "set"};
constexpr std::string_view kPropertyKeys[] = {"name",     "tag",      "active",
                                              "position", "rotation", "scale"};

template <std::size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

template <std::size_t N>
std::string Listing(const std::string_view (&keys)[N]) {
    std::string out;
    for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s.substr(0, 80)) + "\""; }
}  // namespace

void PrefabExpander::Report(TextContext context, int node, std::string subject, std::string what) {
    problems_.Add({context, node, std::move(subject)}, std::move(what));
}

void PrefabExpander::ExpandScene(const JsonValue& document) {
    // File 0 stands for the scene document itself, and -1 says that no prefab instance is
    // involved.
    const TextContext scene{0, -1};
    if (!document.isObject()) {
        Report(scene, -1, "",
               "expected a scene: an object {\"objects\": [...]}, got " + document.Describe());
        return;
    }
    for (const JsonValue::Member& m : document.members())
        if (m.key != "objects")
            Report(scene, -1, "",
                   "unknown key " + Quoted(m.key) + " (a scene has only \"objects\")");
    const JsonValue* objects = document.Find("objects");
    if (!objects || !objects->isArray()) {
        Report(scene, -1, "objects",
               "expected an array of objects, got " + (objects ? objects->Describe() : "nothing"));
        return;
    }
    for (std::size_t i = 0; i < objects->items().size(); ++i)
        ExpandObject(objects->items()[i], scene, -1, 0, "objects[" + std::to_string(i) + "]");
}

// Returns the new node's index, or -1 when the object was refused. Problems found before the node
// exists are reported on the parent, with where naming the object's place in it.
int PrefabExpander::ExpandObject(const JsonValue& object, TextContext context, int parent,
                                 int depth, const std::string& where) {
    if (depth > kMaxDepth) {
        Report(context, parent, where,
               "objects nest deeper than " + std::to_string(kMaxDepth) +
                   " levels (prefab levels included)");
        return -1;
    }
    if (tree_.nodes.size() >= kMaxObjects) {
        // Reported once: after the limit is hit, further objects are dropped silently.
        if (!tooMany_)
            Report(context, parent, where,
                   "the scene has more than " + std::to_string(kMaxObjects) + " objects");
        tooMany_ = true;
        return -1;
    }
    if (!object.isObject()) {
        Report(context, parent, where, "expected an object, got " + object.Describe());
        return -1;
    }
    int node = tree_.AddNode(parent);
    // A placeholder such as "<objects[2]>", so that an object without a valid name can still be
    // told apart in messages.
    tree_.nodes[static_cast<std::size_t>(node)].name =
        "<" + where + ">";  // until the object names itself
    FillObject(node, object, context, depth);
    return node;
}

// Reads one object's text into an existing node. For an instance it runs again, through
// ExpandPrefab, for each prefab level beneath, the innermost finishing first, so values read later
// replace those of the prefab.
void PrefabExpander::FillObject(int node, const JsonValue& object, TextContext context, int depth) {
    if (!object.isObject()) {
        Report(context, node, "", "expected an object, got " + object.Describe());
        return;
    }
    const JsonValue* prefab = object.Find("prefab");
    const bool expanded = prefab && ExpandPrefab(node, *prefab, context, depth);
    CheckKeys(node, object, context);
    ReadProperties(node, object, context, false);
    // An instance may go without a name, since it takes the one its prefab's root gives.
    if (!prefab && !object.Find("name")) Report(context, node, "", "an object needs a \"name\"");
    // Applied before this object's own components and children are read, so an override's path
    // sees just what the prefab brought in.
    if (const JsonValue* set = object.Find("set")) {
        // Overrides of a prefab that could not be expanded would only repeat its problem.
        if (expanded) ApplyOverrides(node, *set, context, prefab->string());
        else if (!prefab) Report(context, node, "set", "only a prefab instance has overrides");
    }
    if (const JsonValue* components = object.Find("components"))
        ReadComponents(node, *components, context);
    if (const JsonValue* children = object.Find("children")) {
        if (!children->isArray()) {
            Report(context, node, "children",
                   "expected an array of objects, got " + children->Describe());
            return;
        }
        for (std::size_t i = 0; i < children->items().size(); ++i)
            ExpandObject(children->items()[i], context, node, depth + 1,
                         "children[" + std::to_string(i) + "]");
    }
}

// Returns true only if the prefab's text was read into the node. On false a problem has already
// been recorded, and the caller skips the overrides.
bool PrefabExpander::ExpandPrefab(int node, const JsonValue& nameValue, TextContext context,
                                  int depth) {
    if (!nameValue.isString() || !IsPlainAssetName(nameValue.string())) {
        Report(context, node, "prefab",
               "expected the name of a prefab, got " + nameValue.Describe());
        return false;
    }
    const std::string& name = nameValue.string();
    // Searches the chain of prefabs being expanded: with A, B and C open, a use of B gives "B -> C
    // -> B". Using one prefab twice side by side is fine, as its name is popped after each
    // expansion.
    auto cycle = std::find(expanding_.begin(), expanding_.end(), name);
    if (cycle != expanding_.end()) {
        std::string chain;
        for (auto it = cycle; it != expanding_.end(); ++it) chain += *it + " -> ";
        Report(context, node, "prefab",
               "the prefab " + Quoted(name) + " uses itself: " + chain + name);
        return false;
    }
    // A prefab level uses up depth as a child level does, which bounds the recursion through
    // FillObject even where no prefab repeats.
    if (depth + 1 > kMaxDepth) {
        Report(context, node, "prefab",
               "prefabs nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    const Prefab& prefab = Load(name);
    // Load gives -1 only for a file that does not exist. That is reported here, at each instance
    // that asks for it, unlike a file that cannot be read or parsed.
    if (prefab.file < 0) {
        Report(context, node, "prefab",
               "no prefab named " + Quoted(name) + " (no file " +
                   assets_.Describe("prefabs/" + name + ".json") + ")");
        return false;
    }
    if (!prefab.root) return false;  // its syntax problems are reported once, with the file
    expanding_.push_back(name);
    // The prefab's text is read under its own file, with this node as the instance, so that
    // problems point into the prefab and not at the text that uses it.
    FillObject(node, *prefab.root, TextContext{prefab.file, node}, depth + 1);
    expanding_.pop_back();
    return true;
}

// Reads and parses a prefab at first use and keeps the outcome, failures included, so a broken
// file's problems are reported once however many instances there are. file is -1 for a missing
// file; root is set only when the text parsed.
const PrefabExpander::Prefab& PrefabExpander::Load(const std::string& name) {
    auto found = prefabs_.find(name);
    if (found != prefabs_.end()) return found->second;
    Prefab& prefab = prefabs_[name];
    const std::string relative = "prefabs/" + name + ".json";
    std::string why;
    std::optional<std::string> text = assets_.ReadText(relative, why);
    if (!text && !assets_.Exists(relative)) {
        prefab.file = -1;
        return prefab;
    }
    prefab.file = static_cast<int>(tree_.files.size());
    tree_.files.push_back(assets_.Describe(relative));
    const TextContext file{prefab.file, -1};
    if (!text) {
        Report(file, -1, "", why);
        return prefab;
    }
    std::vector<std::string> syntax;
    std::optional<JsonValue> document = JsonValue::Parse(*text, syntax);
    for (std::string& s : syntax) Report(file, -1, "", std::move(s));
    // tree_ holds the document because components are given pointers to values inside it. Its
    // address must stay the same while later prefabs are added.
    if (document) prefab.root = &tree_.documents.emplace_back(std::move(*document));
    return prefab;
}

void PrefabExpander::CheckKeys(int node, const JsonValue& object, TextContext context) {
    for (const JsonValue::Member& m : object.members())
        if (!OneOf(m.key, kObjectKeys))
            Report(context, node, "",
                   "unknown key " + Quoted(m.key) + " (an object's keys: " + Listing(kObjectKeys) +
                       ")");
}

// Reads the simple properties into the node. With overriding true an unknown key is a problem
// here; with false it is passed over, because CheckKeys has reported it. A bad value leaves the
// node's current one in place.
void PrefabExpander::ReadProperties(int node, const JsonValue& object, TextContext context,
                                    bool overriding) {
    auto at = [&]() -> TreeNode& { return tree_.nodes[static_cast<std::size_t>(node)]; };
    std::string why;
    for (const JsonValue::Member& m : object.members()) {
        const JsonValue& v = m.value;
        bool ok = true;
        if (m.key == "name" || m.key == "tag") {
            ok = v.isString() && !v.string().empty();
            if (!ok) why = "expected a non-empty string, got " + v.Describe();
            else if (m.key == "name" && v.string().find_first_of("/#") != std::string::npos) {
                // '/' separates the steps of an object path and '#' starts the component type, so
                // a name holding either could not be addressed.
                ok = false;
                why = "a name may not hold '/' or '#': " + v.Describe();
            } else (m.key == "name" ? at().name : at().tag) = v.string();
        } else if (m.key == "active") {
            std::optional<bool> b = value_parse::Bool(v, why);
            if ((ok = b.has_value())) at().active = *b;
        } else if (m.key == "position" || m.key == "scale") {
            glm::vec3 p;
            if ((ok = value_parse::Floats(v, &p.x, 3, why)))
                (m.key == "position" ? at().position : at().scale) = p;
        } else if (m.key == "rotation") {
            std::optional<glm::quat> q = value_parse::Rotation(v, why);
            if ((ok = q.has_value())) at().rotation = *q;
        } else if (overriding) {
            ok = false;
            why = "unknown key " + Quoted(m.key) +
                  " (an object override sets: " + Listing(kPropertyKeys) + ")";
        }
        // For an unknown override key the subject stays empty, since the message already names the
        // key.
        if (!ok)
            Report(context, node, overriding && !OneOf(m.key, kPropertyKeys) ? "" : m.key, why);
    }
}

void PrefabExpander::ReadComponents(int node, const JsonValue& list, TextContext context) {
    if (!list.isArray()) {
        Report(context, node, "components",
               "expected an array of components, got " + list.Describe());
        return;
    }
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        const JsonValue& item = list.items()[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        const JsonValue* type = item.isObject() ? item.Find("type") : nullptr;
        if (!type || !type->isString()) {
            Report(context, node, where,
                   item.isObject() ? "a component needs a \"type\": the name of its class"
                                   : "expected a component object, got " + item.Describe());
            continue;
        }
        ComponentSource component;
        component.className = type->string();
        component.type = ClassRegistry::Find(component.className);
        if (!component.type)
            Report(context, node, where, "no component class named " + Quoted(component.className));
        else if (!component.type->create) {
            Report(context, node, where,
                   component.className + " is abstract: it cannot be added to an object");
            component.type = nullptr;
        }
        for (const JsonValue::Member& m : item.members())
            if (m.key != "type") component.Set({m.key, &m.value, context});
        // A component of an unknown or abstract class is still added, with a null type, so an
        // override aimed at it finds it and does not report a second problem.
        tree_.nodes[static_cast<std::size_t>(node)].components.push_back(std::move(component));
    }
}

void PrefabExpander::ApplyOverrides(int instance, const JsonValue& set, TextContext context,
                                    const std::string& prefab) {
    if (!set.isObject()) {
        Report(context, instance, "set", "expected an object of overrides, got " + set.Describe());
        return;
    }
    for (const JsonValue::Member& entry : set.members()) Override(instance, entry, context, prefab);
}

// Splits the key into an object path and a component type. "Panel/Button#Image" aims at the Image
// component of that child, "#Image" at one on the instance itself, and "Panel" at the child
// object, unless the instance has a component of that class.
void PrefabExpander::Override(int instance, const JsonValue::Member& entry, TextContext context,
                              const std::string& prefab) {
    const std::string subject = "set " + Quoted(entry.key);
    if (!entry.value.isObject()) {
        Report(context, instance, subject,
               "expected an object of overrides, got " + entry.value.Describe());
        return;
    }
    std::string_view path = entry.key, type;
    if (std::size_t hash = path.find('#'); hash != std::string_view::npos) {
        type = path.substr(hash + 1);
        path = path.substr(0, hash);
        if (type.empty()) {
            Report(context, instance, subject, "no component type after '#'");
            return;
        }
    } else {
        // A bare class name means a component of the root, when the root has one.
        for (const ComponentSource& c : tree_.nodes[static_cast<std::size_t>(instance)].components)
            if (c.className == path) type = path;
        if (!type.empty()) path = {};
    }
    std::string why;
    int target = path.empty() ? instance : tree_.FindBelow(instance, path, why);
    if (target < 0) {
        Report(context, instance, subject,
               "the prefab " + Quoted(prefab) + " has no object " + Quoted(path) + ": " + why);
        return;
    }
    if (type.empty()) {
        ReadProperties(target, entry.value, context, true);
        return;
    }
    // The first component of the class takes the values; later ones of the same class stay as they
    // are.
    for (ComponentSource& c : tree_.nodes[static_cast<std::size_t>(target)].components)
        if (c.className == type) {
            for (const JsonValue::Member& m : entry.value.members())
                c.Set({m.key, &m.value, context});
            return;
        }
    Report(context, instance, subject,
           tree_.PathOf(target) + " has no " + std::string(type) + " component");
}

}  // namespace engine
