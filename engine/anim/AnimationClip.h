// Keyframe clips: tracks of scale, position and alpha keys, and what a clip does at its end.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/EnumInfo.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

// What a track animates on its target object.
// LocalPosition moves a UI element (one with a RectTransform) by its anchored position.
ENGINE_ENUM(TrackProperty, LocalScale, LocalPosition, Alpha);
// What a clip does at its end: stop there (Once), start again (Loop), or hold its last pose and
// keep counting as playing until stopped (ClampForever).
ENGINE_ENUM(ClipWrap, Once, Loop, ClampForever);

// One key of a track: the value at `time` seconds from the clip's start. Scale and position
// tracks read `value`, alpha tracks read `alpha`.
struct AnimKey {
    float time = 0;
    glm::vec3 value{0.0f};
    float alpha = 1;

    static void Reflect(StructReflector<AnimKey>& r);
};

// One property of one object, keyed over time. `path` names the target below the clip player's
// object ("Icon/Glow"); "" is that object itself. Keys are in ascending time.
struct AnimTrack {
    std::string path{};
    TrackProperty property = TrackProperty::LocalScale;
    std::vector<AnimKey> keys{};

    bool KeysAscending() const;
    // The value at `time`: linear between the keys around it, the first key's value before the
    // first key and the last key's after the last. Alpha tracks give their alpha in every
    // component. A track without keys gives zero.
    glm::vec3 Sample(float time) const;

    static void Reflect(StructReflector<AnimTrack>& r);
};

// A named clip as scene data authors it on a clip player:
//   { "name": "Ani_ButtonTap", "wrap": "Once", "tracks": [ { "property": "LocalScale",
//     "keys": [ {"time": 0, "value": [1, 1, 1]}, {"time": 0.1, "value": [0.9, 1.2, 0.9]} ] } ] }
// `length` of 0 means the time of the latest key of any track.
struct AnimationClip {
    std::string name{};
    float length = 0;
    ClipWrap wrap = ClipWrap::Once;
    std::vector<AnimTrack> tracks{};

    float duration() const;

    static void Reflect(StructReflector<AnimationClip>& r);
};

}  // namespace engine
