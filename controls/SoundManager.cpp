// The one place that plays sound effects, background music and vibrations for the whole run.
#include "controls/SoundManager.h"

#include <string>

#include "engine/haptics/Haptics.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

// Funnels sound and vibration requests through one object that outlives scene loads. Creation
// claims the static instance, copies the off-flags from DataManager and then tries to start the
// music. Later plays test those private copies, not DataManager, so a changed setting has no
// effect on sound until the matching update method is called. Vibrations skip both flags and go
// straight to the haptics service.
ENGINE_REFLECT(SoundManager) {
    r.Field("efxSource", &SoundManager::efxSource)
        .Field("harvestFxSource", &SoundManager::harvestFxSource)
        .Field("musicSource", &SoundManager::musicSource)
        .Field("lowPitchRange", &SoundManager::lowPitchRange)
        .Field("highPitchRange", &SoundManager::highPitchRange)
        .Field("audio_button", &SoundManager::audio_button)
        .Field("audio_box", &SoundManager::audio_box)
        .Field("audio_missionCompleted", &SoundManager::audio_missionCompleted)
        .Field("audio_bubble", &SoundManager::audio_bubble)
        .Field("audio_money", &SoundManager::audio_money)
        .Field("audio_upgrade", &SoundManager::audio_upgrade)
        .Method("PlaybuttonSound", &SoundManager::PlaybuttonSound)
        .Method("PlayBoxSound", &SoundManager::PlayBoxSound)
        .Method("PlayMissionCompletedSound", &SoundManager::PlayMissionCompletedSound)
        .Method("PlayBubbleSound", &SoundManager::PlayBubbleSound)
        .Method("PlayMoneySound", &SoundManager::PlayMoneySound)
        .Method("PlayUpgradeSound", &SoundManager::PlayUpgradeSound)
        .Method("StopSfx", &SoundManager::StopSfx)
        .Method("PlayMusic", &SoundManager::PlayMusic)
        .Method("PauseMusic", &SoundManager::PauseMusic)
        .Method("ResumeMusic", &SoundManager::ResumeMusic)
        .Method("UpdateSfxSetting", &SoundManager::UpdateSfxSetting)
        .Method("UpdateMusicSetting", &SoundManager::UpdateMusicSetting)
        .Method("PlayVibration_Light", &SoundManager::PlayVibration_Light)
        .Method("PlayVibration_Middle", &SoundManager::PlayVibration_Middle)
        .Method("PlayVibration_Strong", &SoundManager::PlayVibration_Strong);
}

void SoundManager::OnCreate() {
    if (instance) {
        // A second object removes itself and returns before it touches settings or music.
        // Comparing with this keeps the current holder from destroying its own object if it gets
        // here again.
        if (instance.get() != this) world().Destroy(gameObject());
        return;
    }
    world().DontDestroyOnLoad(gameObject());
    instance = this;
    if (HasDataManager("the saved settings")) {
        m_sfx_isOff = DataManager::instance->m_isSfxOff;
        m_music_isOff = DataManager::instance->m_isMusicOff;
    }
    // This has to follow the copying of the flags: m_music_isOff starts true, so an earlier call
    // would stay silent even with music on.
    PlayMusic();
}

// The text passed in only completes the warning. On false the callers leave their flags untouched.
bool SoundManager::HasDataManager(const char* reading) const {
    if (DataManager::instance) return true;
    world().log().Warning(
        "SoundManager on " + gameObject().path() + ": no DataManager to read " + reading +
        " from; the settings stay as they were (effects and music off until one exists)");
    return false;
}

void SoundManager::PlaySingle(const engine::AudioClipRef& clip) {
    if (m_sfx_isOff || !clip || !efxSource) return;
    // The volume is drawn after the guards, so a muted or missing clip uses up no random number.
    const float volumeScale = world().random().Range(0.2f, 0.4f);
    efxSource->PlayOneShot(clip, volumeScale);
}

void SoundManager::RandomizeSfx(const std::vector<engine::AudioClipRef>& clips) {
    if (m_sfx_isOff || clips.empty() || !efxSource) return;
    // The index relies on the integer Range leaving out its upper bound: 3 clips give 0, 1 or 2.
    const int index = world().random().Range(0, static_cast<int>(clips.size()));
    const float pitch = world().random().Range(lowPitchRange, highPitchRange);
    efxSource->pitch = pitch;
    efxSource->PlayOneShot(clips[static_cast<std::size_t>(index)], 1.0f);
}

// These wrappers take no arguments, so each can be registered by name above; muting and missing
// clips are handled in PlaySingle.
void SoundManager::PlaybuttonSound() { PlaySingle(audio_button); }
void SoundManager::PlayBoxSound() { PlaySingle(audio_box); }
void SoundManager::PlayMissionCompletedSound() { PlaySingle(audio_missionCompleted); }
void SoundManager::PlayBubbleSound() { PlaySingle(audio_bubble); }
void SoundManager::PlayMoneySound() { PlaySingle(audio_money); }
void SoundManager::PlayUpgradeSound() { PlaySingle(audio_upgrade); }

void SoundManager::StopSfx() {
    // One-shots are not the source's "playing" clip, so they are stopped whatever isPlaying says.
    if (efxSource) efxSource->Stop();
}

void SoundManager::PlayMusic() {
    // The isPlaying test makes repeated calls harmless to a track that is already running.
    if (!m_music_isOff && musicSource && !musicSource->isPlaying()) musicSource->Play();
}

void SoundManager::PauseMusic() {
    if (musicSource && musicSource->isPlaying()) musicSource->Pause();
}

// Going through PlayMusic keeps the off-flag in force, so resuming while music is off does
// nothing.
void SoundManager::ResumeMusic() { PlayMusic(); }

void SoundManager::UpdateSfxSetting() {
    if (HasDataManager("the effects setting")) m_sfx_isOff = DataManager::instance->m_isSfxOff;
}

void SoundManager::UpdateMusicSetting() {
    if (!HasDataManager("the music setting")) return;
    // The flag is refreshed before the branch because ResumeMusic ends in PlayMusic, which tests
    // it; with the old value, switching music on would stay silent.
    m_music_isOff = DataManager::instance->m_isMusicOff;
    if (m_music_isOff) PauseMusic();
    else ResumeMusic();
}

void SoundManager::PlayVibration_Light() {
    // The light vibration is tuned by the numbers here, while the other two are tuned by choosing
    // a different preset.
    world().Service<engine::Haptics>().PlayConstant(0.05f, 0.05f, 0.05f);
}
void SoundManager::PlayVibration_Middle() {
    world().Service<engine::Haptics>().PlayPreset(engine::HapticPreset::SoftImpact);
}
void SoundManager::PlayVibration_Strong() {
    world().Service<engine::Haptics>().PlayPreset(engine::HapticPreset::RigidImpact);
}
