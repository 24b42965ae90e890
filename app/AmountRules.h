// The rules for the amounts a designer types that the economy pays, charges, waits or moves by.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The rules for the amounts a designer types that the economy and the motion pay, charge, wait or
// move by: each must be a finite number above 0 (a wait may be 0), since a cost of 0 gives a
// station away, a negative price takes coins for a sale, and a speed or production factor of 0
// makes a time infinite. Checked over a scene's objects as built, one line "file: object path:
// what is wrong" per bad amount:
// - costs: ProductionUpgrade.unlockCost (unlock menus) and CostList (upgrade menus),
//   MainUpgradeContent.upgradeCost, NextLevelPanel.nextLevelCost;
// - prices: ProductionPoint.productPrice, ProductionUpgrade.SellingPriceList, and the profit factor
//   of the island upgrades that multiply prices;
// - durations: ProductionPoint.getProductTime, ProductionUpgrade.pressInterval,
//   CustomerPoint.orderWaitingTime (0 or more);
// - speeds: CustomerManager.customerMovingSpeed, and the speed factor of the island upgrades that
//   multiply production or walking speed.
class AmountRules {
public:
    explicit AmountRules(std::string file) : file_(std::move(file)) {}

    std::vector<std::string> Check(const std::vector<const engine::GameObject*>& objects);

private:
    void CheckObject(const engine::GameObject& object);
    // `field` names the class and field ("ProductionPoint.productPrice[3]"); `what` the kind of
    // amount.
    void Amount(const engine::GameObject& object, const std::string& field, double value,
                const char* what, bool zeroAllowed = false);
    template <typename T>
    void Amounts(const engine::GameObject& object, const std::string& field,
                 const std::vector<T>& values, const char* what);

    std::string file_;
    std::vector<std::string> problems_;
};
