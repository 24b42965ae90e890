// The active scene, the build list and scene loads, at once or in the background.
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"

namespace engine {

// Turns scene requests into at most one switch per ApplyPending call. LoadScene only records a
// name, a later one replacing an earlier, and LoadSceneAsync only queues a load. ApplyPending then
// reads the data and passes it to Activate, which swaps the world's contents; LoadNow does the
// same without waiting.
SceneManager::SceneManager(World& world) : world_(world) {
    if (world_.settings().assetDir.empty()) return;
    std::vector<std::string> problems = ReadBuildList(world_.settings().assetDir, buildList_);
    for (const std::string& p : problems) world_.log().Error(p);
}

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Fail({"LoadScene: no scene has build index " + std::to_string(buildIndex) +
              " (the build has " + std::to_string(sceneCountInBuildSettings()) + ")"});
        return;
    }
    LoadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::LoadScene(std::string_view name) {
    // The launch scene is used up by the first request: with "Level3" set, the first call pends
    // "Level3" and the next one its own name.
    pendingName_ = launchScene_.empty() ? std::string(name) : std::exchange(launchScene_, {});
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = std::string(name);
    asyncLoads_.push_back(load);
    return load;
}

std::vector<std::string> SceneManager::LoadNow(std::string_view name) {
    SceneReadResult read = ReadScene(world_.settings().assetDir, name);
    if (read.data) Activate(std::string(name), *read.data);
    return read.problems;
}

void SceneManager::Activate(const std::string& name, const SceneData& data) {
    world_.UnloadSceneObjects();
    world_.FlushPrefs();
    // Name and index are set before the build, so OnCreate code already sees the new scene as the
    // active one.
    activeName_ = name;
    auto it = std::find(buildList_.begin(), buildList_.end(), activeName_);
    activeIndex_ = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    BuildScene(world_, data);
    ++loadCount_;
}

void SceneManager::ApplyPending() {
    // A background load is read as soon as it is asked for, then waits for permission to activate.
    std::shared_ptr<AsyncSceneLoad> activating;
    for (auto& load : asyncLoads_) {
        if (!load->data_ && !load->failed_) {
            SceneReadResult read = ReadScene(world_.settings().assetDir, load->name_);
            if (!read.data) Fail(read.problems);
            load->data_ = read.data;
            load->failed_ = !read.data;
            load->done_ = load->failed_;
            load->progress_ = 0.9f;
        }
        // The earliest permitted load wins; others stay queued for later calls.
        if (!activating && !load->failed_ && load->allowSceneActivation) activating = load;
    }
    // Trimmed before Activate, since OnCreate code may queue further loads; `activating` keeps the
    // chosen one alive.
    std::erase_if(asyncLoads_, [&](const auto& load) { return load->done_ || load == activating; });

    if (activating) {
        // The background load beats a waiting load by name. Clearing before the build lets a
        // request made by OnCreate code survive until the next call.
        pendingName_.clear();
        Activate(activating->name_, *activating->data_);
        activating->data_.reset();
        activating->progress_ = 1.0f;
        activating->done_ = true;
        return;
    }
    if (pendingName_.empty()) return;
    std::string name = std::exchange(pendingName_, {});
    if (std::vector<std::string> problems = LoadNow(name); !problems.empty()) Fail(problems);
}

void SceneManager::Fail(const std::vector<std::string>& problems) {
    // Only the latest failure's reasons are kept; a later success does not clear them.
    loadFailure_.clear();
    for (const std::string& p : problems) {
        world_.log().Error(p);
        loadFailure_ += (loadFailure_.empty() ? "" : "\n") + p;
    }
}

}  // namespace engine
