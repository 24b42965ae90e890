// One production station: a table making one product, its price, time and pick-up slots.
#include "production/ProductionPoint.h"

#include "economy/ProductionUpgrade.h"
#include "effects/AppearScript.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "production/GetProductPoint.h"
#include "state/SaveKeys.h"

// Runs a station from locked to bought and keeps its slots supplied with product, time and a way
// back to the station. On the first frame the saved purchase decides which menu and table parts
// show; SetUnlocked makes the same change during play, opens a slot and notifies the customer
// manager. Slots report readiness through UpdateReadyGetProductPoint, and GetProductPoint searches
// the resulting list. Speed changes are recomputed here and pushed to the slots.
ENGINE_REFLECT(ProductionPoint) {
    r.Field("customerManager", &ProductionPoint::customerManager)
        .Field("productType", &ProductionPoint::productType)
        .Field("productObj", &ProductionPoint::productObj)
        .Field("productPrice", &ProductionPoint::productPrice)
        .Field("getProductTime", &ProductionPoint::getProductTime)
        .Field("getProductPoints", &ProductionPoint::getProductPoints)
        .Field("keystring", &ProductionPoint::keystring)
        .Field("isUnlocked", &ProductionPoint::isUnlocked)
        .Field("isFirstProduct", &ProductionPoint::isFirstProduct)
        .Field("tableObj", &ProductionPoint::tableObj)
        .Field("unlockFrame", &ProductionPoint::unlockFrame)
        .Field("UnlockMenu", &ProductionPoint::UnlockMenu)
        .Field("productionUpgrade", &ProductionPoint::productionUpgrade)
        .Method("SetUnlocked", &ProductionPoint::SetUnlocked)
        .Method("UnlockNewOutputPoint", &ProductionPoint::UnlockNewOutputPoint)
        .Method("MultipleProductSpeed", &ProductionPoint::MultipleProductSpeed)
        .Method("MultipleProductPrice", &ProductionPoint::MultipleProductPrice);
}

void ProductionPoint::OnCreate() {
    // Kept before any speed factor is applied, as the base for each later division.
    startgetProductTime = getProductTime;
    if (!isFirstProduct) GetIfUnlocked();
}

void ProductionPoint::OnFirstFrame() {
    // For the first product `isUnlocked` may be true before purchase, so the key is read directly;
    // for other stations OnCreate has already loaded the flag.
    const bool bought = isFirstProduct
                            ? save_keys::kStationBought.For(keystring).Read(world().prefs()) != 0
                            : isUnlocked;
    if (bought) {
        ShowMenu(false);
        UpdateGetProductPointSetting();
        UpdateReadyGetProductPoint();
        ShowBought();
    } else {
        ShowMenu(true);
        if (unlockFrame) unlockFrame->SetActive(true);
    }
}

void ProductionPoint::ShowMenu(bool locked) {
    if (UnlockMenu) UnlockMenu->SetEnabled(locked);
    if (productionUpgrade) productionUpgrade->SetEnabled(!locked);
}

void ProductionPoint::ShowBought() {
    if (tableObj) tableObj->SetActive(true);
    if (unlockFrame) unlockFrame->SetActive(false);
}

void ProductionPoint::SetUnlocked() {
    save_keys::kStationBought.For(keystring).Write(world().prefs(), 1);
    isUnlocked = true;
    ShowMenu(false);
    // Slots get their station reference before one is opened, so a later tap on its crate can
    // reach UpdateReadyGetProductPoint.
    UpdateGetProductPointSetting();
    // This only brings out the crate. The slot joins the ready list once the crate is tapped and
    // SetReady runs.
    UnlockNewOutputPoint();
    UpdateReadyGetProductPoint();
    ShowBought();
    // Only a purchase plays the table's appearance; a table already bought at level load stays
    // still.
    if (AppearScript* appear = tableObj ? tableObj->GetComponent<AppearScript>() : nullptr)
        appear->SetEnabled(true);
    // Comes last, when the purchase is saved and the station's flag, slots and visuals are up to
    // date.
    if (customerManager) customerManager->UpdateReadyProductions();
}

void ProductionPoint::GetIfUnlocked() {
    isUnlocked = save_keys::kStationBought.For(keystring).Read(world().prefs()) == 1;
}

void ProductionPoint::UpdateGetProductPointSetting() {
    // Slots keep copies of these values, so this must run again whenever the station's time
    // changes.
    for (const engine::Ref< ::GetProductPoint>& slot : getProductPoints)
        if (slot) slot->GetProductPointSetup(productObj, productPrice, getProductTime, this);
}

void ProductionPoint::UpdateReadyGetProductPoint() {
    // Rebuilding from scratch keeps array order and avoids duplicates when several slots report in
    // turn.
    readyGetProductPoints.clear();
    for (const engine::Ref< ::GetProductPoint>& slot : getProductPoints)
        if (slot && slot->isReady) readyGetProductPoints.push_back(slot);
}

::GetProductPoint* ProductionPoint::GetProductPoint(::GetProductPoint*& getProductPoint) {
    // Cleared first, so the out-parameter and the return value are both null when each ready slot
    // is in use.
    getProductPoint = nullptr;
    for (const engine::Ref< ::GetProductPoint>& slot : readyGetProductPoints) {
        // The search does not claim the slot: until `isUsed` is set, a second call returns the
        // same one. With slots A in use, B and C free, the result is B.
        if (slot && !slot->isUsed) {
            getProductPoint = slot.get();
            break;
        }
    }
    return getProductPoint;
}

::GetProductPoint* ProductionPoint::GetProductPoint() {
    ::GetProductPoint* found = nullptr;
    return GetProductPoint(found);
}

void ProductionPoint::UnlockNewOutputPoint() {
    for (const engine::Ref< ::GetProductPoint>& slot : getProductPoints) {
        // Tests `isUnlocked`, not `isReady`, so a slot whose crate is still waiting counts as
        // opened and the next call moves on. With all slots open, nothing happens.
        if (slot && !slot->isUnlocked) {
            slot->SetUnlocked();
            return;
        }
    }
}

void ProductionPoint::CheckFirstUnlock() {
    if (isFirstChecked) return;
    // Set before the menu is tested, so a call made while the menu is inactive also uses up the
    // single prompt.
    isFirstChecked = true;
    if (UnlockMenu && UnlockMenu->isActiveAndEnabled()) UnlockMenu->UnlockMenuUpdate(true);
}

void ProductionPoint::MultipleProductSpeed(int amount) {
    // Zero would make the division below fail to give a usable time, and a negative factor would
    // give a negative one.
    if (amount <= 0) {
        world().log().Warning("ProductionPoint on " + gameObject().path() +
                              ": MultipleProductSpeed(" + std::to_string(amount) +
                              ") ignored; a speed factor must be at least 1");
        return;
    }
    speedMultiplier *= amount;
    // Divides the authored time by the whole product: 12 s with factors 2 and then 3 gives 6 s,
    // then 12 / 6 = 2 s.
    getProductTime = startgetProductTime / static_cast<float>(speedMultiplier);
    if (productionUpgrade) productionUpgrade->MenuUpdate(true);
    UpdateGetProductPointSetting();
}

void ProductionPoint::MultipleProductPrice(int amount) {
    // Factors accumulate by multiplication, so 2 and then 3 leave 6; the menu is updated after the
    // new value is in place.
    priceMultiplier *= amount;
    if (productionUpgrade) productionUpgrade->MenuUpdate(true);
}
