// The scene flow of one level: frame rate, pause under settings, restart and level complete.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

class CustomerManager;
class MainProgression;

// The scene-flow hub of one level scene: fixes the frame rate, pauses the island while the
// settings panel is open, shows the light-dim panel once on arrival from a next-island jump, and
// offers the restart and level-complete transitions. Its object also carries the wallet and the
// debug panel, which reach it as a sibling.
//
// Contract:
// - The time scale is the one pause switch: ShowSetting sets it to 0 and HideSetting to 1,
//   whatever a tutorial set before; whoever sets it last decides.
// - DataManager::withLightDim is consumed by the first GameManager created after it was raised:
//   that one clears it and shows lightDimPanel; later ones see it cleared.
// - LevelCompleted saves the next build index (wrapping to 1 after the last level) before the
//   scene is left; RestartGame reloads the active index and saves nothing.
// - Without a DataManager the flow steps that need it log a warning naming this object and do
//   nothing of what depends on it.
class GameManager : public engine::Behaviour {
    ENGINE_CLASS(GameManager);

public:
    using OnGameStarted = engine::Event<>;

    static constexpr int kTargetFrameRate = 60;
    static constexpr float kNextLevelDelaySeconds = 5.0f;

    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<MainProgression> mainProgression;
    engine::Ref<engine::GameObject> pregameUI;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> gameoverPanel;
    engine::Ref<engine::GameObject> lightDimPanel;
    OnGameStarted onGameStarted;  // declared for the scene's API; nothing raises it
    float upgradeAdj = 1;

    void ShowSetting();
    void HideSetting();
    void RestartGame();
    void LevelCompleted();
    void LoadNextLevel();

    // The same UI hit test as DataManager::IsPointerOverUIObject.
    static bool IsPointerOverUIObject();

    // The build index that follows `buildIndex` in a build of `sceneCount` scenes: the next one,
    // or 1 (the first level) after the last.
    static int NextLevelIndex(int buildIndex, int sceneCount);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void WarnNoDataManager(const char* step) const;
};
