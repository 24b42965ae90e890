// The world's sound: every source's voices, their timing on real time, the listener and the mixer.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavInfo.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

// Tracks the started voices and works out from the real-time clock when each one ends; a voice
// that runs out is dropped without a call to the backend. Requests from a source first drop
// finished voices, then change voices_ and tell the backend. OnLate compares the remaining voices
// with their sources once per call and sends only the differences. A voice's place in its clip is
// `position` plus the time since `since`, so both are renewed together before anything that
// affects the sum changes.
AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<RecordingAudioBackend>(&world.time())) {}

AudioSystem::~AudioSystem() = default;

// Null installs a fresh recording backend. A new backend has not heard the listener's volume yet,
// so it is sent at once.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ =
        backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>(&world_.time());
    SendListenerVolume();
}

RecordingAudioBackend* AudioSystem::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::SetVolume(float volume) {
    // The finite check comes first because clamp would let NaN through; such input counts as full
    // volume.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    SendListenerVolume();
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    SendListenerVolume();
}

void AudioSystem::SendListenerVolume() { backend_->SetListenerVolume(muted_ ? 0.0f : volume_); }

double AudioSystem::ClipDuration(const AudioClipRef& clip) {
    // The name is part of the key, so two clips that share a broken file each get a warning with
    // their own name. Failures are stored as 0 and are not read again.
    const std::string key = clip.name() + '\n' + clip.path().string();
    if (auto found = durations_.find(key); found != durations_.end()) return found->second;
    std::string why = "it names no file";
    std::optional<WavInfo> info;
    if (!clip.path().empty()) info = WavInfo::ReadFile(clip.path(), why);
    if (!info)
        world_.log().Warning(Describe(clip) + ": " + why + "; it plays as 0 seconds of silence");
    const double duration = info ? info->duration : 0.0;
    durations_.emplace(key, duration);
    return duration;
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
    DropFinished();
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    backend_->PlayOneShot(StartVoice(source, clip, scale, true).sound);
}

void AudioSystem::Play(AudioSource& source) {
    DropFinished();
    // Only the source's own clip is stopped and replaced; its one-shots play on. This keeps at
    // most one voice per source that is not a one-shot.
    const std::uint64_t id = SourceId(source);
    auto own = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) {
        return v.sound.source == id && !v.sound.oneShot;
    });
    if (own != voices_.end()) {
        backend_->Stop(own->sound);
        voices_.erase(own);
    }
    backend_->Play(StartVoice(source, source.clip, 1, false).sound);
}

void AudioSystem::Pause(AudioSource& source) {
    DropFinished();
    for (Voice& v : voices_) {
        if (v.sound.source != SourceId(source) || v.paused) continue;
        // The position must be taken before `paused` is set, since PositionOf returns the stored
        // value for a paused voice.
        v.position = PositionOf(v);
        v.paused = true;
        backend_->Pause(v.sound);
    }
}

void AudioSystem::UnPause(AudioSource& source) {
    DropFinished();
    for (Voice& v : voices_) {
        if (v.sound.source != SourceId(source) || !v.paused) continue;
        // Restarting the clock leaves out the pause: a voice paused at 3 seconds and resumed 10
        // seconds later goes on from 3.
        v.since = now();
        v.paused = false;
        backend_->Resume(v.sound);
    }
}

void AudioSystem::Stop(AudioSource& source) {
    DropFinished();
    const std::uint64_t id = SourceId(source);
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.sound.source != id) return false;
        backend_->Stop(v.sound);
        return true;
    });
}

// Nothing is dropped in this const method, so voices that have ended but are still listed are
// ruled out by Finished.
bool AudioSystem::IsPlaying(const AudioSource& source) const {
    const std::uint64_t id = SourceId(source);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.sound.source == id && !v.sound.oneShot && !v.paused && !Finished(v);
    });
}

