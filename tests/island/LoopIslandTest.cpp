// The test island played from the real bootstrap on a fresh save: the prefabs wire themselves,
// and the whole island loop (spawn, order, fetch, hand-over, pay) runs on the shipped assets.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "economy/MoneyManager.h"
#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/PlayerControl.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockBoxControl.h"
#include "production/UnlockWorkerBox.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks the shipped assets in two ways: one test only reads the scene and prefab data, while the
// fixture launches the scene into a live world and plays it. Purchases and taps come first, then
// `Play` steps the world frame by frame and `Observe` copies what each customer shows into `seen`.
// The final assertions add up those records and compare them with the wallet, so the money is
// checked against units seen on stacks. Frames advanced inside `Tap` are not observed.
constexpr const char* kScene = "tests/LoopIsland";

TEST(LoopIslandAssetsTest, TheSceneAndEveryPrefabReadWithNoProblems) {
    EXPECT_EQ(engine::ReadScene(ISLAND_ASSET_DIR, kScene).problems, std::vector<std::string>{});
    // Prefabs the test island does not place (the boat, the other products) are checked alone.
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(ISLAND_ASSET_DIR) / "prefabs")) {
        const std::string name = file.path().stem().string();
        // Wrapping the prefab in a one-object scene sends it through the same reader as a real
        // scene. A non-fatal expectation follows, so one bad prefab does not hide problems in the
        // rest.
        const std::string scene = R"({ "objects": [ { "prefab": ")" + name + R"(" } ] })";
        EXPECT_EQ(engine::ReadSceneText(ISLAND_ASSET_DIR, scene, name).problems,
                  std::vector<std::string>{})
            << name;
    }
}

// What one customer has been seen doing, frame by frame.
struct Seen {
    // Entries are never removed from `seen`, so a record outlives its customer's stay in the shop
    // and still counts in the totals.
    engine::Ref<CustomerControl> customer;
    ProductType product = ProductType::Coconut;
    // The latest sample, not a running sum: it is overwritten on every observed frame.
    int unitsStacked = 0;
    bool left = false;
};

// GoogleTest builds a new fixture for each test, so the world, the records and the overfill count
// all start afresh.
class LoopIslandTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::ScriptedInput input;
    CustomerManager* shop = nullptr;
    MoneyManager* wallet = nullptr;
    std::vector<Seen> seen;
    // Counts per point and per frame: one point overfilled for three frames adds 3, and two points
    // overfilled in the same frame add 2.
    int pointsOverfilled = 0;

    void SetUp() override {
        world.SetInputSource(&input);
        ASSERT_TRUE(testing_support::LaunchInto(world, kScene));
        shop = Find<CustomerManager>("/Shop");
        wallet = Find<MoneyManager>("/GameManager");
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, which is why the tests
        // use `shop` and `wallet` without checking them.
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(wallet, nullptr);
    }

    template <class T>
    T* Find(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // A player's tap on a crate's tap target, through the pointer and the main camera.
    void Tap(const engine::BoxCollider& target) {
        const engine::Camera* camera = engine::Camera::Main(world);
        ASSERT_NE(camera, nullptr);
        // The collider's centre is in its own local space, so it goes to world space first and
        // then to the screen position a pointer would report.
        const glm::vec3 screen =
            camera->WorldToScreenPoint(target.transform().TransformPoint(target.center));
        // The tap is stamped one fixed step ahead of the current time, and the frames advanced
        // afterwards let it come due and be handled before the caller looks at the result.
        input.Add(engine::ScriptedEvent::Tap(
            world.time().realtimeSinceStartup() + world.time().fixedStep(),
            glm::vec2(screen.x, screen.y)));
        world.AdvanceFrames(3);
    }

    // What the station's unlock menu does once bought, then the tap that opens the first slot's
    // crate.
    void BuyStation(const std::string& path) {
        auto* station = Find<ProductionPoint>(path);
        ASSERT_NE(station, nullptr);
        station->SetUnlocked();
        auto* crate = Find<UnlockBoxControl>(path + "/Slot1/Crate");
        ASSERT_NE(crate, nullptr);
        // No frame runs between the unlock and this check, so the crate must appear within
        // `SetUnlocked` itself. The fatal form stops a tap on a crate that is not there yet.
        ASSERT_TRUE(crate->isAppeared) << path;
        Tap(*crate->tapDetectCollider);
        EXPECT_TRUE(Find<GetProductPoint>(path + "/Slot1")->isReady) << path;
    }

    // Steps `seconds` of game time, recording every customer's stack and checking each point
    // after every frame.
    void Play(double seconds) {
        // The cast drops any partial step: with a step of 0.02 s, 30 seconds would give 1500
        // frames.
        const auto frames = static_cast<int>(seconds / world.time().fixedStep());
        for (int i = 0; i < frames; ++i) {
            world.Step(world.time().fixedStep());
            Observe();
        }
    }

    void Observe() {
        // Customers are looked up among the shop's children and matched to their point. Leaving
        // ones are excluded because a replacement may already hold the point: one leaving plus one
        // waiting counts as 1, which is fine, while two waiting add 1 to the overfill count.
        for (const auto& point : shop->customerPoints) {
            int waiting = 0;
            for (engine::Transform* child : shop->transform().children()) {
                const auto* customer = child->gameObject().GetComponent<CustomerControl>();
                if (customer && customer->customerPoint == point &&
                    customer->customerStatus != CustomerStatus::Leaving)
                    ++waiting;
            }
            pointsOverfilled += waiting > 1;
        }
        for (engine::Transform* child : shop->transform().children()) {
            auto* customer = child->gameObject().GetComponent<CustomerControl>();
            // The shop also has children that are not customers, such as its points.
            if (!customer) continue;
            Seen* entry = nullptr;
            for (Seen& s : seen)
                if (s.customer.get() == customer) entry = &s;
            // The product is read once, at first sight, so the totals rely on a customer keeping
            // its product. Growing the vector can move its elements, so `entry` is used only
            // within this pass of the loop.
            if (!entry) entry = &seen.emplace_back(Seen{customer, customer->productType});
            entry->unitsStacked = static_cast<int>(customer->currentStackAmount);
            entry->left = customer->customerStatus == CustomerStatus::Leaving;
        }
    }

    // Stacks of 2 and 1 coconuts and 3 fish give 3 for Coconut. Customers still waiting count too,
    // since a unit may be paid before the order is complete.
    int UnitsOf(ProductType product) const {
        int units = 0;
        for (const Seen& s : seen) units += s.product == product ? s.unitsStacked : 0;
        return units;
    }

    // Counts customers whose last sample showed them leaving.
    int Served() const {
        int served = 0;
        for (const Seen& s : seen) served += s.left;
        return served;
    }

    std::vector<std::string> Complaints() { return testing_support::Complaints(world); }
};

