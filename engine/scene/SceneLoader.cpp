// Reads a scene and its prefabs, checks everything, and builds it into a world.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/PrefabExpander.h"
#include "engine/scene/SceneCompiler.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneProblems.h"
#include "engine/scene/SceneTree.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Reads scenes and the build list from the asset folder and builds checked scenes into a world.
// ReadScene finds the file and passes its text to ReadSceneText, which parses, expands and
// compiles it. Reading catches standard exceptions and turns them into problem strings, and hands
// out a result only when there are no problems. BuildScene takes that finished data and creates
// the objects in one pass and writes their fields in a second.
std::string SceneFile(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

// Leaves `data` unset, so the caller sees one problem and no scene.
SceneReadResult Failed(std::string problem) {
    SceneReadResult result;
    result.problems.push_back(std::move(problem));
    return result;
}

// Ends the lifecycle batch even when creating a component throws, so the world is never left
// holding back its hooks.
class BatchScope {
public:
    explicit BatchScope(Lifecycle& lifecycle) : lifecycle_(lifecycle) { lifecycle_.BeginBatch(); }
    ~BatchScope() { lifecycle_.EndBatch(); }
    // A copy would call EndBatch a second time for a single BeginBatch.
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    Lifecycle& lifecycle_;
};

// Returns the problems and appends names to `scenes` in list order. Names are appended even when a
// problem was found, so the caller must discard them if anything is returned.
std::vector<std::string> CheckBuildList(const AssetLibrary& assets, const JsonValue& document,
                                        std::vector<std::string>& scenes) {
    const std::string file = assets.Describe("build.json");
    std::vector<std::string> problems;
    // Find is called only on an object, so a document that is, say, a bare array gets the same
    // "expected" message as a missing key.
    const JsonValue* list = document.isObject() ? document.Find("scenes") : nullptr;
    if (!list || !list->isArray()) {
        problems.push_back(
            file + ": expected {\"scenes\": [\"Bootstrap\", ...]}, the scenes in build order");
        return problems;
    }
    for (const JsonValue::Member& m : document.members())
        if (m.key != "scenes")
            problems.push_back(file + ": unknown key \"" + m.key +
                               "\" (a build list has only \"scenes\")");
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < list->items().size(); ++i) {
        const JsonValue& item = list->items()[i];
        const std::string where = file + ": scenes[" + std::to_string(i) + "]: ";
        // The name is checked before it goes into a file path. A bad entry is skipped, but the
        // loop goes on so that later entries are checked too.
        if (!item.isString() || !IsPlainAssetName(item.string())) {
            problems.push_back(where + "expected a scene name, got " + item.Describe());
            continue;
        }
        const std::string& name = item.string();
        // `insert` reports false for a repeat: ["A", "B", "A"] gives one message, at scenes[2]. A
        // repeat isn't looked up on disk again, so a missing file is reported once, at its first
        // mention.
        if (!seen.insert(name).second)
            problems.push_back(where + "\"" + name + "\" is listed twice");
        else if (!assets.Exists(SceneFile(name)))
            problems.push_back(where + "no scene named \"" + name + "\" (no file " +
                               assets.Describe(SceneFile(name)) + ")");
        scenes.push_back(name);
    }
    return problems;
}
}  // namespace

SceneReadResult ReadScene(const std::filesystem::path& assetDir, std::string_view sceneName) {
    try {
        AssetLibrary assets(assetDir);
        // The name must pass before SceneFile joins it into a path, so text that isn't a plain
        // asset name never reaches the file lookup.
        if (!IsPlainAssetName(sceneName))
            return Failed(assets.Describe("scenes") + ": \"" + std::string(sceneName) +
                          "\" is not a scene name");
        const std::string relative = SceneFile(sceneName);
        if (!assets.Exists(relative)) return Failed(assets.Describe(relative) + ": no such scene");
        std::string why;
        std::optional<std::string> text = assets.ReadText(relative, why);
        if (!text) return Failed(assets.Describe(relative) + ": " + why);
        // The described path is passed along as the file name to use in messages. ReadSceneText
        // opens its own AssetLibrary, so it also works for text that didn't come from a file.
        return ReadSceneText(assetDir, *text, assets.Describe(relative));
    } catch (const std::exception& e) {
        return Failed("the scene \"" + std::string(sceneName) +
                      "\" could not be read: " + e.what());
    }
}