void AudioSystem::OnLate(World&) {
    DropFinished();
    for (Voice& v : voices_) {
        // A voice whose source is gone is stopped here and erased after the loop, as erasing
        // inside it would upset the iteration.
        if (const AudioSource* owner = v.owner.get()) Sync(v, *owner);
        else backend_->Stop(v.sound);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.owner; });
}

double AudioSystem::now() const { return world_.time().realtimeSinceStartup(); }

// The result is in clip seconds and is not wrapped for loops: position 2 plus 3 real seconds at
// pitch 2 gives 8.
double AudioSystem::PositionOf(const Voice& v) const {
    return v.paused ? v.position : v.position + (now() - v.since) * std::abs(v.sound.pitch);
}

bool AudioSystem::Finished(const Voice& v) const {
    return !v.sound.loop && Time::Due(PositionOf(v), v.duration);
}

void AudioSystem::DropFinished() {
    std::erase_if(voices_, [this](const Voice& v) { return Finished(v); });
}

// Copies the source's settings as they are now; Sync later compares against these copies. The
// returned reference is good only until voices_ changes, so callers use it at once.
AudioSystem::Voice& AudioSystem::StartVoice(AudioSource& source, const AudioClipRef& clip,
                                            float volumeScale, bool oneShot) {
    Voice v;
    v.sound.source = SourceId(source);
    v.sound.voice = nextVoice_++;
    v.sound.clip = clip.name();
    v.sound.file = clip.path();
    v.sound.volume = source.mute ? 0.0f : source.volume;
    v.sound.volumeScale = volumeScale;
    v.sound.pitch = source.pitch;
    v.sound.loop = !oneShot && source.loop;
    v.sound.oneShot = oneShot;
    v.sound.sourcePath = source.gameObject().path();
    v.owner = Ref<AudioSource>(source);
    v.duration = ClipDuration(clip);
    v.since = now();
    voices_.push_back(std::move(v));
    return voices_.back();
}

void AudioSystem::Sync(Voice& v, const AudioSource& source) {
    const float volume = source.mute ? 0.0f : source.volume;
    if (volume != v.sound.volume) {
        v.sound.volume = volume;
        backend_->SetVolume(v.sound);
    }
    if (source.pitch != v.sound.pitch) {
        // Time played at the old pitch is banked first. Otherwise 4 seconds already played at
        // pitch 1 would count as 8 after a change to pitch 2.
        v.position = PositionOf(v);
        v.since = now();
        v.sound.pitch = source.pitch;
        backend_->SetPitch(v.sound);
    }
    if (!v.sound.oneShot && source.loop != v.sound.loop) {
        // A looping position runs past the duration, so 7 seconds into a 3-second clip wraps to 1
        // below; left at 7, the voice would count as finished at once.
        v.position = PositionOf(v);
        v.since = now();
        // A clip that stops looping ends at the end of the pass it is in.
        if (!source.loop && v.duration > 0) v.position = std::fmod(v.position, v.duration);
        v.sound.loop = source.loop;
        backend_->SetLoop(v.sound);
    }
}

std::string AudioSystem::Describe(const AudioClipRef& clip) const {
    std::filesystem::path root = world_.settings().assetDir.lexically_normal();
    // A path with a trailing slash has an empty last part, so its parent is taken to get the
    // folder's name.
    if (root.filename().empty()) root = root.parent_path();
    std::string file = clip.path().generic_string();
    if (!root.empty() && !clip.path().empty()) {
        const std::filesystem::path relative =
            clip.path().lexically_normal().lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..")
            file = (root.filename() / relative).generic_string();
    }
    return "audio clip \"" + clip.name() + "\"" + (file.empty() ? "" : " (" + file + ")");
}

// The generation in the high half keeps an object in a reused slot from matching its predecessor's
// voices: generation 2, slot 5 gives 0x200000005.
std::uint64_t AudioSystem::SourceId(const AudioSource& source) {
    const Object::Handle h = source.handle();
    return (static_cast<std::uint64_t>(h.generation) << 32) | h.slot;
}

}  // namespace engine
