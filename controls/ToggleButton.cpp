// One switch of the settings panel: sound effects, music or vibration, saved at once.
#include "controls/ToggleButton.h"

#include <utility>

#include <glm/vec2.hpp>

#include "controls/SoundManager.h"
#include "core/Motion.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "state/DataManager.h"
#include "state/SaveKeys.h"

// Keeps a setting's live flag, its saved key and its picture in step. Enabling the switch reads
// the DataManager flag and draws the matching end state; a tap flips isOff, saves it and starts
// KnobEffect to animate the change. buttonType selects which flag, key and listener are involved.
// isMoving locks out taps from the start of a slide until the routine's last step.
ENGINE_REFLECT(ToggleButton) {
    r.Field("buttonType", &ToggleButton::buttonType)
        .Field("statusText", &ToggleButton::statusText)
        .Field("buttonCirle", &ToggleButton::buttonCirle)
        .Field("baseImage", &ToggleButton::baseImage)
        .Method("BtnTapped", &ToggleButton::BtnTapped);
}

namespace {

const save_keys::Fixed<std::int32_t>& PrefsKey(ButtonType type) {
    switch (type) {
        case ButtonType::Music: return save_keys::kMusic;
        case ButtonType::Vibration: return save_keys::kVibration;
        case ButtonType::Sfx: break;
    }
    // Effects are the fallback, so a value outside the enum still yields a valid reference.
    return save_keys::kSfx;
}

// Points into the live DataManager, for both reading and writing. It is null when there is none,
// and callers use it at once instead of keeping it.
bool* DataManagerFlag(ButtonType type) {
    DataManager* data = DataManager::instance.get();
    if (!data) return nullptr;
    switch (type) {
        case ButtonType::Music: return &data->m_isMusicOff;
        case ButtonType::Vibration: return &data->m_isVibrationOff;
        case ButtonType::Sfx: break;
    }
    return &data->m_isSfxOff;
}

engine::Colour Lerp(const engine::Colour& a, const engine::Colour& b, float t) {
    return {motion::Lerp(a.r, b.r, t), motion::Lerp(a.g, b.g, t), motion::Lerp(a.b, b.b, t),
            motion::Lerp(a.a, b.a, t)};
}

engine::RectTransform* KnobRect(const engine::Ref<engine::Image>& knob) {
    return knob ? knob->rectTransform() : nullptr;
}

}  // namespace

void ToggleButton::OnEnable() {
    // A slide cut off earlier never reached its last step, so isMoving could still be true and the
    // label hidden. Without this reset the switch would ignore every tap.
    StopAllRoutines();
    isMoving = false;
    isOff = SavedIsOff();
    ShowStatusText(true);
    if (isOff) Draw(OffPos, OffColor, "OFF");
    else Draw(OnPos, OnColor, "ON");
}

void ToggleButton::BtnTapped() {
    if (isMoving) return;
    const bool wasOff = isOff;
    // Raised before the routine starts, because the routine lowers it at its end; raising it
    // afterwards could lock the switch if the routine finished at once.
    isMoving = true;
    isOff = !wasOff;
    Save();
    if (wasOff) StartRoutine(KnobEffect(OnPos, OnColor, "ON", effectTime));
    else StartRoutine(KnobEffect(OffPos, OffColor, "OFF", effectTime));
    if (SoundManager::instance) SoundManager::instance->PlaybuttonSound();
}

bool ToggleButton::SavedIsOff() const {
    if (const bool* flag = DataManagerFlag(buttonType)) return *flag;
    world().log().Warning("ToggleButton on " + gameObject().path() +
                          ": no DataManager to read the setting from; the switch shows it on");
    return false;
}

void ToggleButton::Save() {
    // The flag is written before the switch below, because SoundManager's update methods read it
    // back from DataManager and would otherwise copy the old value.
    if (bool* flag = DataManagerFlag(buttonType)) *flag = isOff;
    else
        world().log().Warning(
            "ToggleButton on " + gameObject().path() +
            ": no DataManager to keep the setting in; only the preferences store has it");
    PrefsKey(buttonType).Write(world().prefs(), isOff ? 1 : 0);

    switch (buttonType) {
        case ButtonType::Sfx:
            if (SoundManager::instance) SoundManager::instance->UpdateSfxSetting();
            break;
        case ButtonType::Music:
            if (SoundManager::instance) SoundManager::instance->UpdateMusicSetting();
            break;
        // The haptics flag has the opposite sense, so off becomes enabled = false.
        case ButtonType::Vibration: world().Service<engine::Haptics>().SetEnabled(!isOff); break;
    }
}

void ToggleButton::Draw(glm::vec3 knobPosition, engine::Colour trackColour,
                        const std::string& label) {
    if (engine::RectTransform* knob = KnobRect(buttonCirle))
        knob->anchoredPosition = {knobPosition.x, knobPosition.y};
    if (baseImage) baseImage->colour = trackColour;
    if (statusText) statusText->text = label;
}

void ToggleButton::ShowStatusText(bool shown) {
    if (statusText) statusText->gameObject().SetActive(shown);
}

// The label text is taken by value because the routine outlives the call that started it.
engine::Routine ToggleButton::KnobEffect(glm::vec3 targetPosition, engine::Colour targetColour,
                                         std::string targetText, float duration) {
    ShowStatusText(false);
    const engine::Colour startColour = baseImage ? baseImage->colour : targetColour;
    engine::RectTransform* knob = KnobRect(buttonCirle);
    const glm::vec2 target{targetPosition.x, targetPosition.y};
    const glm::vec2 start = knob ? knob->anchoredPosition : target;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += world().time().unscaledDeltaTime();
        // With a duration of 0.25 and frames of 0.1, t runs 0.4, 0.8, then 1 after clamping; a
        // knob going from 74 to -74 passes 14.8 and -44.4.
        const float t = motion::Clamp01(elapsed / duration);
        // The knob is looked up again after each wait, since it may have been destroyed between
        // frames.
        if ((knob = KnobRect(buttonCirle))) knob->anchoredPosition = start + (target - start) * t;
        if (baseImage) baseImage->colour = Lerp(startColour, targetColour, t);
        co_await engine::NextFrame{};
    }
    // Sets the exact end position, also when a duration of 0 or less skips the loop.
    if ((knob = KnobRect(buttonCirle))) knob->anchoredPosition = target;
    if (statusText) statusText->text = std::move(targetText);
    ShowStatusText(true);
    isMoving = false;
}