SceneReadResult ReadSceneText(const std::filesystem::path& assetDir, std::string_view text,
                              std::string_view fileName) {
    try {
        AssetLibrary assets(assetDir);
        SceneTree tree;
        // The scene's own name is entered before expansion starts and so has index 0 in `files`.
        tree.files.emplace_back(fileName);
        SceneProblems problems;
        std::vector<std::string> syntax;
        std::optional<JsonValue> document = JsonValue::Parse(text, syntax);
        for (std::string& s : syntax) problems.Add({}, std::move(s));
        std::unique_ptr<SceneData> data;
        // Without a parsed document there is nothing to expand, and the result holds just the
        // syntax problems.
        if (document) {
            // The document is moved into the tree before expansion because the compiler still
            // reads JSON values after the expander, a temporary, is gone. The tree has to live
            // until Compile returns.
            PrefabExpander(assets, tree, problems)
                .ExpandScene(tree.documents.emplace_back(std::move(*document)));
            data = SceneCompiler(tree, assets, problems).Compile();
        }
        SceneReadResult result;
        // Rendering takes the tree, so it happens while the tree is still alive.
        result.problems = problems.Render(tree);
        // One problem is enough to withhold the data, so a caller must test `data` before
        // building.
        if (result.problems.empty()) result.data = std::move(data);
        return result;
    } catch (const std::exception& e) {
        return Failed(std::string(fileName) + ": the scene could not be read: " + e.what());
    }
}

// Expects data in scene order and catches nothing: if creating a component throws, objects made so
// far are not removed here.
void BuildScene(World& world, const SceneData& data) {
    // Declared first and so destroyed last: the batch ends after the second pass, once the fields
    // are written.
    BatchScope batch(world.lifecycle());
    const bool developerTools = world.settings().developerTools;
    std::vector<GameObject*> made;
    made.reserve(data.objects.size());
    for (const ObjectData& o : data.objects) {
        // `made` holds just the objects created so far, so a parent's index must be lower than its
        // child's. Scene order guarantees this.
        Transform* parent =
            o.parent >= 0 ? &made[static_cast<std::size_t>(o.parent)]->transform() : nullptr;
        GameObject& object = world.CreateObject(o.name, parent);
        made.push_back(&object);
        object.SetTag(o.tag);
        // An inactive object with the developer tool tag is still activated when the world's
        // settings turn developer tools on.
        object.SetActive(o.active || (developerTools && o.tag == kDeveloperToolTag));
        object.transform().SetLocalPosition(o.position);
        object.transform().SetLocalRotation(o.rotation);
        object.transform().SetLocalScale(o.scale);
        for (const ComponentData& c : o.components) {
            Component& added = object.AddComponent(*c.type);
            // An absent `enabled` leaves the behaviour as its class constructed it. The
            // `isBehaviour` test is what makes the cast valid.
            if (c.enabled && c.type->isBehaviour)
                static_cast<Behaviour&>(added).SetEnabled(*c.enabled);
        }
    }
    // Every object exists before any field is written, so references can point anywhere.
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        // Data and live components are paired by position, so they must have been added in the
        // same order. The double bound keeps the loop inside both lists.
        const auto& components = made[i]->components();
        for (std::size_t c = 0; c < data.objects[i].components.size() && c < components.size(); ++c)
            for (const FieldWrite& w : data.objects[i].components[c].writes)
                SceneData::Apply(w, *components[c], made);
    }
}

std::vector<std::string> ReadBuildList(const std::filesystem::path& assetDir,
                                       std::vector<std::string>& scenes) {
    // Cleared up front, so each failing return leaves the caller with an empty list and not an
    // earlier one.
    scenes.clear();
    try {
        AssetLibrary assets(assetDir);
        const std::string file = assets.Describe("build.json");
        if (!assets.Exists("build.json")) return {file + ": there is no build list"};
        std::string why;
        std::optional<std::string> text = assets.ReadText("build.json", why);
        if (!text) return {file + ": " + why};
        std::vector<std::string> problems;
        std::optional<JsonValue> document = JsonValue::Parse(*text, problems);
        // Parser messages get the file name here, before CheckBuildList's are appended, because
        // those already carry it.
        for (std::string& p : problems) p = file + ": " + p;
        std::vector<std::string> listed;
        if (document) {
            std::vector<std::string> more = CheckBuildList(assets, *document, listed);
            problems.insert(problems.end(), more.begin(), more.end());
        }
        // Names are collected in `listed` and moved out only when no problem was found, so a
        // partly valid list is never returned.
        if (problems.empty()) scenes = std::move(listed);
        return problems;
    } catch (const std::exception& e) {
        return {"the build list could not be read: " + std::string(e.what())};
    }
}

}  // namespace engine
