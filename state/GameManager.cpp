// The scene flow of one level: frame rate, pause under settings, restart and level complete.
#include "state/GameManager.h"

#include <string>

#include "controls/SoundManager.h"
#include "economy/MainProgression.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "state/DataManager.h"

// Drives one level scene from its first frame to the change to the next scene. Opening and closing
// the settings panel stops and restarts scaled time. LevelCompleted shows the win panel, stores
// the next build index through DataManager and schedules LoadNextLevel by the name registered
// here, which then loads the index held in DataManager.
ENGINE_REFLECT(GameManager) {
    r.Field("SettingPanel", &GameManager::SettingPanel)
        .Field("customerManager", &GameManager::customerManager)
        .Field("mainProgression", &GameManager::mainProgression)
        .Field("pregameUI", &GameManager::pregameUI)
        .Field("winPanel", &GameManager::winPanel)
        .Field("gameoverPanel", &GameManager::gameoverPanel)
        .Field("lightDimPanel", &GameManager::lightDimPanel)
        .Field("upgradeAdj", &GameManager::upgradeAdj)
        .Method("ShowSetting", &GameManager::ShowSetting)
        .Method("HideSetting", &GameManager::HideSetting)
        .Method("RestartGame", &GameManager::RestartGame)
        .Method("LevelCompleted", &GameManager::LevelCompleted)
        .Method("LoadNextLevel", &GameManager::LoadNextLevel);
}

namespace {

// Panels are optional: one left unset in the scene is skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameManager::OnCreate() {
    DataManager* data = DataManager::instance.get();
    if (!data || !data->withLightDim) return;
    // Cleared whether or not this scene has a light-dim panel, so the request does not carry over
    // to a later level.
    data->withLightDim = false;
    SetShown(lightDimPanel, true);
}

void GameManager::OnFirstFrame() { world().time().SetTargetFrameRate(kTargetFrameRate); }

void GameManager::ShowSetting() {
    SetShown(SettingPanel, true);
    world().time().SetTimeScale(0);
    // The sound manager may be absent; the panel and the pause above work without it.
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->PlaySingle(sound->audio_button);
        sound->PlayVibration_Light();
    }
}

void GameManager::HideSetting() {
    SetShown(SettingPanel, false);
    world().time().SetTimeScale(1);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySingle(sound->audio_button);
}

void GameManager::RestartGame() {
    world().scenes().LoadScene(world().scenes().activeSceneBuildIndex());
}

void GameManager::LevelCompleted() {
    world().log().Info("LevelCompleted");
    SetShown(winPanel, true);
    DataManager* data = DataManager::instance.get();
    // The win panel is already showing at this point; without a DataManager nothing is saved and
    // no scene change is scheduled.
    if (!data) {
        WarnNoDataManager("save the next level");
        return;
    }
    const engine::SceneManager& scenes = world().scenes();
    // Set before the delay starts, because LoadNextLevel takes the index from this field and not
    // from the active scene.
    data->buildLvIndex =
        NextLevelIndex(scenes.activeSceneBuildIndex(), scenes.sceneCountInBuildSettings());
    data->SaveLastScene();
    Invoke("LoadNextLevel", kNextLevelDelaySeconds);
}

void GameManager::LoadNextLevel() {
    // Looked up again because this runs seconds after LevelCompleted, or on a direct call.
    DataManager* data = DataManager::instance.get();
    if (!data) {
        WarnNoDataManager("read the next level");
        return;
    }
    world().scenes().LoadScene(data->buildLvIndex);
}

bool GameManager::IsPointerOverUIObject() { return DataManager::IsPointerOverUIObject(); }

int GameManager::NextLevelIndex(int buildIndex, int sceneCount) {
    // With four scenes the last index is 3: from 2, 2 + 2 is not above 4, so 3 follows; from 3, 3
    // + 2 is above 4, so it wraps to 1, past the bootstrap scene at 0.
    return buildIndex + 2 > sceneCount ? 1 : buildIndex + 1;
}

void GameManager::WarnNoDataManager(const char* step) const {
    world().log().Warning("GameManager on " + gameObject().path() + ": no DataManager to " + step +
                          "; the level stays where it is");
}
