// Tests of the saved state: a fresh install, loading and saving the values, a second copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/state/DataManagerFixture.h"

namespace {

using state_test::DataManagerFixture;
using Values = engine::PrefsStore::Values;

// Checks how the DataManager's working copy relates to the store: what loading puts into its
// fields, which calls write keys back, and which of those also flush. Most cases set raw keys or
// fields, make one call and compare both sides, with the log showing whether bad data was
// reported. The static instance is covered too: the first DataManager claims it, a later one
// removes itself, and the pointer query without a world depends on it.
class DataManagerTest : public DataManagerFixture {};

TEST_F(DataManagerTest, FreshInstallHasEverythingOnNoMoneyAndTheFirstLevel) {
    // The count is static and other tests add to it, so the test compares the difference and not a
    // total.
    const int publisherCalls = engine::Publisher::initializeCalls();
    DataManager& data = Create();

    EXPECT_EQ(DataManager::instance.get(), &data);
    EXPECT_EQ(engine::Publisher::initializeCalls(), publisherCalls + 1);
    EXPECT_FALSE(data.m_isSfxOff);
    EXPECT_FALSE(data.m_isMusicOff);
    EXPECT_FALSE(data.m_isVibrationOff);
    EXPECT_EQ(data.currentCoin, 0);
    EXPECT_EQ(data.currentGem, 0);
    EXPECT_EQ(data.buildLvIndex, 1);
    EXPECT_TRUE(store().values().empty()) << "loading writes nothing";
}

TEST_F(DataManagerTest, LoadsTheSavedValuesAndCountsOnlyOneAsOff) {
    // The 2 under "music" shows that a flag is on for exactly 1, not for any nonzero number. The
    // coins are a text because 123456789012 does not fit in a 32-bit integer.
    UseSave({{"sfx", 1},
             {"music", 2},
             {"Vibration", 1},
             {"currentCoin", std::string("123456789012")},
             {"currentGem", 7},
             {"buildLvIndex", 2}});
    DataManager& data = Create();

    EXPECT_TRUE(data.m_isSfxOff);
    EXPECT_FALSE(data.m_isMusicOff);
    EXPECT_TRUE(data.m_isVibrationOff);
    EXPECT_EQ(data.currentCoin, 123456789012);
    EXPECT_EQ(data.currentGem, 7);
    EXPECT_EQ(data.buildLvIndex, 2);
}

TEST_F(DataManagerTest, SavedCoinTextThatIsNotAWholeNumberLoadsAsNoCoins) {
    // The whole text must be one number that fits in 64 bits. 9223372036854775807 is the largest
    // that does, and one more loads as 0 with a warning instead of being clamped. A leading blank
    // or a trailing letter rejects the text too, so "12x" is not read as 12.
    const struct {
        const char* text;
        std::int64_t coins;
        bool warned;
    } cases[] = {
        {"-20", -20, false},
        {"9223372036854775807", 9223372036854775807, false},
        {"abc", 0, true},
        {"", 0, true},
        {"12x", 0, true},
        {" 12", 0, true},
        {"9223372036854775808", 0, true},
    };
    DataManager& data = Create();
    for (const auto& c : cases) {
        // Each row needs an empty log, or the warning of an earlier row would count for this one.
        world.log().Clear();
        world.prefs().SetString("currentCoin", c.text);
        data.LoadData();
        EXPECT_EQ(data.currentCoin, c.coins) << '"' << c.text << '"';
        EXPECT_EQ(world.log().Contains("\"currentCoin\""), c.warned) << '"' << c.text << '"';
        EXPECT_EQ(world.prefs().GetString("currentCoin"), c.text)
            << "the saved text is left as it was";
    }
    EXPECT_EQ(DataManager::CoinFormatting(std::int64_t{-20}), "-20");

    world.prefs().SetInt("currentCoin", 5);  // a key of the wrong type is no balance either
    world.log().Clear();
    // GetLong goes to the store itself: the new value is seen without another LoadData.
    EXPECT_EQ(data.GetLong(), 0);
    EXPECT_TRUE(world.log().Contains("\"currentCoin\" is not a text"));
}

TEST_F(DataManagerTest, ASecondDataManagerDestroysItselfAndLeavesTheFirstUntouched) {
    DataManager& first = Create();
    first.currentCoin = 555;
    first.m_isMusicOff = true;
    // The store now disagrees with the first copy's 555 coins, so a reload triggered by the second
    // copy would show up as 1.
    world.prefs().SetString("currentCoin", "1");
    const int publisherCalls = engine::Publisher::initializeCalls();

    DataManager& second = Create("Copy");
    // The copy is still alive here, since its object goes only during the next step. After that
    // step the reference must not be used.
    EXPECT_EQ(second.currentCoin, 0) << "the copy loads nothing";
    EXPECT_EQ(engine::Publisher::initializeCalls(), publisherCalls);
    world.Step(world.time().fixedStep());

    EXPECT_EQ(world.Find("/Copy"), nullptr);
    EXPECT_EQ(DataManager::instance.get(), &first);
    EXPECT_EQ(first.currentCoin, 555);
    EXPECT_TRUE(first.m_isMusicOff);
}

TEST_F(DataManagerTest, OnlySaveAndTheSetUpOfAClockFlush) {
    // Each row names one call, a key it must write and whether that key is flushed by the time the
    // call returns. The two remaining-time calls write because a new store holds no date.
    // GetDaysPassed starts the same "DateInitialized" clock but leaves it unflushed.
    const struct {
        const char* what;
        std::function<void(DataManager&)> write;
        const char* key;
        bool flushed;
    } cases[] = {
        {"Save", [](DataManager& d) { d.Save(); }, "currentGem", true},
        {"SetLevelPassed", [](DataManager& d) { d.SetLevelPassed(3); }, "passedlevel3", true},
        {"CollectReward", [](DataManager& d) { d.CollectReward(); }, "collectedDay", true},
        {"GetRemainRewardTime", [](DataManager& d) { d.GetRemainRewardTime(); }, "DateInitialized",
         true},
        {"GetRemainFreeSpin", [](DataManager& d) { d.GetRemainFreeSpin(); }, "freespinDateKey",
         true},
        {"SaveCoin", [](DataManager& d) { d.SaveCoin(42); }, "currentCoin", false},
        {"SaveLastScene", [](DataManager& d) { d.SaveLastScene(); }, "buildLvIndex", false},
        {"GetDaysPassed", [](DataManager& d) { d.GetDaysPassed(); }, "DateInitialized", false},
    };
    for (const auto& c : cases) {
        // A new world and an empty store for each row keep the keys and flushes of one call from
        // hiding what the next one does.
        engine::World fresh(testing_support::TestSettings());
        auto owned = std::make_unique<engine::MemoryPrefsStore>(fresh.log());
        // Taken before the move: ownership passes to the world, but the store itself stays at the
        // same address for as long as the world keeps it.
        engine::MemoryPrefsStore& memory = *owned;
        fresh.SetPrefs(std::move(owned));
        DataManager& data = fresh.CreateObject("DataManager").AddComponent<DataManager>();

        c.write(data);
        EXPECT_TRUE(memory.HasKey(c.key)) << c.what;
        // HasKey also sees unflushed values, while stored() holds just the flushed ones, which is
        // what tells the two kinds of call apart.
        EXPECT_EQ(memory.stored().contains(c.key), c.flushed) << c.what;
        EXPECT_EQ(memory.HasUnflushedChanges(), !c.flushed) << c.what;
    }
}

TEST_F(DataManagerTest, SaveWritesTheWorkingCopyAsTheLoadReadsIt) {
    DataManager& data = Create();
    data.m_isSfxOff = true;
    data.m_isVibrationOff = true;
    data.currentCoin = -9'000'000'000;
    data.currentGem = 12;
    data.Save();

    // The whole map is compared, so it also shows that Save leaves out "buildLvIndex", which
    // SaveLastScene writes.
    const Values expected{{"sfx", 1},
                          {"music", 0},
                          {"Vibration", 1},
                          {"currentCoin", std::string("-9000000000")},
                          {"currentGem", 12}};
    EXPECT_EQ(store().stored(), expected);
}

TEST_F(DataManagerTest, APassedLevelIsOneUnderItsOwnKeyAndReadingCreatesNothing) {
    DataManager& data = Create();
    EXPECT_FALSE(data.GetLevelPassed(3));
    EXPECT_FALSE(world.prefs().HasKey("passedlevel3"));

    data.SetLevelPassed(3);
    EXPECT_TRUE(data.GetLevelPassed(3));
    // "passedlevel3" is a prefix of "passedlevel30", so this would fail if keys were matched by
    // their beginning.
    EXPECT_FALSE(data.GetLevelPassed(30));
    EXPECT_EQ(store().stored().at("passedlevel3"), engine::PrefsStore::Value{1});

    // Only 1 means passed, as with the sound flags; any other number, here 2, reads as not passed.
    world.prefs().SetInt("passedlevel4", 2);
    EXPECT_FALSE(data.GetLevelPassed(4));
}

// Pointer input for the next frame only.
class PointerFeed : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    // The exchange hands over the list and leaves it empty, so an event is not delivered again on
    // the following poll.
    std::vector<engine::InputEvent> Poll(double) override { return std::exchange(next, {}); }
};

