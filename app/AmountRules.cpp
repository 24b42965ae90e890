// The rules for the amounts a designer types that the economy pays, charges, waits or moves by.
#include "app/AmountRules.h"

#include <cmath>
#include <cstdio>

#include "core/GameEnums.h"
#include "economy/MainUpgradeContent.h"
#include "economy/NextLevelPanel.h"
#include "economy/ProductionUpgrade.h"
#include "engine/object/GameObject.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "production/ProductionPoint.h"

// Goes through the given objects and tests the amounts held by their economy components, gathering
// one line of text for each bad value. CheckObject looks for each known component and hands its
// fields to Amount, directly or through Amounts for lists; Amount appends to problems_, which
// Check returns. The list is not cleared here, so a second call on the same instance adds to the
// earlier findings. The object pointers must not be null.
std::vector<std::string> AmountRules::Check(const std::vector<const engine::GameObject*>& objects) {
    for (const engine::GameObject* object : objects) CheckObject(*object);
    return problems_;
}

// The component tests are separate rather than an else chain, so an object carrying several
// components has each of them checked.
void AmountRules::CheckObject(const engine::GameObject& object) {
    if (const auto* menu = object.GetComponent<ProductionUpgrade>()) {
        // An unlock menu is tested for its unlock cost alone, any other menu for its lists and
        // press interval; the fields of the other kind are left untested.
        if (menu->isUnlockMenu) {
            Amount(object, "ProductionUpgrade.unlockCost", static_cast<double>(menu->unlockCost),
                   "a cost");
        } else {
            Amounts(object, "ProductionUpgrade.CostList", menu->CostList, "a cost");
            Amounts(object, "ProductionUpgrade.SellingPriceList", menu->SellingPriceList,
                    "a price");
            Amount(object, "ProductionUpgrade.pressInterval", menu->pressInterval, "a duration");
        }
    }
    if (const auto* upgrade = object.GetComponent<MainUpgradeContent>()) {
        Amount(object, "MainUpgradeContent.upgradeCost", static_cast<double>(upgrade->upgradeCost),
               "a cost");
        // Only the factor that belongs to the upgrade's type is tested, so an unused factor may
        // stay at zero without being reported.
        switch (upgrade->mainUpgradeType) {
            case MainUpgradeType::xProfit:
            case MainUpgradeType::GlobalProfit:
                Amount(object, "MainUpgradeContent.multipleProfitAmount",
                       upgrade->multipleProfitAmount, "a price factor");
                break;
            case MainUpgradeType::xProductionSpeed:
                Amount(object, "MainUpgradeContent.multipleProductionSpeedAmount",
                       upgrade->multipleProductionSpeedAmount, "a speed factor");
                break;
            case MainUpgradeType::xWalkingSpeed:
                Amount(object, "MainUpgradeContent.multipleWalkingSpeedAmount",
                       upgrade->multipleWalkingSpeedAmount, "a speed factor");
                break;
            // These types have no factor to test; their cost was tested above. With no default
            // case, a compiler that warns about unhandled enum values can point out a newly added
            // type.
            case MainUpgradeType::AddOneCustomer:
            case MainUpgradeType::AddOneWorker: break;
        }
    }
    if (const auto* panel = object.GetComponent<NextLevelPanel>())
        Amount(object, "NextLevelPanel.nextLevelCost", static_cast<double>(panel->nextLevelCost),
               "a cost");
    if (const auto* station = object.GetComponent<ProductionPoint>()) {
        Amount(object, "ProductionPoint.productPrice", station->productPrice, "a price");
        Amount(object, "ProductionPoint.getProductTime", station->getProductTime, "a duration");
    }
    // The one amount here for which zero passes: 0 is accepted, -1 is reported.
    if (const auto* point = object.GetComponent<CustomerPoint>())
        Amount(object, "CustomerPoint.orderWaitingTime", point->orderWaitingTime, "a wait", true);
    if (const auto* board = object.GetComponent<CustomerManager>())
        Amount(object, "CustomerManager.customerMovingSpeed", board->customerMovingSpeed,
               "a speed");
}

void AmountRules::Amount(const engine::GameObject& object, const std::string& field, double value,
                         const char* what, bool zeroAllowed) {
    // NaN and both infinities fail the first test, so they are reported even where zero is
    // allowed.
    if (std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0))) return;
    char text[32];
    // %g keeps six significant digits, so 1500000 would read 1.5e+06, and its longest output fits
    // the buffer easily.
    std::snprintf(text, sizeof text, "%g", value);
    // A price of 0 ends in "is 0; a price must be above 0"; for NaN the ending is "must be a
    // finite number above 0".
    problems_.push_back(file_ + ": " + object.path() + ": " + field + " is " + text + "; " + what +
                        " must be " + (std::isfinite(value) ? "" : "a finite number ") +
                        (zeroAllowed ? "0 or more" : "above 0"));
}

// Converting to double lets integer and floating-point lists share one test; rounding a huge
// integer cannot change its sign or make it zero. The zero-based index goes into the field name,
// as in CostList[2], and an empty list reports nothing.
template <typename T>
void AmountRules::Amounts(const engine::GameObject& object, const std::string& field,
                          const std::vector<T>& values, const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i)
        Amount(object, field + "[" + std::to_string(i) + "]", static_cast<double>(values[i]), what);
}
