// Bounces a UI element that should draw the eye, in one of four modes.
#include "effects/UIBoune.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Picks one motion from the flags on enable and runs it in routines that write the object's scale.
// The repeating modes describe their motion as lists of legs and share Bounces; the entrance has
// its own loop because it chains from the current scale, and then starts BouneEffect. Disabling
// and Stop both end in Rest, which stops the routines, nested ones included, since they are all
// started on this behaviour.
ENGINE_REFLECT(UIBoune) {
    r.Field("startScale", &UIBoune::startScale)
        .Field("keepBounding", &UIBoune::keepBounding)
        .Field("lightRay", &UIBoune::lightRay)
        .Field("stableBiggerSmaller", &UIBoune::stableBiggerSmaller)
        .Field("intervalBouncing", &UIBoune::intervalBouncing)
        .Field("interval", &UIBoune::interval)
        .Method("Appear", &UIBoune::Appear)
        .Method("Stop", &UIBoune::Stop);
}

namespace {
const glm::vec3 kUnit{1.0f};
const glm::vec3 kTall{0.9f, 1.2f, 0.9f};
}  // namespace

// Overwrites whatever `startScale` held before, so the scale the object has at creation is the one
// that counts.
void UIBoune::OnCreate() { startScale = transform().localScale(); }

void UIBoune::OnEnable() {
    // Rest leaves the object at unit scale, so the starting scale has to be put back before a mode
    // begins.
    transform().SetLocalScale(startScale);
    if (stableBiggerSmaller) {
        StartRoutine(StableBiggerSmallerEffect(self(), 1.5f));
    } else if (keepBounding) {
        StartRoutine(KeepBouneEffect(self(), 3.5f));
        if (lightRay) lightRay->SetActive(true);
    } else if (intervalBouncing) {
        StopAllRoutines();
        transform().SetLocalScale(startScale);
        StartRoutine(IntervalBoucingEffect(self()));
    } else {
        Appear();
    }
}

void UIBoune::OnDisable() { Rest(); }

void UIBoune::Appear() { StartRoutine(AppearEffect(self(), 2.0f)); }

void UIBoune::Stop() {
    Rest();
    SetEnabled(false);
}

void UIBoune::Rest() {
    // The routines stop before the scale is set below, so that no bounce can write over it
    // afterwards.
    StopAllRoutines();
    if (lightRay) lightRay->SetActive(false);
    transform().SetLocalScale(kUnit);
}

engine::Routine UIBoune::AppearEffect(engine::Ref<engine::GameObject> target, float rate) {
    for (const glm::vec3 to :
         {glm::vec3(0.9f, 1.25f, 0.9f), glm::vec3(1.15f, 0.9f, 1.15f), kUnit}) {
        ScalePhase phase(target->transform().localScale(), to);
        do {
            // With the rate of 2 that Appear passes, the parameter advances by 6 per real second,
            // so each of the three phases takes about a sixth of a second.
            target->transform().SetLocalScale(
                phase.Step(world().time().unscaledDeltaTime() * rate * 3.0f));
            co_await engine::EndOfFrame{};
        } while (phase.running());
    }
    co_await engine::Seconds{kRestSeconds};
    // The entrance hands over to a separate routine and ends, so it plays once while the bounces
    // repeat.
    StartRoutine(BouneEffect(target, 2.5f));
}

engine::Routine UIBoune::BouneEffect(engine::Ref<engine::GameObject> target, float rate) {
    // Four legs make two stretches and returns. At a rate of 2.5 a leg takes about 0.4 seconds, so
    // a round is about 1.6 seconds of motion followed by the rest.
    return Bounces(
        target,
        {{startScale, kTall}, {kTall, startScale}, {startScale, kTall}, {kTall, startScale}}, rate,
        false, kRestSeconds, false);
}

engine::Routine UIBoune::KeepBouneEffect(engine::Ref<engine::GameObject> target, float rate) {
    return Bounces(target, {{startScale, kTall}, {kTall, startScale}}, rate, false, 0, false);
}

engine::Routine UIBoune::IntervalBoucingEffect(engine::Ref<engine::GameObject> target) {
    for (;;) {
        // The wait comes first, so nothing moves until one interval has passed. `interval` is read
        // again on each turn, so a change takes effect from the next wait.
        co_await engine::RealSeconds{static_cast<double>(interval)};
        StartRoutine(IntervalBouneEffect(target, 2.5f));
    }
}

engine::Routine UIBoune::IntervalBouneEffect(engine::Ref<engine::GameObject> target, float rate) {
    // These legs run about the unit scale, not `startScale`, and play once because the loop in
    // IntervalBoucingEffect does the repeating.
    return Bounces(target, {{kUnit, kTall}, {kTall, kUnit}, {kUnit, kTall}, {kTall, kUnit}}, rate,
                   false, 0, true);
}

engine::Routine UIBoune::StableBiggerSmallerEffect(engine::Ref<engine::GameObject> target,
                                                   float rate) {
    return Bounces(target, {{startScale, glm::vec3(1.1f)}, {glm::vec3(1.1f), startScale}}, rate,
                   true, 0, false);
}

// `legs` is taken by value so that the routine keeps its own list: the callers return at once, and
// their temporary lists are gone by the time later frames resume it.
engine::Routine UIBoune::Bounces(engine::Ref<engine::GameObject> target, std::vector<Leg> legs,
                                 float rate, bool scaledTime, double restSeconds, bool once) {
    do {  // NOLINT(bugprone-infinite-loop): unless `once`, bounces until the routine is stopped
        for (const Leg& leg : legs) {
            // Both ends come from the leg, so a round repeats exactly whatever else has written to
            // the scale in between.
            ScalePhase phase(leg.from, leg.to);
            do {
                const engine::Time& time = world().time();
                const float dt = scaledTime ? time.deltaTime() : time.unscaledDeltaTime();
                target->transform().SetLocalScale(phase.Step(dt * rate));
                co_await engine::EndOfFrame{};
            } while (phase.running());
        }
        // A rest of 0 skips the wait altogether, and the next round takes its first step in the
        // same resume.
        if (restSeconds > 0) co_await engine::Seconds{restSeconds};
    } while (!once);
}
