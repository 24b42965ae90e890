// The scene and prefab loader over the game's own scenes and prefabs changed a few values at a
// time: each input picks one file and a list of edits (replace a value with an awkward one,
// delete it, copy another part of the file over it, rename a key, retarget a name), so the
// loader meets near-valid files that get past its syntax checks. An edited prefab is read
// through a scene that places it and through a game scene that uses it.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/fuzz/support/FuzzAssets.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/SceneCheck.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using fuzz_support::ByteReader;

struct BaseFile {
    fs::path relative;  // under the asset root
    std::string text;  // as read at start; the live assets may change while a run goes on
    Json document;
    std::size_t textSize = 0;
    bool prefab = false;
    std::string prefabName;
    std::vector<fs::path> scenesUsingIt;
};

const Json& AwkwardValues() {
    static const Json values = Json::parse(R"([
        null, true, false, 0, -1, 1, 2, 7, 255, 2147483647, 2147483648, -2147483649, 9223372036854775807,
        18446744073709551615, -9223372036854775808, 1e39, -1e39, 1e308, 5e-324, -0.0, 0.5, -0.5, 1.5,
        "", "x", "/", ".", "..", "#", "#Transform", "#Nope", "/No/Such", "./", "//", "a//b", "../x",
        "Coconut", "Untagged", "#ff00ff", "#ff00f", "#ff00ffff", "#gg0000", "nan", "\u0000",
        [], [0], [0, 0], [0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0, 0], [1e39, 0, 0], ["0", 0, 0], [[[[]]]],
        {}, {"x": 0, "y": 0, "z": 0, "w": 0}, {"x": 0, "y": 0, "z": 0, "w": 1}, {"target": ".", "method": "Nope"},
        {"target": null, "method": "", "arg": []}, {"prefab": "Station"}, {"name": "n", "children": [{"name": "n"}]}
    ])");
    return values;
}

std::vector<BaseFile> LoadBaseFiles() {
    std::vector<BaseFile> files;
    const fs::path root = fuzz_support::GameAssetDir();
    std::vector<fs::path> relatives;
    for (const auto& entry : fs::recursive_directory_iterator(root / "scenes"))
        if (entry.path().extension() == ".json") relatives.push_back(fs::relative(entry.path(), root));
    for (const auto& entry : fs::directory_iterator(root / "prefabs"))
        if (entry.path().extension() == ".json") relatives.push_back(fs::relative(entry.path(), root));
    std::sort(relatives.begin(), relatives.end());
    for (const fs::path& relative : relatives) {
        BaseFile file;
        file.relative = relative;
        file.text = fuzz_support::ReadFile(root / relative);
        file.document = Json::parse(file.text, nullptr, false);
        if (file.document.is_discarded()) continue;  // a broken game file is the loader tests' to report
        file.textSize = file.document.dump().size();
        file.prefab = *relative.begin() == "prefabs";
        file.prefabName = relative.stem().string();
        files.push_back(std::move(file));
    }
    for (BaseFile& prefab : files) {
        if (!prefab.prefab) continue;
        for (const BaseFile& scene : files)
            if (!scene.prefab && scene.document.dump().find("\"" + prefab.prefabName + "\"") != std::string::npos)
                prefab.scenesUsingIt.push_back(scene.relative);
    }
    return files;
}

void Flatten(Json& node, std::vector<Json*>& nodes, std::vector<std::string>& strings) {
    nodes.push_back(&node);
    if (node.is_string()) strings.push_back(node.get<std::string>());
    if (node.is_object())
        for (auto& [key, child] : node.items()) {
            strings.push_back(key);
            Flatten(child, nodes, strings);
        }
    if (node.is_array())
        for (Json& child : node) Flatten(child, nodes, strings);
}

// Renames one key of an object, keeping its place among the others.
void RenameKey(Json& object, std::size_t which, const std::string& name) {
    Json renamed = Json::object();
    std::size_t index = 0;
    for (auto& [key, child] : object.items()) renamed[index++ == which ? name : key] = child;
    object = std::move(renamed);
}

void EraseChild(Json& node, std::size_t which) {
    if (node.is_array() && !node.empty()) node.erase(which % node.size());
    if (node.is_object() && !node.empty()) node.erase(std::next(node.begin(), static_cast<long>(which % node.size())));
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
        if (node.is_object() && !node.empty() && !strings.empty())
            RenameKey(node, choice % node.size(), strings[(choice * 31u) % strings.size()]);
        break;
    case 4:
        if (!strings.empty()) node = strings[(choice * 131u) % strings.size()];
        break;
    case 5:
        if (node.is_number()) node = node.get<double>() * (choice % 2 ? -1.0 : 1e6) + (choice >> 1);
        else if (node.is_string()) node = node.get<std::string>().substr(0, choice % 8);
        break;
    case 6:
        if (node.is_array() && !node.empty()) node.push_back(node[choice % node.size()]);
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
    const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Copying a part into itself doubles the file; past a few times that is a test of size, not of the loader.
    if (text.size() > 2 * base.textSize + 4096) return 0;

    if (!base.prefab) {
        fuzz_support::CheckScene(scratch.root(), text, "assets/" + base.relative.generic_string());
        return 0;
    }
    scratch.Write(base.relative, text);
    fuzz_support::CheckScene(scratch.root(), R"({"objects": [{"prefab": ")" + base.prefabName + R"("}]})",
                             "assets/scenes/Placed.json");
    if (!base.scenesUsingIt.empty()) {
        const fs::path& scene = base.scenesUsingIt[sceneChoice % base.scenesUsingIt.size()];
        fuzz_support::CheckScene(scratch.root(), fuzz_support::ReadFile(scratch.root() / scene), "assets/" + scene.generic_string());
    }
    scratch.Write(base.relative, base.text);
    return 0;
}