TEST_F(LoopIslandTest, AFreshIslandTakesOrdersButDeliversNothingBeforeItsFirstStationIsBought) {
    auto* point = Find<CustomerPoint>("/Shop/Point1");
    auto* station = Find<ProductionPoint>("/CoconutStation");
    Play(30);

    ASSERT_NE(point->currentCustomer, nullptr);
    EXPECT_EQ(point->currentCustomer->customerStatus, CustomerStatus::OrderTaken);
    // One task stands for one unit, so an order for two leaves exactly two tasks, with no
    // take-order task beside them.
    EXPECT_EQ(static_cast<int>(shop->tasks.size()), point->currentCustomer->productAmount)
        << "the order was taken and its units wait on the board";
    EXPECT_TRUE(station->isFirstChecked) << "a worker tried the unbought station";
    EXPECT_TRUE(world.Find("/CoconutStation/UnlockFrame")->activeSelf());
    EXPECT_EQ(wallet->currentCoin, 20)
        << "a fresh island hands over exactly the first station's price, nothing more";
    EXPECT_FALSE(world.Find("/Worker2")->activeSelf()) << "unhired workers stay away";
    EXPECT_FALSE(world.Find("/WorkerCrate2")->activeSelf());
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(LoopIslandTest, OnceBoughtTheLoopServesEveryPointAndPaysEachStationsPrice) {
    BuyStation("/CoconutStation");
    BuyStation("/FishStation");
    // What the island upgrades will do: two more customer points and a second worker.
    shop->AddOneCustomer(Find<CustomerControl>("/Templates/CustomerA"));
    shop->AddOneCustomer(Find<CustomerControl>("/Templates/CustomerB"));
    auto* crate = Find<UnlockWorkerBox>("/WorkerCrate2");
    crate->SetUnlocked();
    Tap(*crate->tapDetectCollider);
    ASSERT_TRUE(world.Find("/Worker2")->activeSelf());
    // Read after the purchases and the hiring, so only coins gained during `Play` enter the sum
    // below.
    const std::int64_t coinsBefore = wallet->currentCoin;

    Play(240);

    const int coconuts = UnitsOf(ProductType::Coconut);
    const int fish = UnitsOf(ProductType::Fish);
    // Without these two checks the payment equation could hold trivially as 0 = 0, or never
    // exercise one of the prices.
    EXPECT_GT(coconuts, 0);
    EXPECT_GT(fish, 0);
    EXPECT_GE(Served(), 15);
    // For example, 10 coconuts and 5 fish must bring 50 + 40 = 90 coins. Units on unfinished
    // orders are included on both sides.
    EXPECT_EQ(wallet->currentCoin - coinsBefore, 5 * coconuts + 8 * fish)
        << "every unit paid its station's price";
    EXPECT_EQ(wallet->coinText->text, DataManager::CoinFormatting(wallet->currentCoin));
    EXPECT_EQ(pointsOverfilled, 0) << "frames in which a point held two customers";
    for (const auto& point : shop->customerPoints) {
        EXPECT_TRUE(point->gameObject().activeSelf());
        EXPECT_TRUE(point->isUsed) << "a served point is taken again at once";
    }
    EXPECT_TRUE(world.Find("/Shop/Point3/Pier")->activeSelf());
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace
