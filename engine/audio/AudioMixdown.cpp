// The sound of a recorded run mixed offline from its clips into 16-bit stereo PCM.
#include "engine/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Turns a recorded call list into samples, and samples into a WAV file. Render walks the calls in
// order: MixSpan adds the unpaused voices into a float buffer up to a call's frame, then Apply
// changes the voice table, so a change is heard from its own frame on. Voices keep pointers into
// sounds_, so its entries must stay while playing_ uses them. The two helpers here write integers
// low byte first, as RIFF wants, whatever the host's byte order.
void PutU16(std::ofstream& out, std::uint32_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(bytes, 2);
}
void PutU32(std::ofstream& out, std::uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

}  // namespace

// A failed load is kept too, as an empty optional, so the file is not tried or warned about again.
// The returned pointer stays good as more clips load, because std::map does not move its entries.
const WavSamples* AudioMixdown::Sound(const AudioVoice& voice) {
    const std::string key = voice.file.string();
    auto found = sounds_.find(key);
    if (found == sounds_.end()) {
        std::string why;
        found = sounds_.emplace(key, WavSamples::Load(voice.file, why)).first;
        if (!found->second && log_)
            log_->Warning("the clip \"" + voice.clip + "\" (" + key +
                          ") is silent in the recording: " + why);
    }
    return found->second ? &*found->second : nullptr;
}

void AudioMixdown::Apply(const AudioCall& call) {
    const AudioVoice& v = call.voice;
    auto it = playing_.find(v.voice);
    switch (call.kind) {
        case AudioCallKind::PlayOneShot:
        case AudioCallKind::Play:
            if (const WavSamples* sound = Sound(v))
                playing_[v.voice] = {sound, 0, Gain(v), v.pitch, v.loop, false};
            return;
        case AudioCallKind::SetListenerVolume: listener_ = call.listenerVolume; return;
        default: break;
    }
    // A voice that ran out was erased by MixSpan, and one whose clip failed to load was never
    // entered, so later calls for either are ignored here.
    if (it == playing_.end()) return;
    Playing& p = it->second;
    switch (call.kind) {
        case AudioCallKind::Pause: p.paused = true; break;
        case AudioCallKind::Resume: p.paused = false; break;
        case AudioCallKind::Stop: playing_.erase(it); break;
        case AudioCallKind::SetVolume: p.gain = Gain(v); break;
        case AudioCallKind::SetPitch: p.pitch = v.pitch; break;
        case AudioCallKind::SetLoop: p.loop = v.loop; break;
        default: break;
    }
}

void AudioMixdown::MixSpan(std::vector<float>& mix, std::int64_t from, std::int64_t to) {
    const auto total = static_cast<std::int64_t>(mix.size() / kChannels);
    for (auto it = playing_.begin(); it != playing_.end();) {
        Playing& p = it->second;
        // Clip frames per mix frame: a 24000 Hz clip in a 48000 Hz mix steps 0.5 at pitch 1 and
        // 1.0 at pitch 2.
        const double step = static_cast<double>(p.pitch) * p.sound->sampleRate / rate_;
        const auto frames = static_cast<double>(p.sound->frames());
        bool ended = frames == 0 || step <= 0;
        for (std::int64_t f = from; f < to && !p.paused && !ended; ++f) {
            // Frames before 0 are not written, but the position still moves, so a clip begun 2
            // seconds before `start` at pitch 1 enters the mix 2 seconds in.
            if (f >= 0 && f < total) {
                const auto at = static_cast<std::size_t>(p.position);
                // Past the last frame a loop blends into frame 0, while other clips repeat the
                // last frame. At position 2.25, frames 2 and 3 weigh 0.75 and 0.25.
                const std::size_t next = at + 1 < p.sound->frames() ? at + 1 : (p.loop ? 0 : at);
                const auto blend = static_cast<float>(p.position - static_cast<double>(at));
                const float gain = p.gain * listener_;
                for (int c = 0; c < kChannels; ++c) {
                    const float s = p.sound->At(at, c) * (1 - blend) + p.sound->At(next, c) * blend;
                    mix[static_cast<std::size_t>(f) * kChannels + static_cast<std::size_t>(c)] +=
                        s * gain;
                }
            }
            p.position += step;
            if (p.position >= frames) {
                // The overshoot is kept so loops do not drift: position 100.5 in a 100-frame clip
                // goes on from 0.5.
                if (p.loop) p.position = std::fmod(p.position, frames);
                else ended = true;
            }
        }
        it = ended ? playing_.erase(it) : std::next(it);
    }
}

std::vector<std::int16_t> AudioMixdown::Render(const std::vector<AudioCall>& calls, double start,
                                               double length) {
    playing_.clear();
    listener_ = 1;
    const auto total = static_cast<std::int64_t>(std::llround(std::max(0.0, length) * rate_));
    std::vector<float> mix(static_cast<std::size_t>(total) * kChannels, 0.0f);
    // Everything sounding before the first call is silence, so the mix starts at the first one.
    const auto frameAt = [&](double time) {
        return static_cast<std::int64_t>(std::llround((time - start) * rate_));
    };
    std::int64_t cursor = calls.empty() ? total : frameAt(calls.front().time);
    for (const AudioCall& call : calls) {
        const std::int64_t at = std::min(total, frameAt(call.time));
        if (at > cursor) MixSpan(mix, cursor, at);
        // The cursor never moves back, so a call timed before its predecessor cannot cause a span
        // to be mixed twice.
        cursor = std::max(cursor, at);
        Apply(call);
    }
    if (cursor < total) MixSpan(mix, cursor, total);
    std::vector<std::int16_t> out(mix.size());
    // Voices may add up beyond 1, so each sum is clamped before scaling: 1.5 becomes 32767 and
    // -1.5 becomes -32767.
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

bool AudioMixdown::WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& mix,
                            std::string& why) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "it cannot be opened for writing";
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples.
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, kChannels);
    PutU32(out, static_cast<std::uint32_t>(rate_));
    PutU32(out, static_cast<std::uint32_t>(rate_ * kChannels * 2));
    PutU16(out, kChannels * 2);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (std::int16_t s : mix) PutU16(out, static_cast<std::uint16_t>(s));
    // Flushing pushes buffered bytes out now, so that a late write error shows in the check below.
    out.flush();
    if (!out) {
        why = "writing it failed (is the disk full?)";
        return false;
    }
    return true;
}

}  // namespace engine
