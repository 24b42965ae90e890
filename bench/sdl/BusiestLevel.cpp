// The busiest level for rendering benchmarks: the bigger island with everything bought, 45 s in.
#include "bench/sdl/BusiestLevel.h"

#include "app/Launch.h"
#include "economy/MainUpgradeContent.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"

namespace bench_support {
namespace {

constexpr const char* kBusiestScene = "MarketScene";

// Saves every station, slot, worker and island upgrade of the loaded level as bought, the way a
// player well into it has them (they take effect once the level loads again).
void BuyEverything(engine::World& world) {
    constexpr auto kEvenInactive = engine::World::FindInactive::Include;
    engine::PrefsStore& prefs = world.prefs();
    for (const ProductionPoint* station : world.FindComponents<ProductionPoint>(kEvenInactive))
        prefs.SetInt(station->keystring, 1);
    for (const GetProductPoint* slot : world.FindComponents<GetProductPoint>(kEvenInactive))
        prefs.SetInt(slot->keystring, static_cast<int>(GPPStatus::Ready));
    for (const UnlockWorkerBox* crate : world.FindComponents<UnlockWorkerBox>(kEvenInactive))
        prefs.SetInt(crate->keystring, static_cast<int>(GPPStatus::Ready));
    for (const MainUpgradeContent* upgrade :
         world.FindComponents<MainUpgradeContent>(kEvenInactive))
        prefs.SetInt(upgrade->keystring, 1);
}

}  // namespace

std::filesystem::path AssetDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

std::unique_ptr<engine::World> BusiestLevel() {
    LaunchOptions options;
    options.assetDir = AssetDir();
    options.scene = kBusiestScene;
    options.seed = 7;
    auto world = Launch(options);
    if (!world) return nullptr;
    // The bootstrap hands over to the level on its first frames.
    for (int i = 0; i < 10 && world->scenes().activeSceneName() != kBusiestScene; ++i)
        world->Step(world->time().fixedStep());
    BuyEverything(*world);
    world->scenes().LoadNow(kBusiestScene);
    world->Advance(45.0);
    return world;
}

}  // namespace bench_support
