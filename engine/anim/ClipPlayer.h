// Plays named keyframe clips on an object and those below it: taps, bumps, wiggles, cross-fades.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

class AlphaTarget;
class RectTransform;
class Time;

// Plays named keyframe clips on its object and the objects below it (button taps, counter bumps,
// idle wiggles). One clip plays at a time.
// - Play(name) starts the clip from its start and applies its first pose at once; it restarts a
//   clip that is already playing. Play() plays `defaultClip`.
// - CrossFade(name, fade) starts the clip and blends, over `fade` seconds (0.3 unless given),
//   from the pose the animated properties had at the call to the clip's own values. Cross-fading to
//   the clip that is already playing lets it go on.
// - Time runs on scaled frame time, or on real frame time with `useRealTime` (UI that animates
//   through a pause). The clip advances in the frame step after the each-frame hooks.
// - At its end a Once clip holds exactly its last pose and stops; a Loop clip starts over; a
//   ClampForever clip holds its last pose and counts as playing until stopped.
// - Stop() leaves the pose where it is. Disabling the player stops it; enabling it plays the
//   default clip when `playAutomatically`.
// - An unknown clip name, a track whose target object or alpha target is missing, or whose keys
//   are out of order, is a warning on the log naming the object; nothing else happens.
class ClipPlayer : public Behaviour {
    ENGINE_CLASS(ClipPlayer);

public:
    static constexpr float kDefaultFade = 0.3f;

    std::vector<AnimationClip> clips;
    std::string defaultClip;
    bool playAutomatically = true;
    bool useRealTime = false;

    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeSeconds = kDefaultFade);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

    // The clip playing now ("" when none), its time in seconds, and what was asked for last.
    std::string_view currentClip() const;
    double time() const { return time_; }
    const std::string& lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }

private:
    friend class AnimationSystem;

    // One track of the playing clip, bound to its target; `from` is the pose a fade starts at.
    // The target's layout and alpha components are found once, when the clip starts: components
    // live as long as their object, which `target` watches.
    struct Binding {
        std::size_t track = 0;
        Ref<GameObject> target;
        RectTransform* rect = nullptr;
        AlphaTarget* alpha = nullptr;
        glm::vec3 from{0.0f};
    };

    void OnEnable() override;
    void OnDisable() override;
    void Tick(const Time& time);
    bool Start(std::string_view name, float fadeSeconds);
    void Bind(const AnimationClip& clip);
    void ApplyPose();
    void Warn(std::string_view what) const;

    std::vector<Binding> bindings_;
    std::size_t clip_ = 0;
    double length_ = 0;  // the playing clip's duration, taken when it starts
    bool playing_ = false;
    double time_ = 0;
    float fade_ = 0;  // 0: no fade in progress
    double fadeElapsed_ = 0;
    std::string lastPlayed_;
    int playCount_ = 0;
};

}  // namespace engine
