// Turns scene data's reference strings into checked references against the expanded scene.
#include "engine/scene/ReferenceResolver.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

namespace {
// Resolves reference text in two stages. FindNamed splits the text into a path and an optional
// class name and walks the path to a tree node. Resolve or ResolveMethod then picks a component of
// that node and passes it through Make, which swaps the tree node for the object's position in
// scene order. Failures come back as nullopt with the reason in `why`, and an empty `why` marks a
// problem that is already reported. Answers about which classes fit a reference type rest on
// sample components kept in `samples_` for the resolver's lifetime.
bool TakesObject(const TypeDesc& refType) { return &refType == &TypeOf<Ref<GameObject>>(); }

// Shortens a reference type's name for messages: "reference to Health" becomes "Health". A name
// without the prefix is returned whole.
std::string TargetName(const TypeDesc& refType) {
    constexpr std::string_view prefix = "reference to ";
    std::string_view name = refType.name;
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
    return std::string(name);
}

// Cuts at 80 chars, so a very long string in the scene data can't flood a message.
std::string Quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 80)) + "\""; }
}  // namespace

// Keeps references to both arguments, so the tree and the index must outlive the resolver, and the
// index must be filled before the first lookup.
ReferenceResolver::ReferenceResolver(const SceneTree& tree, const std::vector<int>& objectIndex)
    : tree_(tree), objectIndex_(objectIndex) {}

// Defined here because the header only forward-declares Component, and destroying the `unique_ptr`
// samples needs the complete type.
ReferenceResolver::~ReferenceResolver() = default;

// `node` must be a valid tree index. If node 7 comes fourth in scene order, the result holds
// object 3, while `component` passes through unchanged.
SceneRef ReferenceResolver::Make(int node, int component) const {
    return SceneRef{objectIndex_[static_cast<std::size_t>(node)], component};
}

// The returned `type` is a view into `text`, so a Named must not outlive the string it was parsed
// from.
std::optional<ReferenceResolver::Named> ReferenceResolver::FindNamed(std::string_view text,
                                                                     TextContext context,
                                                                     int holder,
                                                                     std::string& why) const {
    Named named;
    std::string_view path = text;
    // Splits at the first '#': "Slot1/Ring#Mover" gives the path "Slot1/Ring" and the type
    // "Mover".
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        named.hasType = true;
        named.type = text.substr(hash + 1);
        path = text.substr(0, hash);
        if (named.type.empty()) {
            why = Quoted(text) + " ends in '#' with no component type after it";
            return std::nullopt;
        }
    }
    // "#Type" leaves no path and so means the holder itself. Wholly empty text also lands here
    // when it comes from ResolveMethod, whereas Resolve returns before calling.
    if (path.empty()) {
        named.node = holder;
        return named;
    }
    // Paths are relative to the root of the file they were written in. A negative root stands for
    // the scene root, which has no node, so "." is refused there while "A/B" still works.
    int from = context.root;
    if (path.front() == '/') {
        from = -1;
        path.remove_prefix(1);
    } else if (path == ".") {
        if (context.root < 0) {
            why = "\".\" names the scene root, which is not an object";
            return std::nullopt;
        }
        named.node = context.root;
        return named;
    } else if (path.substr(0, 2) == "./") {
        path.remove_prefix(2);
    }
    std::string step;
    // "/" and "./" have nothing left once their prefix is removed, so they get the "path is empty"
    // message. Otherwise `step` supplies the explanation for the failed walk.
    named.node = path.empty() ? -1 : tree_.FindBelow(from, path, step);
    if (named.node < 0) {
        why = Quoted(text) + " names no object: " + (path.empty() ? "the path is empty" : step);
        return std::nullopt;
    }
    return named;
}

