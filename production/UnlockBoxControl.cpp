// The crate of one pick-up slot, opened by a tap to make the slot ready.
#include "production/UnlockBoxControl.h"

#include <glm/vec3.hpp>

#include "controls/SoundManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/TapTest.h"
#include "engine/world/World.h"
#include "production/GetProductPoint.h"

// Shows a slot's crate and waits for a tap. SetAppear stores the slot and arms the crate;
// EachFrame polls the collider and calls BoxTapped, which plays the feedback, hides the crate and
// makes the slot ready.
ENGINE_REFLECT(UnlockBoxControl) {
    r.Field("smokeEffect", &UnlockBoxControl::smokeEffect)
        .Field("tapDetectCollider", &UnlockBoxControl::tapDetectCollider)
        .Method("SetAppear", &UnlockBoxControl::SetAppear)
        .Method("BoxTapped", &UnlockBoxControl::BoxTapped);
}

namespace {
constexpr float kSmokeSeconds = 5;
const glm::vec3 kSmokeOffset{0, 1, 0};
}  // namespace

void UnlockBoxControl::SetAppear(engine::Ref<GetProductPoint> _getProductPoint) {
    getProductPoint = _getProductPoint;
    gameObject().SetActive(true);
    isAppeared = true;
}

void UnlockBoxControl::EachFrame() {
    // `isAppeared` is tested first, so the collider is checked for taps only while the crate is
    // armed.
    if (isAppeared && tapDetectCollider && engine::Tapped(world(), *tapDetectCollider)) BoxTapped();
}

void UnlockBoxControl::BoxTapped() {
    if (SoundManager::instance) {
        SoundManager::instance->PlayBoxSound();
        SoundManager::instance->PlayVibration_Light();
    }
    // Disarms the crate, so it takes no further taps until SetAppear runs again.
    isAppeared = false;
    if (smokeEffect) {
        // The smoke is a separate copy with no parent given, so hiding the crate below does not
        // hide it.
        engine::ParticleEffect& smoke = world().Instantiate(*smokeEffect);
        smoke.transform().SetPosition(transform().position() + kSmokeOffset);
        smoke.gameObject().SetActive(true);
        smoke.Play();
        world().Destroy(smoke.gameObject(), kSmokeSeconds);
    }
    gameObject().SetActive(false);
    if (getProductPoint) getProductPoint->SetReady();
}
