// Applies the saved vibration setting to the world's haptics when a level starts.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Applies the saved vibration setting to the world's haptics when a level starts: on its first
// frame, a saved "vibration off" switches the haptics global flag off. It never switches the flag
// on, so otherwise the flag keeps whatever it was (the haptics' own starting value at launch).
class GameSetting : public engine::Behaviour {
    ENGINE_CLASS(GameSetting);

private:
    void OnFirstFrame() override;
    void GetPreference();
};
