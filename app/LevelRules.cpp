// The authoring rules of one level scene, checked over its objects as built.
#include "app/LevelRules.h"

#include <cstdio>
#include <functional>

#include "app/NavCoverage.h"
#include "economy/MainProgression.h"
#include "economy/MainUpgradeContent.h"
#include "economy/ProductionUpgrade.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/WaitPoint.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"
#include "state/SaveKeys.h"

namespace {

// How far to the side, and how deep along z, customers appear beside their point (twice as far
// to the side when they leave); see the customer's spawn and leave rules.
constexpr float kSideDepth = 10.0f;

// Goes depth first and appends to `out`, so calling it for each root gathers the whole scene in
// one list.
void Walk(const engine::GameObject& object, std::vector<const engine::GameObject*>& out) {
    out.push_back(&object);
    for (const engine::Transform* child : object.transform().children())
        Walk(child->gameObject(), out);
}

// Gives text such as "(1.5, 0, -10)". %g drops trailing zeros, and at about a dozen characters a
// number at most, three of them fit the buffer.
std::string Where(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

}  // namespace

// The object list is taken once, here, so objects added to the world later are not checked. The
// world is held by reference and objects_ holds plain pointers into it, so it must outlive this
// object.
LevelRules::LevelRules(const engine::World& world, std::string file)
    : world_(world), file_(std::move(file)) {
    for (const engine::GameObject* root : world.roots()) Walk(*root, objects_);
}

// The pass over the objects must come first: it sums levelsToBuy_, which CheckProgressTotal then
// compares, and a MainProgression may stand before the stations in the list. The sum, the keys and
// the problems build up in members, so call Check once per instance; a second call would count
// every station twice.
std::vector<std::string> LevelRules::Check() {
    for (const engine::GameObject* object : objects_) CheckObject(*object);
    CheckProgressTotal();
    CheckNavigation();
    return problems_;
}

void LevelRules::Report(const engine::GameObject& object, const std::string& what) {
    problems_.push_back(file_ + ": " + object.path() + ": " + what);
}

void LevelRules::CheckObject(const engine::GameObject& object) {
    CheckStationTables(object);
    CheckTaskBoard(object);
    CheckFirstProduct(object);
    CollectKeys(object);
}

void LevelRules::CheckStationTables(const engine::GameObject& object) {
    const auto* upgrade = object.GetComponent<ProductionUpgrade>();
    // A component marked as an unlock menu is left out of both the table rules and the progress
    // total.
    if (!upgrade || upgrade->isUnlockMenu) return;
    const int topLevel = static_cast<int>(upgrade->CostList.size());
    // The first level is not counted as one to buy: a CostList of 5 entries adds 4. The test keeps
    // an empty list from taking 1 off the sum.
    levelsToBuy_ += topLevel > 0 ? topLevel - 1 : 0;
    if (topLevel == 0)
        Report(object, "ProductionUpgrade.CostList is empty; a station needs at least one level");
    // An empty CostList can never trip this test, so it is not reported a second time through the
    // prices.
    if (upgrade->SellingPriceList.size() < upgrade->CostList.size())
        Report(object, "ProductionUpgrade.SellingPriceList has " +
                           std::to_string(upgrade->SellingPriceList.size()) +
                           " entries, fewer than CostList's " + std::to_string(topLevel));
    const auto& stars = upgrade->stars;
    // The return matters, since stars.back() further down needs at least one star.
    if (stars.empty()) {
        Report(object, "ProductionUpgrade.stars is empty");
        return;
    }
    // Compares neighbours, with stars numbered from 0: targets 2, 5, 5 report star 2 as not above
    // star 1's 5.
    for (std::size_t i = 1; i < stars.size(); ++i)
        if (stars[i].targetLevel <= stars[i - 1].targetLevel)
            Report(object, "ProductionUpgrade.stars are not sorted: star " + std::to_string(i) +
                               " targets level " + std::to_string(stars[i].targetLevel) +
                               ", not above star " + std::to_string(i - 1) + "'s " +
                               std::to_string(stars[i - 1].targetLevel));
    // With 10 entries in CostList, a last star at level 10 or more passes and one at 8 is
    // reported. Only the last star is looked at, so this relies on the rising order tested above.
    if (stars.back().targetLevel < topLevel)
        Report(object, "ProductionUpgrade.stars: the last star targets level " +
                           std::to_string(stars.back().targetLevel) + ", below the top level " +
                           std::to_string(topLevel));
}

void LevelRules::CheckTaskBoard(const engine::GameObject& object) {
    const auto* board = object.GetComponent<CustomerManager>();
    if (!board) return;
    bool openPoint = false, openStation = false;
    // Null entries are passed over and one unlocked entry is enough. An empty list leaves the flag
    // false and is reported like a list with everything locked.
    for (const auto& point : board->customerPoints) openPoint |= point && point->isUnlocked;
    for (const auto& station : board->productionPoints)
        openStation |= station && station->isUnlocked;
    if (!openPoint) Report(object, "CustomerManager.customerPoints has no point authored unlocked");
    if (!openStation)
        Report(object, "CustomerManager.productionPoints has no station authored unlocked");
}

void LevelRules::CheckFirstProduct(const engine::GameObject& object) {
    const auto* station = object.GetComponent<ProductionPoint>();
    if (station && station->isFirstProduct && !station->isUnlocked)
        Report(object, "ProductionPoint is the first-product station but isUnlocked is false");
}

void LevelRules::CollectKeys(const engine::GameObject& object) {
    using namespace save_keys;
    // The tests are independent, not a chain of else: an object with several of these components
    // adds a key for each. An unlock menu's lvKey is skipped, as its tables are.
    if (const auto* c = object.GetComponent<ProductionPoint>())
        UseKey(object, c->keystring, kStationBought.field());
    if (const auto* c = object.GetComponent<ProductionUpgrade>(); c && !c->isUnlockMenu)
        UseKey(object, c->lvKey, kStationLevel.field());
    if (const auto* c = object.GetComponent<GetProductPoint>())
        UseKey(object, c->keystring, kSlotStatus.field());
    if (const auto* c = object.GetComponent<MainUpgradeContent>())
        UseKey(object, c->keystring, kIslandUpgradeBought.field());
    if (const auto* c = object.GetComponent<UnlockWorkerBox>())
        UseKey(object, c->keystring, kCrateStatus.field());
}

void LevelRules::UseKey(const engine::GameObject& object, const std::string& key,
                        std::string_view field) {
    // An empty key is reported but not collected; otherwise all the unset keys would also be
    // reported as duplicates of one another.
    if (key.empty()) {
        Report(object, std::string(field) + " is empty; the object has nowhere to save");
        return;
    }
    // A key that clashes with the game's own is still collected below, so a second object using it
    // shows up in the duplicate test as well.
    if (const save_keys::Entry* own = save_keys::OwnEntry(key))
        Report(object, std::string(field) + " \"" + key +
                           "\" is one of the game's own saved keys (written by " +
                           std::string(own->writers) + ")");
    keys_.push_back({key, std::string(field), file_, object.path()});
}

// Two stations with 5 and 3 levels give 4 + 2 = 6 to buy, and each MainProgression in the scene
// must say 6. A scene without one reports nothing here.
void LevelRules::CheckProgressTotal() {
    for (const engine::GameObject* object : objects_) {
        const auto* progress = object->GetComponent<MainProgression>();
        if (progress && progress->totalUpgradesCount != levelsToBuy_)
            Report(*object, "MainProgression.totalUpgradesCount is " +
                                std::to_string(progress->totalUpgradesCount) +
                                " but the stations have " + std::to_string(levelsToBuy_) +
                                " levels to buy (the sum of top level - 1)");
    }
}

void LevelRules::CheckNavigation() {
    const NavCoverage ground(world_);
    for (const engine::GameObject* object : objects_) {
        if (object->GetComponent<WaitPoint>() && !ground.Covers(object->transform().position()))
            Report(*object, "wait point at " + Where(object->transform().position()) +
                                " is off the navigation area");
        const auto* point = object->GetComponent<CustomerPoint>();
        const auto* board = point ? point->customerManager.get() : nullptr;
        // Without a board there is no appearDistance, and without a wait point no place to measure
        // from, so the point is skipped.
        if (!board || !point->customerWaitPoint) continue;
        const glm::vec3 w = point->customerWaitPoint->transform().position();
        // The depth runs away from z = 0: a wait point at z = 4 gives 10, one at z = -4 or exactly
        // 0 gives -10.
        const float depth = w.z > 0 ? kSideDepth : -kSideDepth;
        std::vector<float> sides{-1.0f, 1.0f};
        // A point with a fixed direction is tested only on the side its wait point lies on, with x
        // = 0 counted as the negative side; the others are tested on both.
        if (point->isFixedDirection) sides = {w.x > 0 ? 1.0f : -1.0f};
        for (float side : sides) {
            // Tests four places a side. For a wait point at (3, 0, 4) and an appearDistance of 6,
            // the positive side has customers appear at x = 9 and leave at x = 15, each at z = 4
            // and z = 14; the negative side gives x = -3 and x = -9.
            for (float along : {0.0f, depth}) {
                const glm::vec3 appear{w.x + side * board->appearDistance, w.y, w.z + along};
                const glm::vec3 leave{w.x + side * 2 * board->appearDistance, w.y, w.z + along};
                if (!ground.Covers(appear))
                    Report(*object,
                           "customers appear at " + Where(appear) + ", off the navigation area");
                if (!ground.Covers(leave))
                    Report(*object, "customers leave across to " + Where(leave) +
                                        ", off the navigation area");
            }
        }
    }
}
