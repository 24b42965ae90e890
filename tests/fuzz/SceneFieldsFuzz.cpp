// The scene and prefab loader over the game's own scenes and prefabs changed a few values at a
// time: each input picks one file and a list of edits (replace a value with an awkward one,
// delete it, copy another part of the file over it, rename a key, retarget a name), so the
// loader meets near-valid files that get past its syntax checks. An edited prefab is read
// through a scene that places it and through a game scene that uses it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/JsonValue.h"
#include "tests/fuzz/support/FuzzAssets.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/SceneCheck.h"

namespace {

namespace fs = std::filesystem;
using Json = engine::JsonValue;
using fuzz_support::ByteReader;

struct BaseFile {
    fs::path relative;  // under the asset root
    std::string text;   // as read at start; the live assets may change while a run goes on
    Json document;
    std::size_t textSize = 0;
    bool prefab = false;
    std::string prefabName;
    std::vector<fs::path> scenesUsingIt;
};

Json Parsed(const std::string& text) {
    std::vector<std::string> problems;
    return Json::Parse(text, problems).value_or(Json());
}

const std::vector<Json>& AwkwardValues() {
    static const std::vector<Json> values = Parsed(R"([
        null, true, false, 0, -1, 1, 2, 7, 255, 2147483647, 2147483648, -2147483649, 9223372036854775807,
        18446744073709551615, -9223372036854775808, 1e39, -1e39, 1e308, 5e-324, -0.0, 0.5, -0.5, 1.5,
        "", "x", "/", ".", "..", "#", "#Transform", "#Nope", "/No/Such", "./", "//", "a//b", "../x",
        "Coconut", "Untagged", "#ff00ff", "#ff00f", "#ff00ffff", "#gg0000", "nan", "\u0000",
        [], [0], [0, 0], [0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0, 0], [1e39, 0, 0], ["0", 0, 0], [[[[]]]],
        {}, {"x": 0, "y": 0, "z": 0, "w": 0}, {"x": 0, "y": 0, "z": 0, "w": 1}, {"target": ".", "method": "Nope"},
        {"target": null, "method": "", "arg": []}, {"prefab": "Station"}, {"name": "n", "children": [{"name": "n"}]}
    ])")
                                                .items();
    return values;
}

std::vector<BaseFile> LoadBaseFiles() {
    std::vector<BaseFile> files;
    const fs::path root = fuzz_support::GameAssetDir();
    std::vector<fs::path> relatives;
    for (const auto& entry : fs::recursive_directory_iterator(root / "scenes"))
        if (entry.path().extension() == ".json")
            relatives.push_back(fs::relative(entry.path(), root));
    for (const auto& entry : fs::directory_iterator(root / "prefabs"))
        if (entry.path().extension() == ".json")
            relatives.push_back(fs::relative(entry.path(), root));
    std::sort(relatives.begin(), relatives.end());
    for (const fs::path& relative : relatives) {
        BaseFile file;
        file.relative = relative;
        file.text = fuzz_support::ReadFile(root / relative);
        std::vector<std::string> problems;
        std::optional<Json> document = Json::Parse(file.text, problems);
        if (!document) continue;  // a broken game file is the loader tests' to report
        file.document = std::move(*document);
        file.textSize = file.document.Dump().size();
        file.prefab = *relative.begin() == "prefabs";
        file.prefabName = relative.stem().string();
        files.push_back(std::move(file));
    }
    for (BaseFile& prefab : files) {
        if (!prefab.prefab) continue;
        for (const BaseFile& scene : files)
            if (!scene.prefab &&
                scene.text.find("\"" + prefab.prefabName + "\"") != std::string::npos)
                prefab.scenesUsingIt.push_back(scene.relative);
    }
    return files;
}

void Flatten(Json& node, std::vector<Json*>& nodes, std::vector<std::string>& strings) {
    nodes.push_back(&node);
    if (node.isString()) strings.push_back(node.string());
    for (Json::Member& member : node.members()) {
        strings.push_back(member.key);
        Flatten(member.value, nodes, strings);
    }
    for (Json& child : node.items()) Flatten(child, nodes, strings);
}

// Renames one key of an object, keeping its place among the others (onto a name the object already
// has, the key is written twice).
void RenameKey(Json& object, std::size_t which, const std::string& name) {
    object.members()[which].key = name;
}

template <class T>
void EraseOne(std::vector<T>& list, std::size_t which) {
    if (!list.empty()) list.erase(list.begin() + static_cast<long>(which % list.size()));
}

void EraseChild(Json& node, std::size_t which) {
    EraseOne(node.items(), which);
    EraseOne(node.members(), which);
}

// How many members or items it holds.
std::size_t Size(const Json& node) {
    return node.isObject() ? node.members().size() : node.items().size();
}

void Edit(Json& document, ByteReader& input) {
    std::vector<Json*> nodes;
    std::vector<std::string> strings;
    Flatten(document, nodes, strings);
    Json& node = *nodes[input.Take<std::uint16_t>() % nodes.size()];
    const std::uint8_t kind = input.Byte() % 7;
    const std::uint8_t choice = input.Byte();
    switch (kind) {
        case 0: node = AwkwardValues()[choice % AwkwardValues().size()]; break;
        case 1: EraseChild(node, choice); break;
        case 2: node = Json(*nodes[(choice * 7919u) % nodes.size()]); break;
        case 3:
            if (node.isObject() && Size(node) > 0 && !strings.empty())
                RenameKey(node, choice % Size(node), strings[(choice * 31u) % strings.size()]);
            break;
        case 4:
            if (!strings.empty()) node = strings[(choice * 131u) % strings.size()];
            break;
        case 5:
            if (node.isNumber()) node = node.number() * (choice % 2 ? -1.0 : 1e6) + (choice >> 1);
            else if (node.isString()) node = node.string().substr(0, choice % 8);
            break;
        case 6:
            if (node.isArray() && Size(node) > 0)
                node.Push(Json(node.items()[choice % Size(node)]));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<BaseFile> bases = LoadBaseFiles();
    static const fuzz_support::ScratchAssets scratch;
    ByteReader input(data, size);
    const BaseFile& base = bases[input.Byte() % bases.size()];
    const std::uint8_t sceneChoice = input.Byte();
    Json document = base.document;
    for (int edits = 0; edits < 8 && !input.empty(); ++edits) Edit(document, input);
    const std::string text = document.Dump();
    // Copying a part into itself doubles the file; past a few times that is a test of size, not of
    // the loader.
    if (text.size() > 2 * base.textSize + 4096) return 0;

    if (!base.prefab) {
        fuzz_support::CheckScene(scratch.root(), text, "assets/" + base.relative.generic_string());
        return 0;
    }
    scratch.Write(base.relative, text);
    fuzz_support::CheckScene(scratch.root(),
                             R"({"objects": [{"prefab": ")" + base.prefabName + R"("}]})",
                             "assets/scenes/Placed.json");
    if (!base.scenesUsingIt.empty()) {
        const fs::path& scene = base.scenesUsingIt[sceneChoice % base.scenesUsingIt.size()];
        fuzz_support::CheckScene(scratch.root(), fuzz_support::ReadFile(scratch.root() / scene),
                                 "assets/" + scene.generic_string());
    }
    scratch.Write(base.relative, base.text);
    return 0;
}