// Returns the position of the first component whose class name matches, or -1. For an unknown
// class `why` is left untouched, so the caller fails without a second message about the same
// mistake.
int ReferenceResolver::ComponentNamed(int node, std::string_view type, std::string& why) const {
    const auto& components = tree_.nodes[static_cast<std::size_t>(node)].components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].className == type) {
            if (!components[i].type) return -1;  // an unknown class, reported where it is declared
            return static_cast<int>(i);
        }
    why = tree_.PathOf(node) + " has no " + std::string(type) + " component";
    return -1;
}

// Looks the class up by its ClassInfo address and creates the sample on first use. A class without
// `create` is stored with a null sample, so it fits nothing and isn't tried again.
bool ReferenceResolver::Fits(const TypeDesc& refType, const ClassInfo& type) {
    auto found = samples_.find(&type);
    if (found == samples_.end()) {
        std::unique_ptr<Component> sample = type.create ? type.create() : nullptr;
        found = samples_.emplace(&type, std::move(sample)).first;
    }
    return found->second && refType.refFits && refType.refFits(*found->second);
}

std::optional<SceneRef> ReferenceResolver::Resolve(const TypeDesc& refType, std::string_view text,
                                                   TextContext context, int holder,
                                                   std::string& why) {
    // Empty text succeeds with a SceneRef whose indices are both -1. That must stay distinct from
    // nullopt, which means failure.
    if (text.empty()) return SceneRef{};
    std::optional<Named> named = FindNamed(text, context, holder, why);
    if (!named) return std::nullopt;
    // Component -1 selects the object itself, so a "#Type" suffix contradicts an object field and
    // is an error, not something to ignore.
    if (TakesObject(refType)) {
        if (!named->hasType) return Make(named->node, -1);
        why = Quoted(text) + " names a component; the field holds an object (leave out \"#" +
              std::string(named->type) + "\")";
        return std::nullopt;
    }
    const auto& components = tree_.nodes[static_cast<std::size_t>(named->node)].components;
    if (named->hasType) {
        int index = ComponentNamed(named->node, named->type, why);
        if (index < 0) return std::nullopt;
        // The `type` pointer can be dereferenced here because ComponentNamed returns -1 for a
        // component with an unknown class.
        if (Fits(refType, *components[static_cast<std::size_t>(index)].type))
            return Make(named->node, index);
        why = Quoted(text) + " is a " + std::string(named->type) + ", not a " + TargetName(refType);
        return std::nullopt;
    }
    // With no class named, the first fitting component in list order wins, so reordering an
    // object's components can change what such a reference means.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].type && Fits(refType, *components[i].type))
            return Make(named->node, static_cast<int>(i));
    why = Quoted(text) + ": " + tree_.PathOf(named->node) + " has no " + TargetName(refType) +
          " component";
    return std::nullopt;
}

std::optional<ReferenceResolver::MethodTarget> ReferenceResolver::ResolveMethod(
    std::string_view text, std::string_view method, TextContext context, int holder,
    std::string& why) {
    std::optional<Named> named = FindNamed(text, context, holder, why);
    if (!named) return std::nullopt;
    const auto& components = tree_.nodes[static_cast<std::size_t>(named->node)].components;
    // Yields nothing when the component's class is unknown or lacks the method, which lets both
    // searches below share one test.
    auto target = [&](std::size_t i) -> std::optional<MethodTarget> {
        const ClassInfo* type = components[i].type;
        const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
        if (!m) return std::nullopt;
        return MethodTarget{Make(named->node, static_cast<int>(i)), type, m};
    };
    // A named class is binding: if its first component lacks the method, the others aren't
    // searched.
    if (named->hasType) {
        int index = ComponentNamed(named->node, named->type, why);
        if (index < 0) return std::nullopt;
        if (auto t = target(static_cast<std::size_t>(index))) return t;
        why = std::string(named->type) + " has no method \"" + std::string(method) + "\"";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto t = target(i)) return t;
    why = "no component of " + tree_.PathOf(named->node) + " has a method \"" +
          std::string(method) + "\"";
    return std::nullopt;
}

}  // namespace engine