TEST_F(DataManagerTest, ThePointerIsOverUiOnlyWhereAnElementLies) {
    PointerFeed pointer;
    world.SetInputSource(&pointer);
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = world.CreateObject("Button", &canvas.transform());
    button.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    button.AddComponent<engine::Image>();
    // The canvas fills the default 1080 x 1920 screen; the button sits at its centre.
    pointer.next = {engine::InputEvent::Move({540, 960})};
    // The step polls the source; until then the world does not know where the pointer is.
    world.Step(world.time().fixedStep());

    EXPECT_TRUE(DataManager::IsPointerOverUIObject(world));
    EXPECT_FALSE(DataManager::IsPointerOverUIObject()) << "no instance, no world to ask";
    // No step runs between this and the check above, so the answer changes only because an
    // instance now leads to the world.
    Create();
    EXPECT_TRUE(DataManager::IsPointerOverUIObject());

    // The 200 x 200 button reaches 100 units to each side of 540, 960, so this point lies well
    // outside it.
    pointer.next = {engine::InputEvent::Move({50, 50})};
    world.Step(world.time().fixedStep());
    EXPECT_FALSE(DataManager::IsPointerOverUIObject(world));
    EXPECT_FALSE(DataManager::IsPointerOverUIObject());
}

}  // namespace
