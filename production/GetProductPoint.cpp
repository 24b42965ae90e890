// One pick-up slot of a station: where a worker waits while the slot's ring makes a unit.
#include "production/GetProductPoint.h"

#include "effects/AppearScript.h"
#include "engine/world/World.h"
#include "island/PlayerControl.h"
#include "island/WaitPoint.h"
#include "production/ProductionPoint.h"
#include "production/ProgressCircle.h"
#include "production/UnlockBoxControl.h"
#include "state/SaveKeys.h"

// Carries one pick-up slot from locked, through a crate waiting to be tapped, to ready, and hands
// finished units to the worker holding it. The saved status is read at creation and its visible
// side is restored on the first frame. Afterwards the station calls SetUnlocked, the crate calls
// SetReady, and the ring started by StartGetProduct reports back through GetProductComplete.
// SetReady also tells the station to rebuild its list of ready slots.
ENGINE_REFLECT(GetProductPoint) {
    r.Field("playerWaitPoint", &GetProductPoint::playerWaitPoint)
        .Field("progressCircle", &GetProductPoint::progressCircle)
        .Field("keystring", &GetProductPoint::keystring)
        .Field("unlockBox", &GetProductPoint::unlockBox)
        .Field("productionObj", &GetProductPoint::productionObj)
        .Method("SetUnlocked", &GetProductPoint::SetUnlocked)
        .Method("SetReady", &GetProductPoint::SetReady);
}

void GetProductPoint::OnCreate() {
    // The ring serves two kinds of owner, so it needs both the pointer and the section to report
    // its finished fill here.
    if (progressCircle) {
        progressCircle->getProductPoint = this;
        progressCircle->progressCircleSection = ProgressCircleSection::GetProductionPoint;
    }
    GetStatus();
    // The flags are set at creation because the station collects ready slots on its first frame by
    // reading `isReady`. Status 1 gets its flag from SetUnlocked in OnFirstFrame.
    if (gPPStatus == GPPStatus::Ready) {
        isUnlocked = true;
        isReady = true;
    }
}

void GetProductPoint::OnFirstFrame() {
    if (gPPStatus == GPPStatus::Ready) ShowProductObj(false);
    else if (gPPStatus == GPPStatus::Unlocked) SetUnlocked();
}

void GetProductPoint::GetStatus() {
    const int saved = save_keys::kSlotStatus.For(keystring).Read(world().prefs());
    // The range is checked before the cast, so `gPPStatus` holds only a listed status. A saved 3
    // or -1 logs a warning and loads as 0; the saved value itself is not rewritten here.
    if (saved >= 0 && saved <= static_cast<int>(GPPStatus::Ready)) {
        gPPStatus = static_cast<GPPStatus>(saved);
        return;
    }
    world().log().Warning(
        "GetProductPoint on " + gameObject().path() + ": the saved status under '" + keystring +
        "' is " + std::to_string(saved) + ", not 0, 1 or 2; the slot loads as not unlocked");
    gPPStatus = GPPStatus::Not_Unlocked;
}

void GetProductPoint::GetProductPointSetup(engine::Ref<engine::GameObject> _productObj,
                                           int /*_productPrice*/, float _getProductTime,
                                           engine::Ref<ProductionPoint> _productionPoint) {
    productObj = _productObj;
    getProductTime = _getProductTime;
    productionPoint = _productionPoint;
    // The ring reads its duration when a fill begins, so a new time leaves a fill already under
    // way unchanged.
    if (progressCircle) progressCircle->fillingDuration = _getProductTime;
}

void GetProductPoint::SetUnlocked() {
    isUnlocked = true;
    // Passing itself to the crate is what lets a tap come back as SetReady. On a load with status
    // 1 this same path brings the crate back and writes 1 again.
    if (unlockBox) unlockBox->SetAppear(this);
    save_keys::kSlotStatus.For(keystring).Write(world().prefs(),
                                                static_cast<int>(GPPStatus::Unlocked));
}

void GetProductPoint::SetReady() {
    isReady = true;
    save_keys::kSlotStatus.For(keystring).Write(world().prefs(),
                                                static_cast<int>(GPPStatus::Ready));
    ShowProductObj(true);
    // Must follow `isReady = true`: the station's rebuild tests that flag and would leave this
    // slot out.
    if (productionPoint) productionPoint->UpdateReadyGetProductPoint();
}

void GetProductPoint::ShowProductObj(bool withEffect) {
    if (!productionObj) return;
    // The appear effect is enabled before the object is activated; without the effect the
    // component is left as it is.
    if (AppearScript* appear = withEffect ? productionObj->GetComponent<AppearScript>() : nullptr)
        appear->SetEnabled(true);
    productionObj->SetActive(true);
}

void GetProductPoint::StartGetProduct() {
    if (progressCircle) progressCircle->StartCounting();
}

void GetProductPoint::GetProductComplete() {
    // Both are needed: the template to copy, and the worker as parent and receiver. The ring has
    // already hidden itself by this point.
    if (!productObj || !currentPlayer) {
        world().log().Warning(
            "GetProductPoint on " + gameObject().path() +
            ": a unit was finished with no product template or no worker to take it");
        return;
    }
    engine::GameObject& unit = world().Instantiate(*productObj, &currentPlayer->transform());
    // The unit is a child of the worker, but setting its world position makes it start at the
    // slot.
    unit.transform().SetPosition(transform().position());
    unit.SetActive(true);
    currentPlayer->GetProductComplete(unit);
}
