// The unlock-sequence advert demo: an empty island comes to life key by key.
#include "demo/CreativeControl_V1_2.h"

#include <string>

#include "economy/ProductionUpgrade.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"

// Clears one station's saved progress on creation, then opens the island piece by piece as number
// keys are pressed. The station is driven through PP, the customers through customerManager, and
// plain scene objects are switched on through Show. The only progress held here is currentCP, an
// index into the manager's customerPoints. No step checks that an earlier one was done; those that
// need a station or a customer point report its absence through Complain, while Show passes over a
// null object in silence.
ENGINE_REFLECT(CreativeControl_V1_2) {
    r.Field("PP", &CreativeControl_V1_2::PP)
        .Field("pUgrade", &CreativeControl_V1_2::pUgrade)
        .Field("gpp_1", &CreativeControl_V1_2::gpp_1)
        .Field("gpp_2", &CreativeControl_V1_2::gpp_2)
        .Field("gpp_3", &CreativeControl_V1_2::gpp_3)
        .Field("gpp_4", &CreativeControl_V1_2::gpp_4)
        .Field("customerManager", &CreativeControl_V1_2::customerManager)
        .Field("firstCustomerPoint", &CreativeControl_V1_2::firstCustomerPoint)
        .Field("worker1", &CreativeControl_V1_2::worker1)
        .Field("worker2", &CreativeControl_V1_2::worker2)
        // The saved progress must be gone before the station, its level and its slots read it.
        .ExecutionOrder(-500);
}

void CreativeControl_V1_2::OnCreate() {
    engine::PrefsStore& prefs = world().prefs();
    const auto forget = [&prefs](const std::string& key) {
        // A key left empty names no entry, so it is passed over.
        if (!key.empty()) prefs.DeleteKey(key);
    };
    if (PP) forget(PP->keystring);
    if (pUgrade) forget(pUgrade->lvKey);
    for (const engine::Ref<GetProductPoint>& slot : {gpp_1, gpp_2, gpp_3, gpp_4})
        if (slot) forget(slot->keystring);
}

// Keys 3 and 5 make the same call, as do 6, 7 and 9, so what opens depends on the presses so far
// and not on the digit. Pressed in order, 3 opens customer point 1 and 5 opens point 2.
void CreativeControl_V1_2::EachFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::Alpha1)) UnlockPP();
    if (input.KeyDown(engine::Key::Alpha2)) Unlock_firstCP();
    if (input.KeyDown(engine::Key::Alpha3)) UnlockNextCP();
    if (input.KeyDown(engine::Key::Alpha4)) Show(worker1);
    if (input.KeyDown(engine::Key::Alpha5)) UnlockNextCP();
    if (input.KeyDown(engine::Key::Alpha6)) UnlockNewOutputPoint();
    if (input.KeyDown(engine::Key::Alpha7)) UnlockNewOutputPoint();
    if (input.KeyDown(engine::Key::Alpha8)) Show(worker2);
    if (input.KeyDown(engine::Key::Alpha9)) UnlockNewOutputPoint();
}

void CreativeControl_V1_2::UnlockPP() {
    if (PP) PP->SetUnlocked();
    else Complain("has no station (PP) to buy");
}

void CreativeControl_V1_2::UnlockNewOutputPoint() {
    if (PP) PP->UnlockNewOutputPoint();
    else Complain("has no station (PP) to open a pick-up slot of");
}

void CreativeControl_V1_2::Unlock_firstCP() {
    // Checked before anything is shown, so a failed press leaves the scene as it was. Point 0
    // stays outside the currentCP count, which is why that starts at 1.
    if (!customerManager || customerManager->customerPoints.empty() ||
        !customerManager->customerPoints.front()) {
        Complain("has no customer point 0 to open");
        return;
    }
    Show(firstCustomerPoint);
    customerManager->StartGenCustomers(customerManager->customerPoints.front());
}

void CreativeControl_V1_2::UnlockNextCP() {
    // A missing manager counts as zero points, so the one comparison below covers both that and an
    // index past the end, and the list is never read in either case. With 3 points, indices 1 and
    // 2 pass and 3 is refused.
    const auto count = customerManager ? customerManager->customerPoints.size() : 0;
    CustomerPoint* point = static_cast<std::size_t>(currentCP) < count
                               ? customerManager->customerPoints[currentCP].get()
                               : nullptr;
    if (!point) {
        Complain("has no customer point " + std::to_string(currentCP) + " to open");
        return;
    }
    point->isUnlocked = true;
    point->gameObject().SetActive(true);
    customerManager->StartGenCustomers(point);
    // Reached only on success, so a press that fails on a null entry tries the same index again
    // next time.
    currentCP += 1;
}

void CreativeControl_V1_2::Show(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(true);
}

// The text passed in must be a verb phrase, since it follows the object's path in the sentence.
void CreativeControl_V1_2::Complain(const std::string& what) {
    world().log().Info("CreativeControl_V1_2 on " + gameObject().path() + " " + what +
                       "; nothing done");
}
