// The one place that plays sound effects, background music and vibrations for the whole run.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"

// The one place that plays sound effects, background music and vibrations, for the whole run.
// - Singleton: the first instance created survives scene loads and is `instance`; an instance
//   created while another lives destroys its own object at once and plays nothing.
// - Effects are one-shots on `efxSource` (they overlap), each at a fresh random volume scale in
//   [0.2, 0.4]; nothing plays while effects are off or the clip is missing.
// - Music is `musicSource`'s own authored clip: started on create when music is on, paused when
//   the music setting goes off and played again when it comes back on.
// - The off-flags start true and are copied from DataManager::instance on create, so an instance
//   plays nothing before it knows the player's settings (and nothing at all without DataManager).
// - Vibrations always go to the world's Haptics; its global enable flag, switched by the settings
//   toggle, decides whether the device vibrates.
class SoundManager : public engine::Behaviour {
    ENGINE_CLASS(SoundManager);

public:
    engine::Ref<engine::AudioSource> efxSource;
    engine::Ref<engine::AudioSource> harvestFxSource;
    engine::Ref<engine::AudioSource> musicSource;
    static inline engine::Ref<SoundManager> instance;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

private:
    bool m_sfx_isOff = true;
    bool m_music_isOff = true;

public:
    engine::AudioClipRef audio_button;
    engine::AudioClipRef audio_box;
    engine::AudioClipRef audio_missionCompleted;
    engine::AudioClipRef audio_bubble;
    engine::AudioClipRef audio_money;
    engine::AudioClipRef audio_upgrade;

    void PlaySingle(const engine::AudioClipRef& clip);
    // Sets the effects source's pitch to a random value in [lowPitchRange, highPitchRange]; the
    // pitch stays set for later effects. An empty list plays nothing.
    void RandomizeSfx(const std::vector<engine::AudioClipRef>& clips);
    void PlaybuttonSound();
    void PlayBoxSound();
    void PlayMissionCompletedSound();
    void PlayBubbleSound();
    void PlayMoneySound();
    void PlayUpgradeSound();
    void StopSfx();

    void PlayMusic();
    void PauseMusic();
    void ResumeMusic();

    // Re-read the settings from DataManager::instance (the settings toggles write it first).
    void UpdateSfxSetting();
    void UpdateMusicSetting();

    void PlayVibration_Light();
    void PlayVibration_Middle();
    void PlayVibration_Strong();

private:
    void OnCreate() override;
    bool HasDataManager(const char* reading) const;
};
