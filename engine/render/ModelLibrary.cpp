// Models by file, each loaded once and shared by the renderer and the level checker.
#include "engine/render/ModelLibrary.h"

#include <utility>

namespace engine {

std::shared_ptr<const ModelFile> ModelLibrary::Get(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    if (auto found = models_.find(key); found != models_.end()) return found->second;
    std::string error;
    std::shared_ptr<const ModelFile> model = ModelFile::Load(file, error);
    if (!model) failures_.push_back(std::move(error));
    models_.emplace(key, model);
    return model;
}

std::vector<std::string> ModelLibrary::takeFailures() { return std::exchange(failures_, {}); }

}  // namespace engine
