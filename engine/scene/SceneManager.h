// The active scene, the build list and scene loads, at once or in the background.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SceneData;
class World;

// A scene loading in the background: its data is read and checked at once, and it replaces the
// active scene at the end of the first frame after `allowSceneActivation` is set.
class AsyncSceneLoad {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }  // 0.9 once ready and held back, 1 once active
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<const SceneData> data_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The active scene and the build list (assets/build.json). Loads requested during a frame replace
// the active scene at the end of that frame: every object not kept across loads is destroyed, the
// saved values are flushed, and the new scene's objects get their OnCreate/OnEnable wave; their
// OnFirstFrame wave opens the next frame. A scene that fails to load leaves the active scene as it
// was, and the reasons are logged and kept in loadFailure(): the game cannot go on to the level it
// asked for, so whoever runs the world ends the run there (the world stops autosaving then).
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);

    int activeSceneBuildIndex() const { return activeIndex_; }  // -1 outside the build list
    const std::string& activeSceneName() const { return activeName_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    // How many scenes have been activated so far (a reload of the same scene counts too).
    int loadCount() const { return loadCount_; }
    const std::vector<std::string>& buildList() const { return buildList_; }

    // Start-up with a chosen scene: the game starts from its bootstrap scene as always, and the
    // first load it then asks for (the saved level) goes to `name` instead.
    void SetLaunchScene(std::string name) { launchScene_ = std::move(name); }

    // Loads a scene right away (start-up, tools, tests). Returns the problems found; on any, the
    // active scene is unchanged.
    std::vector<std::string> LoadNow(std::string_view name);

    // End of the frame (the world calls it): a requested load takes place.
    void ApplyPending();

    // Why the last requested load (by index, by name or in the background) failed, one problem a
    // line; empty while every load has succeeded.
    const std::string& loadFailure() const { return loadFailure_; }

private:
    void Activate(const std::string& name, const SceneData& data);
    void Fail(const std::vector<std::string>& problems);

    World& world_;
    std::vector<std::string> buildList_;
    std::string activeName_;
    int activeIndex_ = -1;
    int loadCount_ = 0;
    std::string pendingName_;
    std::string launchScene_;
    std::string loadFailure_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
};

}  // namespace engine
