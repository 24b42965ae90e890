// One switch of the settings panel: sound effects, music or vibration, saved at once.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One switch of the settings panel (sound effects, music or vibration): a track image whose
// colour goes green or red, a knob that slides between two anchored positions, and an "ON" /
// "OFF" label.
// - BtnTapped (bound to the switch's press in scene data) flips the setting and saves it at once
//   (DataManager flag, then the preferences key as 1 = off / 0 = on, unflushed), then tells
//   SoundManager or the haptics flag, then plays the click, so switching effects off is silent.
// - The knob slides over effectTime real seconds, so it moves while the game is paused; taps
//   during the slide are ignored and the label is hidden until it ends.
// - Each enable redraws the switch from the saved flag at its end position, so a slide cut off by
//   closing the panel never leaves the knob half-way.
class ToggleButton : public engine::Behaviour {
    ENGINE_CLASS(ToggleButton);

private:
    bool isMoving = false;
    bool isOff = false;

public:
    ButtonType buttonType = ButtonType::Sfx;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Image> buttonCirle;
    engine::Ref<engine::Image> baseImage;

private:
    glm::vec3 OnPos{74.0f, 4.0f, 0.0f};
    glm::vec3 OffPos{-74.0f, 4.0f, 0.0f};
    engine::Colour OnColor{0.0f, 0.9f, 0.0f, 0.9f};
    engine::Colour OffColor{0.9f, 0.0f, 0.0f, 0.9f};
    float effectTime = 0.25f;

public:
    void BtnTapped();

private:
    void OnEnable() override;

    bool SavedIsOff() const;
    void Save();
    void Draw(glm::vec3 knobPosition, engine::Colour trackColour, const std::string& label);
    void ShowStatusText(bool shown);
    engine::Routine KnobEffect(glm::vec3 targetPosition, engine::Colour targetColour,
                               std::string targetText, float duration);
};
