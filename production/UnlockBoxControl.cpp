// The crate of one pick-up slot, opened by a tap to make the slot ready.
#include "production/UnlockBoxControl.h"

#include "controls/SoundManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/TapTest.h"
#include "engine/world/World.h"
#include "production/CrateSmoke.h"
#include "production/GetProductPoint.h"

ENGINE_REFLECT(UnlockBoxControl) {
    r.Field("smokeEffect", &UnlockBoxControl::smokeEffect)
        .Field("tapDetectCollider", &UnlockBoxControl::tapDetectCollider)
        .Method("SetAppear", &UnlockBoxControl::SetAppear)
        .Method("BoxTapped", &UnlockBoxControl::BoxTapped);
}

void UnlockBoxControl::SetAppear(engine::Ref<GetProductPoint> _getProductPoint) {
    getProductPoint = _getProductPoint;
    gameObject().SetActive(true);
    isAppeared = true;
}

void UnlockBoxControl::EachFrame() {
    if (isAppeared && tapDetectCollider && engine::Tapped(world(), *tapDetectCollider)) BoxTapped();
}

void UnlockBoxControl::BoxTapped() {
    if (SoundManager::instance) {
        SoundManager::instance->PlayBoxSound();
        SoundManager::instance->PlayVibration_Light();
    }
    isAppeared = false;
    PuffCrateSmoke(*this, smokeEffect);
    gameObject().SetActive(false);
    if (getProductPoint) getProductPoint->SetReady();
}
