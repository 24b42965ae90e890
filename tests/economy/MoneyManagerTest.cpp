// Tests of the wallet: saved balance and gems, each coin change saved, reward flights, shakes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "tests/economy/WalletScene.h"

namespace economy_test {
namespace {

// Runs a real wallet inside a small scene and compares the places where a balance shows up: the
// wallet's fields, the shared data, the label, the prefs in memory and what was flushed to the
// store. Coins added are written but not flushed, while a spend or a reset flushes. Rewards can
// also fly across the HUD, and then the balance changes only on landing. Tests of flights stop or
// run the game clock to tell gem flights, which ignore a pause, from coin flights, which wait.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

using CoinEvent = std::pair<std::int64_t, bool>;

// A camera projection round trip is exact only up to float rounding.
void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The callback keeps a reference to the vector, so the vector must outlive the subscription. The
// tests declare it first, and it is therefore destroyed last.
engine::Subscription Record(MoneyManager& wallet, std::vector<CoinEvent>& events) {
    return wallet.onCoinUpdate.Subscribe(
        [&events](std::int64_t amount, bool isAdding) { events.emplace_back(amount, isAdding); });
}

TEST(MoneyManagerTest, OnCreateShowsTheSavedBalanceAndGems) {
    // The balance is stored as text and the gem count as an integer. A negative saved balance is
    // kept as it is and not raised to 0.
    WalletScene scene({{"currentCoin", std::string("-20")}, {"currentGem", 3}});
    EXPECT_EQ(scene.wallet->currentCoin, -20);
    EXPECT_EQ(scene.coinText->text, "-20");
    EXPECT_EQ(scene.wallet->currentGem, 3);
    EXPECT_EQ(scene.gemText->text, "3");
    EXPECT_EQ(scene.wallet->cam.get(), scene.camera);
    EXPECT_EQ(scene.wallet->canvas.get(), scene.canvas);
    EXPECT_TRUE(scene.wallet->CanvasRect);
}

struct CoinCase {
    const char* name;
    const char* saved;  // nullptr: a fresh install
    std::function<void(MoneyManager&)> change;
    std::int64_t balance;
    std::vector<CoinEvent> events;
    const char* label;
    const char* flushed;  // what a flush left in the store: "" when none ran
};

// The last column tells a write from a flush. After an add the store still holds the old value,
// for example 100 while the balance is 1250. A reset flushes but reports no event. At the limits
// the balance stops instead of wrapping: 100 + kMax stays kMax, and -100 - kMax, which lies below
// the range, becomes kMin.
TEST(MoneyManagerTest, EachCoinChangeShowsSavesAndReportsTheBalanceAfterIt) {
    const std::vector<CoinCase> cases = {
        {"add zero", nullptr, [](MoneyManager& w) { w.AddCoin(0); }, 0, {{0, true}}, "0", ""},
        {"add",
         "100",
         [](MoneyManager& w) { w.AddCoin(1150); },
         1250,
         {{1250, true}},
         "1.2k",
         "100"},
        {"spend to exactly 0",
         "250",
         [](MoneyManager& w) { w.ReduceCoin(250); },
         0,
         {{0, false}},
         "0",
         "0"},
        {"spend below 0",
         "100",
         [](MoneyManager& w) { w.ReduceCoin(250); },
         -150,
         {{-150, false}},
         "-150",
         "-150"},
        {"reset", "1500", [](MoneyManager& w) { w.ResetCoin(); }, 0, {}, "0", "0"},
        {"add past the limit",
         "100",
         [](MoneyManager& w) { w.AddCoin(kMax); },
         kMax,
         {{kMax, true}},
         "9.2ab",
         "100"},
        {"spend past the limit",
         "-100",
         [](MoneyManager& w) { w.ReduceCoin(kMax); },
         kMin,
         {{kMin, false}},
         "-9223372036854775808",
         "-9223372036854775808"},
    };
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefsStore::Values saved;
        // A fresh install has no key at all, which is different from a saved 0.
        if (c.saved) saved.emplace("currentCoin", std::string(c.saved));
        WalletScene scene(std::move(saved));
        std::vector<CoinEvent> events;
        // Recording starts after the scene is built, so only the events of the change under test
        // are collected.
        const engine::Subscription recording = Record(*scene.wallet, events);

        c.change(*scene.wallet);

        EXPECT_EQ(scene.wallet->currentCoin, c.balance);
        EXPECT_EQ(scene.data->currentCoin, c.balance);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(scene.coinText->text, c.label);
        EXPECT_EQ(scene.world.prefs().GetString("currentCoin"), std::to_string(c.balance));
        EXPECT_EQ(scene.Flushed("currentCoin"), c.flushed);
    }
}

TEST(MoneyManagerTest, GemsAreWrittenUnflushedUntilASpendSavesTheWholeState) {
    WalletScene scene({{"currentCoin", std::string("100")}, {"currentGem", 3}});
    // 3 + 2 = 5 reaches the label, the data and the prefs in memory, while the store still holds
    // 3.
    scene.wallet->AddGem(2);
    EXPECT_EQ(scene.gemText->text, "5");
    EXPECT_EQ(scene.data->currentGem, 5);
    EXPECT_EQ(scene.world.prefs().GetInt("currentGem"), 5);
    EXPECT_EQ(scene.Flushed("currentGem"), "3");

    // The spend flushes everything written so far: the 5 gems as well as the coins, 100 + 40 - 10
    // = 130.
    scene.wallet->AddCoin(40);
    scene.wallet->ReduceCoin(10);
    EXPECT_EQ(scene.Flushed("currentGem"), "5");
    EXPECT_EQ(scene.Flushed("currentCoin"), "130");
}

TEST(MoneyManagerTest, GemFlightsLandOneGemEachWhileTheGameIsPaused) {
    WalletScene scene;
    // The game clock stands still for the whole test, so the flights can only move on unscaled
    // time.
    scene.world.time().SetTimeScale(0);
    scene.Frame();
    engine::Transform& hud = scene.canvas->transform();
    const std::size_t hudChildren = hud.childCount();
    // A count of zero or less must launch nothing.
    scene.wallet->AddGemFromUI({100, 200, 0}, 0);
    scene.wallet->AddGemFromUI({100, 200, 0}, -2);
    EXPECT_EQ(hud.childCount(), hudChildren);

    // Delays a frame pair apart, then each flight's curve offset and flight time, in draw order.
    for (double delay : {0.12, 0.16, 0.2, 0.24, 0.28}) scene.world.random().Queue(delay);
    // Each gem takes three draws after the five delays, 20 values in all. The queue is consumed in
    // order, so a change in the order or number of draws in the wallet has to be repeated here.
    for (int gem = 0; gem < 5; ++gem)
        for (double value : {0.0, 30.0, 0.3}) scene.world.random().Queue(value);
    scene.wallet->AddGemFromUI({100, 200, 0}, 5);

    ASSERT_EQ(hud.childCount(), hudChildren + 5);
    // New gems are appended after the existing HUD children, so the old child count is the index
    // of the first gem.
    for (std::size_t i = hudChildren; i < hud.childCount(); ++i) {
        const engine::GameObject& gem = hud.child(i).gameObject();
        EXPECT_TRUE(gem.activeInHierarchy());
        ExpectNear(gem.GetComponent<engine::RectTransform>()->screenPosition(), {100, 200});
    }
    EXPECT_EQ(scene.wallet->currentGem, 0);

    std::vector<std::string> labels;
    // The loop is limited to 60 frames, so a gem that never lands fails the test instead of
    // hanging it. A label is recorded only when it changes, so two gems landing in one frame would
    // leave a gap in the list.
    for (int frame = 0; frame < 60 && scene.wallet->currentGem < 5; ++frame) {
        scene.Frame();
        if (labels.empty() || labels.back() != scene.gemText->text)
            labels.push_back(scene.gemText->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(scene.gemAni->playCount(), 5);
    EXPECT_EQ(hud.childCount(), hudChildren);
    EXPECT_EQ(scene.world.random().QueuedCount(), 0u);
    // The game clock has not moved although all five gems have landed.
    EXPECT_EQ(scene.world.time().time(), 0.0);
    EXPECT_EQ(scene.Flushed("currentGem"), "");
    EXPECT_TRUE(scene.world.faults().empty());
}

TEST(MoneyManagerTest, ACoinFlightStartsAtTheWorldPointsScreenSpotAndWaitsForTimeToRun) {
    WalletScene scene({{"currentCoin", std::string("100")}});
    std::vector<CoinEvent> events;
    const engine::Subscription recording = Record(*scene.wallet, events);
    scene.world.time().SetTimeScale(0);
    scene.Frame();
    engine::Transform& hud = scene.canvas->transform();
    const std::size_t hudChildren = hud.childCount();

    const glm::vec3 floating = scene.camera->ViewportToWorldPoint({0.75f, 0.25f, 10.0f});
    scene.wallet->AddCoinFromFloatingObj(floating, 25);

    ASSERT_EQ(hud.childCount(), hudChildren + 1);
    engine::GameObject& coin = hud.child(hudChildren).gameObject();
    // The coin is destroyed after it lands, so its end is checked through this reference and not
    // through the plain one.
    const engine::Ref<engine::GameObject> flying(coin);
    auto& rect = *coin.GetComponent<engine::RectTransform>();
    EXPECT_TRUE(coin.activeInHierarchy());
    // Canvas units (540 x 960) from the canvas centre; on screen, pixels (1080 x 1920).
    ExpectNear(rect.anchoredPosition, {135, -240});
    // The point lies at 0.75 and 0.25 of the view. From the centre that is 0.25 x 540 = 135 and
    // -0.25 x 960 = -240 canvas units, and from the corner 0.75 x 1080 = 810 and 0.25 x 1920 = 480
    // pixels.
    ExpectNear(rect.screenPosition(), {810, 480});
    const glm::vec2 start = rect.screenPosition();

    // Unlike a gem, a coin must hang at its start during a pause and credit nothing, even after a
    // full second.
    scene.world.Advance(1.0);
    ASSERT_TRUE(flying);
    EXPECT_EQ(rect.screenPosition(), start);
    EXPECT_EQ(scene.wallet->currentCoin, 100);
    EXPECT_TRUE(events.empty());

    scene.world.time().SetTimeScale(1);
    EXPECT_TRUE(testing_support::RunUntil(
        scene.world, [&] { return scene.wallet->currentCoin == 125; }, 60));
    // The balance changes on landing, and one more frame is run before the coin object is expected
    // to be gone.
    scene.Frame();
    EXPECT_FALSE(flying);
    EXPECT_EQ(events, (std::vector<CoinEvent>{{125, true}}));
    EXPECT_EQ(scene.coinAni->playCount(), 1);
    EXPECT_EQ(scene.coinText->text, "125");
    EXPECT_TRUE(scene.world.faults().empty());
}

TEST(MoneyManagerTest, NoCoinShakeShakesTheCoinCounterForSevenTenthsOfASecond) {
    WalletScene scene;
    auto& rect = *scene.coinIcon->GetComponent<engine::RectTransform>();
    // The resting position is taken before the shake so that the icon can be shown to return to
    // exactly that spot.
    const glm::vec2 rest = rect.anchoredPosition;
    scene.wallet->NoCoinShake();
    // The checks fall at 0.6 and 0.8 seconds, on either side of the 0.7-second shake.
    scene.world.Advance(0.6);
    EXPECT_TRUE(scene.coinShaker->isShaking());
    scene.world.Advance(0.2);
    EXPECT_FALSE(scene.coinShaker->isShaking());
    EXPECT_EQ(rect.anchoredPosition, rest);
}

TEST(MoneyManagerTest, WithoutADataManagerTheWalletSaysWhatIsMissing) {
    engine::World world(testing_support::TestSettings());
    // The fault is expected here, so it is kept out of the test output.
    world.log().SetEchoToStderr(false);
    // No batch is open, so the wallet is set up as soon as it is added and its fault can be read
    // without running a frame.
    world.CreateObject("GameManager").AddComponent<MoneyManager>();
    // This must be an ASSERT, because the lines after it index the first fault.
    ASSERT_EQ(world.faults().size(), 1u);
    EXPECT_NE(world.faults()[0].message.find("there is no DataManager"), std::string::npos);
    EXPECT_EQ(world.faults()[0].objectPath, "/GameManager");
}

}  // namespace
}  // namespace economy_test
