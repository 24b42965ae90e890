// The mixer that makes the game's sound through SDL_mixer, one channel per voice.
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine::sdl {

namespace {
// Links voice ids and SDL_mixer channels both ways: channels_ holds the voice that last took each
// channel, and voiceChannels_ leads from a voice to its channel. Play and PlayOneShot both run
// Start, which gets the chunk, finds a free channel and records the pair. Later calls go through
// ChannelOf, which treats a finished channel as none. Without a device Start records nothing, so
// those calls find nothing to act on.
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
}  // namespace

SdlAudioBackend::SdlAudioBackend(Log& log) : log_(log) {
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Warning(std::string("no sound: the audio device cannot be opened (") + Mix_GetError() +
                     ")");
        return;
    }
    open_ = true;
    // SDL_mixer returns how many channels it really has; channels_ is indexed by channel number
    // and must match that.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioVoice& voice) {
    const std::string file = voice.file.string();
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk)
        log_.Warning("sound \"" + voice.clip + "\" (" + file +
                     ") cannot be played: " + Mix_GetError() +
                     (voice.sourcePath.empty() ? "" : "; asked for by " + voice.sourcePath));
    // A null chunk is stored too, which keeps the next request from loading and warning again.
    chunks_.emplace(file, chunk);
    return chunk;
}

// When no channel is free the pool doubles, 32 to 64 to 128 to 256, and the play is tried again.
// Returns -1 if it still fails at the limit.
int SdlAudioBackend::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    while (channel < 0 && static_cast<int>(channels_.size()) < kMostChannels) {
        const int more = std::min(kMostChannels, static_cast<int>(channels_.size()) * 2);
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)));
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

void SdlAudioBackend::Start(const AudioVoice& voice) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(voice);
    if (!chunk) return;
    // A one-shot plays once even if its loop flag is set.
    const int channel = PlayOnFreeChannel(chunk, voice.loop && !voice.oneShot);
    if (channel < 0) return;  // every channel busy: this sound is dropped
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    // The channel was free, so its former voice has ended. Left in the map, that voice's id would
    // lead to the new sound, and stopping it would cut this one off.
    voiceChannels_.erase(slot.voice);
    slot = {voice.voice, voice.volume * voice.volumeScale};
    voiceChannels_[voice.voice] = channel;
    ApplyGain(channel);
}

int SdlAudioBackend::ChannelOf(std::uint64_t voice) const {
    auto found = voiceChannels_.find(voice);
    if (found == voiceChannels_.end()) return -1;
    // Mix_Playing is also true for a paused channel, so a paused voice can still be found and
    // resumed.
    return Mix_Playing(found->second) ? found->second : -1;
}

void SdlAudioBackend::ApplyGain(int channel) const {
    // The product is clamped, not its factors: gain 0.5 and listener 0.8 give 0.4, or 51 of 128. A
    // negative volume would make Mix_Volume only query.
    const float gain =
        std::clamp(channels_[static_cast<std::size_t>(channel)].gain * listener_, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::IsSounding(std::uint64_t voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && !Mix_Paused(channel);
}

bool SdlAudioBackend::IsPaused(std::uint64_t voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Paused(channel);
}

void SdlAudioBackend::PlayOneShot(const AudioVoice& voice) { Start(voice); }
void SdlAudioBackend::Play(const AudioVoice& voice) { Start(voice); }

void SdlAudioBackend::Pause(const AudioVoice& voice) {
    if (const int channel = ChannelOf(voice.voice); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::Resume(const AudioVoice& voice) {
    if (const int channel = ChannelOf(voice.voice); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::Stop(const AudioVoice& voice) {
    const int channel = ChannelOf(voice.voice);
    // The id is forgotten even when the voice has already ended.
    voiceChannels_.erase(voice.voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)].voice = 0;
}

void SdlAudioBackend::SetVolume(const AudioVoice& voice) {
    const int channel = ChannelOf(voice.voice);
    if (channel < 0) return;
    channels_[static_cast<std::size_t>(channel)].gain = voice.volume * voice.volumeScale;
    ApplyGain(channel);
}

void SdlAudioBackend::SetPitch(const AudioVoice&) {}
void SdlAudioBackend::SetLoop(const AudioVoice&) {}

void SdlAudioBackend::SetListenerVolume(float volume) {
    // Kept even without a device. Values above 1 are allowed and can lift quiet voices, since
    // ApplyGain limits the result.
    listener_ = std::isfinite(volume) ? std::max(0.0f, volume) : 1.0f;
    if (!open_) return;
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
        if (channels_[static_cast<std::size_t>(channel)].voice != 0) ApplyGain(channel);
}

}  // namespace engine::sdl
