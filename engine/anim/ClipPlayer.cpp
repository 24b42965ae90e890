// Plays named keyframe clips on an object and those below it: taps, bumps, wiggles, cross-fades.
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(ClipPlayer) {
    r.Field("clips", &ClipPlayer::clips)
        .Field("defaultClip", &ClipPlayer::defaultClip)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("useRealTime", &ClipPlayer::useRealTime)
        .Method("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop));
}

namespace {

// A UI element's place is its anchored position; its Transform plays no part in layout.
glm::vec3 ReadProperty(const GameObject& target, const RectTransform* rect,
                       const AlphaTarget* alpha, TrackProperty property) {
    // Anchored positions have two components, so z reads as 0. An object without an alpha target
    // reads as fully opaque.
    switch (property) {
        case TrackProperty::LocalScale: return target.transform().localScale();
        case TrackProperty::LocalPosition:
            return rect ? glm::vec3(rect->anchoredPosition, 0.0f)
                        : target.transform().localPosition();
        case TrackProperty::Alpha: return glm::vec3(alpha ? alpha->alpha() : 1.0f);
    }
    return glm::vec3(0.0f);
}

void WriteProperty(GameObject& target, RectTransform* rect, AlphaTarget* alpha,
                   TrackProperty property, glm::vec3 value) {
    // Writes to the same place ReadProperty reads from. An alpha track repeats its value in every
    // component, so x is enough; a UI position drops z.
    switch (property) {
        case TrackProperty::LocalScale: target.transform().SetLocalScale(value); break;
        case TrackProperty::LocalPosition:
            if (rect) rect->anchoredPosition = glm::vec2(value);
            else target.transform().SetLocalPosition(value);
            break;
        case TrackProperty::Alpha:
            if (alpha) alpha->SetAlpha(value.x);
            break;
    }
}

}  // namespace

bool ClipPlayer::Play() {
    if (defaultClip.empty()) {
        Warn("Play() with no default clip");
        return false;
    }
    return Play(defaultClip);
}

// A fade of 0 gives the clip full weight from its first pose.
bool ClipPlayer::Play(std::string_view name) { return Start(name, 0); }

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
    // The request is still recorded and counted, but the clip's time and any fade in progress are
    // left alone.
    if (playing_ && clip_ < clips.size() && clips[clip_].name == name) {
        lastPlayed_ = std::string(name);
        ++playCount_;
        return true;
    }
    // Negative, infinite and NaN fades all become 0, an immediate switch, so the weight computed
    // later stays finite.
    return Start(name, std::isfinite(fadeSeconds) ? std::max(0.0f, fadeSeconds) : 0.0f);
}

// Dropping the bindings leaves the targets as last written. clip_ and time_ keep their values, so
// time() still reports where the clip stopped.
void ClipPlayer::Stop() {
    playing_ = false;
    fade_ = 0;
    bindings_.clear();
}

void ClipPlayer::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ && clip_ < clips.size() && clips[clip_].name == name;
}

const AnimationClip* ClipPlayer::FindClip(std::string_view name) const {
    auto found = std::find_if(clips.begin(), clips.end(),
                              [name](const AnimationClip& c) { return c.name == name; });
    return found == clips.end() ? nullptr : &*found;
}

std::string_view ClipPlayer::currentClip() const {
    return playing_ && clip_ < clips.size() ? std::string_view(clips[clip_].name)
                                            : std::string_view();
}

void ClipPlayer::OnEnable() {
    world().Service<AnimationSystem>().Add(*this);
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

// Stopping first means that a later enable does not resume the old clip.
void ClipPlayer::OnDisable() {
    Stop();
    world().Service<AnimationSystem>().Remove(*this);
}

// A name that is not found returns before anything changes, so the clip already playing goes on.
// playing_ is set before ApplyPose, because a very short Once clip can reach its end inside that
// call and must be able to clear it.
bool ClipPlayer::Start(std::string_view name, float fadeSeconds) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        Warn("no clip named \"" + std::string(name) + "\"");
        return false;
    }
    // Kept as an index rather than a pointer, so it can be checked against the size if `clips`
    // changes later.
    clip_ = static_cast<std::size_t>(clip - clips.data());
    length_ = clip->duration();
    lastPlayed_ = clip->name;
    ++playCount_;
    playing_ = true;
    time_ = 0;
    fade_ = fadeSeconds;
    fadeElapsed_ = 0;
    // Bind must run before ApplyPose: it reads the pose to fade from, which ApplyPose then
    // overwrites.
    Bind(*clip);
    ApplyPose();
    return true;
}

