// Sampling a clip's tracks at a time, keys sharing a time making a step.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

namespace {
// Gives a track's value at a time by blending the two keys around it. Alpha is spread over all
// three components of a vector here, so that opacity and vector tracks share one sampling path.
// Both the search in Sample and the last-key lookup in duration() rely on keys in ascending time,
// the order KeysAscending tests for.
glm::vec3 ValueOf(const AnimKey& key, TrackProperty property) {
    return property == TrackProperty::Alpha ? glm::vec3(key.alpha) : key.value;
}
}  // namespace

void AnimKey::Reflect(StructReflector<AnimKey>& r) {
    r.Field("time", &AnimKey::time).Field("value", &AnimKey::value).Field("alpha", &AnimKey::alpha);
}

void AnimTrack::Reflect(StructReflector<AnimTrack>& r) {
    r.Field("path", &AnimTrack::path)
        .Field("property", &AnimTrack::property)
        .Field("keys", &AnimTrack::keys);
}

void AnimationClip::Reflect(StructReflector<AnimationClip>& r) {
    r.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("wrap", &AnimationClip::wrap)
        .Field("tracks", &AnimationClip::tracks);
}

bool AnimTrack::KeysAscending() const {
    // Equal times count as sorted, so keys at 0, 1, 1, 2 pass and can form a step; an empty list
    // passes too.
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
}

glm::vec3 AnimTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // The first key later than `time`; keys sharing a time make a step, the later one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& key) { return t < key.time; });
    // Outside the keys the nearest end value is held. These two returns also guarantee a key on
    // either side for the blend below.
    if (next == keys.begin()) return ValueOf(keys.front(), property);
    if (next == keys.end()) return ValueOf(keys.back(), property);
    const AnimKey& before = *(next - 1);
    // The search leaves `before.time` <= `time` < `next->time`, so the divisor is above zero even
    // where keys share a time. Keys at 1 and 3 sampled at 1.5 give 0.25, a quarter of the way.
    const float fraction = (time - before.time) / (next->time - before.time);
    return glm::mix(ValueOf(before, property), ValueOf(*next, property), fraction);
}

float AnimationClip::duration() const {
    // A positive length wins even when keys lie beyond it; otherwise the latest key of all tracks
    // decides, and a clip without keys lasts 0.
    if (length > 0) return length;
    float last = 0;
    for (const AnimTrack& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    return last;
}

}  // namespace engine
