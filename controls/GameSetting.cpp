// Applies the saved vibration setting to the world's haptics when a level starts.
#include "controls/GameSetting.h"

#include "engine/haptics/Haptics.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

ENGINE_REFLECT(GameSetting) {}

void GameSetting::OnFirstFrame() { GetPreference(); }

void GameSetting::GetPreference() {
    if (!DataManager::instance) {
        world().log().Warning(
            "GameSetting on " + gameObject().path() +
            ": no DataManager to read the vibration setting from; haptics left as they are");
        return;
    }
    if (DataManager::instance->m_isVibrationOff)
        world().Service<engine::Haptics>().SetEnabled(false);
}