// Each track is checked on its own, so a bad one is reported and skipped while the rest play.
// Bindings therefore can be fewer than tracks, and each one stores its track's index.
void ClipPlayer::Bind(const AnimationClip& clip) {
    bindings_.clear();
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        const std::string where = "clip \"" + clip.name + "\", track " + std::to_string(i);
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            Warn(where + ": no object at \"" + track.path + "\"");
        } else if (track.keys.empty() || !track.KeysAscending()) {
            Warn(where + (track.keys.empty() ? ": no keys" : ": keys are not in ascending time"));
        } else if (track.property == TrackProperty::Alpha &&
                   !target->gameObject().GetComponent<AlphaTarget>()) {
            Warn(where + ": " + target->gameObject().path() + " has nothing with an alpha");
        } else {
            GameObject& object = target->gameObject();
            auto* rect = object.GetComponent<RectTransform>();
            auto* alpha = object.GetComponent<AlphaTarget>();
            // The starting value is what the object shows now, even in the middle of another fade,
            // so interrupting a clip with CrossFade does not jump.
            bindings_.push_back({i, Ref<GameObject>(object), rect, alpha,
                                 ReadProperty(object, rect, alpha, track.property)});
        }
    }
}

void ClipPlayer::Tick(const Time& time) {
    if (!playing_) return;
    // One delta drives both the clip and its fade, so they pause or run together.
    const double delta = useRealTime ? time.unscaledDeltaTime() : time.deltaTime();
    time_ += delta;
    fadeElapsed_ += delta;
    ApplyPose();
}

void ClipPlayer::ApplyPose() {
    // `clips` is public and may have shrunk since the start, so a clip that is no longer there
    // ends the playback.
    if (clip_ >= clips.size()) {
        Stop();
        return;
    }
    const AnimationClip& clip = clips[clip_];
    const double length = length_;
    const bool ends = clip.wrap == ClipWrap::Once && Time::Due(time_, length);
    // Loop wraps: length 2 at time 5 samples at 1, and time_ itself keeps growing. The length test
    // avoids fmod by zero, which gives NaN. The plain minimum serves ClampForever and a Once clip
    // still on its way.
    double at = std::min(time_, length);
    if (ends) at = length;
    else if (clip.wrap == ClipWrap::Loop) at = length > 0 ? std::fmod(time_, length) : 0.0;
    // A Once clip that ends cuts its fade short, so a 0.3 s clip with a 0.5 s fade still finishes
    // exactly on its last pose.
    if (fade_ > 0 && (ends || Time::Due(fadeElapsed_, fade_))) fade_ = 0;
    // At 0.1 s into a 0.4 s fade the weight is 0.25, so a scale going from 1 to 2 is written as
    // 1.25.
    const float weight = fade_ > 0 ? static_cast<float>(fadeElapsed_ / fade_) : 1.0f;

    for (const Binding& binding : bindings_) {
        GameObject* target = binding.target.get();
        // The raw rect and alpha pointers are used only after this check, since they die with the
        // target.
        if (!target || binding.track >= clip.tracks.size()) continue;
        const AnimTrack& track = clip.tracks[binding.track];
        const glm::vec3 value = track.Sample(static_cast<float>(at));
        WriteProperty(*target, binding.rect, binding.alpha, track.property,
                      weight < 1.0f ? glm::mix(binding.from, value, weight) : value);
    }
    // Must come after the loop, because Stop clears the bindings being walked.
    if (ends) Stop();
}

void ClipPlayer::Warn(std::string_view what) const {
    world().log().Warning("ClipPlayer on " + gameObject().path() + ": " + std::string(what));
}

}  // namespace engine
