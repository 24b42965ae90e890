// The authoring rules of one level scene, checked over its objects as built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Where an authored per-object save key is used: the key, the field it is written in
// ("ProductionPoint.keystring"), and the file and object path naming the object.
struct KeyUse {
    std::string key;
    std::string field;
    std::string file;
    std::string path;
};

// The authoring rules of one level scene, checked over its objects as built (fields written,
// no game code run). Each problem is one line "file: object path: what is wrong":
// - station tables: a non-empty CostList, a SellingPriceList at least as long, stars non-empty
//   with strictly rising targetLevel and the last at or above the top level (CostList's length);
// - the island progress total equals the sum of (top level - 1) over the scene's stations;
// - each task board has an unlocked customer point and an unlocked station, and every
//   first-product station is authored unlocked;
// - every wait point, and every place customers appear at or cross to on leaving, lies on the
//   navigation area (see NavCoverage);
// - every per-object save key is set and is none of the game's own keys.
// The keys themselves are collected for the game-wide duplicate test.
class LevelRules {
public:
    LevelRules(const engine::World& world, std::string file);

    std::vector<std::string> Check();
    const std::vector<KeyUse>& keys() const { return keys_; }
    // Every object of the scene, parents before their children.
    const std::vector<const engine::GameObject*>& objects() const { return objects_; }

private:
    void CheckObject(const engine::GameObject& object);
    void CheckStationTables(const engine::GameObject& object);
    void CheckTaskBoard(const engine::GameObject& object);
    void CheckFirstProduct(const engine::GameObject& object);
    void CollectKeys(const engine::GameObject& object);
    void UseKey(const engine::GameObject& object, const std::string& key, std::string_view field);
    void CheckProgressTotal();
    void CheckNavigation();
    void Report(const engine::GameObject& object, const std::string& what);

    const engine::World& world_;
    std::string file_;
    std::vector<std::string> problems_;
    std::vector<KeyUse> keys_;
    std::vector<const engine::GameObject*> objects_;
    int levelsToBuy_ = 0;
};
