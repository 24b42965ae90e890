// Models by file, each loaded once and shared by the renderer and the level checker.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ModelFile.h"

namespace engine {

// Models by file, each loaded once and kept for the library's lifetime; shared by the renderer and
// the level checker. A file that fails to load gives none each time and its message once.
class ModelLibrary {
public:
    std::shared_ptr<const ModelFile> Get(const std::filesystem::path& file);
    // Messages for files that failed since the last call, each file once.
    std::vector<std::string> takeFailures();

private:
    std::unordered_map<std::string, std::shared_ptr<const ModelFile>> models_;
    std::vector<std::string> failures_;
};

}  // namespace engine
