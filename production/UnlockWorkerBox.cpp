// The crate of one worker, whose tap hires the worker, its status saved.
#include "production/UnlockWorkerBox.h"

#include "controls/SoundManager.h"
#include "engine/physics/TapTest.h"
#include "engine/world/World.h"
#include "production/CrateSmoke.h"
#include "state/SaveKeys.h"

// Keeps one worker's hire state in step between the preferences store and the scene. Waking reads
// the status saved under keystring and sets the crate and the worker object to match it.
// SetUnlocked takes status 0 to 1 and shows the crate, and a tap found in EachFrame goes to
// BoxTapped, which stores 2, shows the worker and hides the crate.
ENGINE_REFLECT(UnlockWorkerBox) {
    r.Field("smokeEffect", &UnlockWorkerBox::smokeEffect)
        .Field("tapDetectCollider", &UnlockWorkerBox::tapDetectCollider)
        .Field("keystring", &UnlockWorkerBox::keystring)
        .Field("Worker", &UnlockWorkerBox::Worker)
        .Method("SetUnlocked", &UnlockWorkerBox::SetUnlocked)
        .Method("BoxTapped", &UnlockWorkerBox::BoxTapped);
}

namespace {
constexpr int kHired = static_cast<int>(GPPStatus::Ready);
}  // namespace

void UnlockWorkerBox::OnCreate() {
    loaded_ = true;
    GetStatus();
    switch (gPPStatus) {
        case GPPStatus::Not_Unlocked: gameObject().SetActive(false); break;
        case GPPStatus::Unlocked: break;
        case GPPStatus::Ready:
            if (Worker) Worker->SetActive(true);
            gameObject().SetActive(false);
            break;
        default:
            world().log().Warning(
                "UnlockWorkerBox on " + gameObject().path() + ": the saved status under '" +
                keystring + "' is " + std::to_string(static_cast<int>(gPPStatus)) +
                ", not 0, 1 or 2; the crate stays as authored and the value is kept");
    }
}

// The stored number is cast without a range check, so a value outside the enum reaches the default
// case of OnCreate.
void UnlockWorkerBox::GetStatus() {
    gPPStatus =
        static_cast<GPPStatus>(save_keys::kCrateStatus.For(keystring).Read(world().prefs()));
}

void UnlockWorkerBox::SetUnlocked() {
    // A crate authored inactive has not read its key yet: waking it restores the saved picture
    // first, so a replayed upgrade never overwrites a hired worker's status.
    if (!loaded_) gameObject().SetActive(true);
    // Waiting, hired and unrecognised statuses stop here, so none of them is overwritten.
    if (gPPStatus != GPPStatus::Not_Unlocked) return;
    gPPStatus = GPPStatus::Unlocked;
    save_keys::kCrateStatus.For(keystring).Write(world().prefs(),
                                                 static_cast<int>(GPPStatus::Unlocked));
    // OnCreate hides a crate whose status is 0, even one woken a few lines above, so it has to be
    // shown again here.
    gameObject().SetActive(true);
}

void UnlockWorkerBox::EachFrame() {
    // The status is tested first, so a crate left showing by an unrecognised status does not
    // answer taps; without a collider there is nothing to tap.
    if (gPPStatus == GPPStatus::Unlocked && tapDetectCollider &&
        engine::Tapped(world(), *tapDetectCollider))
        BoxTapped();
}

void UnlockWorkerBox::BoxTapped() {
    PuffCrateSmoke(*this, smokeEffect);
    save_keys::kCrateStatus.For(keystring).Write(world().prefs(), kHired);
    if (Worker) Worker->SetActive(true);
    gameObject().SetActive(false);
    if (SoundManager::instance) {
        SoundManager::instance->PlayBoxSound();
        SoundManager::instance->PlayVibration_Light();
    }
}
