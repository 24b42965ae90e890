// A save written by an earlier version of the game loads with every value it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/Launch.h"
#include "app/SaveCommands.h"
#include "app/SaveExport.h"
#include "economy/MainUpgradeContent.h"
#include "economy/ProductionUpgrade.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"
#include "state/DataManager.h"
#include "tests/support/TempFolder.h"

namespace {

// Exported from the game before its saved keys were declared in one table: 45 minutes of the
// greedy bot from a fresh GameScene (the next island bought, MarketScene under way), then the
// settings, the two clocks, a passed level and the debug speed set through `island save import`.
const std::string kFixture = std::string(ISLAND_FIXTURE_DIR) + "/state/FrozenSave.json";

class FrozenSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(kFixture);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const SaveExportParse parse = ParseSaveExport(text);
        ASSERT_TRUE(parse.ok()) << parse.errors.front();
        saved = parse.entries;
        std::istringstream none;
        std::ostringstream out, err;
        ASSERT_EQ(SaveCommands(folder.path(), none, out, err).Import(kFixture), 0) << err.str();
        world = Launch({ISLAND_ASSET_DIR, folder.path(), std::nullopt, 1, true});
        ASSERT_TRUE(world);
        world->AdvanceFrames(3);
    }

    // The saved int under `key`, or what the game reads for a key it has not saved yet.
    int SavedInt(const std::string& key, int missing) const {
        const auto found = saved.find(key);
        return found == saved.end() ? missing : std::get<std::int32_t>(found->second);
    }

    testing_support::TempFolder folder{"frozen-save"};
    engine::PrefsStore::Values saved;
    std::unique_ptr<engine::World> world;
};

TEST_F(FrozenSaveTest, TheSavedStateAndTheSavedIslandComeBackAsTheyWere) {
    ASSERT_EQ(world->scenes().activeSceneName(), "MarketScene") << "the saved level resumes";
    DataManager& data = *DataManager::instance;
    EXPECT_TRUE(data.m_isSfxOff);
    EXPECT_TRUE(data.m_isMusicOff);
    EXPECT_TRUE(data.m_isVibrationOff);
    EXPECT_EQ(data.currentCoin, 1664);
    EXPECT_EQ(data.currentGem, 25);
    EXPECT_EQ(data.buildLvIndex, 2);
    EXPECT_TRUE(data.GetLevelPassed(1));
    EXPECT_FALSE(data.GetLevelPassed(2));
    EXPECT_EQ(data.GetCurrentRewardDay(), 3);
    data.GetRemainFreeSpin();
    EXPECT_EQ(DataManager::startDate.ToText(), "2026-12-24 21:40:05");
    data.GetRemainRewardTime();
    EXPECT_EQ(DataManager::startDate.ToText(), "2026-12-20 08:15:00");
    EXPECT_EQ(world->time().timeScale(), 2.5f) << "the debug panel's saved speed";

    using Find = engine::World::FindInactive;
    int checked = 0;
    for (const ProductionPoint* station : world->FindComponents<ProductionPoint>(Find::Include)) {
        if (station->isFirstProduct) continue;
        EXPECT_EQ(station->isUnlocked, SavedInt(station->keystring, 0) == 1) << station->keystring;
        ++checked;
    }
    for (const ProductionUpgrade* upgrade :
         world->FindComponents<ProductionUpgrade>(Find::Include)) {
        if (upgrade->isUnlockMenu) continue;
        EXPECT_EQ(upgrade->level, SavedInt(upgrade->lvKey, 1)) << upgrade->lvKey;
        ++checked;
    }
    for (const GetProductPoint* slot : world->FindComponents<GetProductPoint>(Find::Include)) {
        EXPECT_EQ(static_cast<int>(slot->gPPStatus), SavedInt(slot->keystring, 0))
            << slot->keystring;
        ++checked;
    }
    for (const UnlockWorkerBox* crate : world->FindComponents<UnlockWorkerBox>(Find::Include)) {
        EXPECT_EQ(static_cast<int>(crate->gPPStatus), SavedInt(crate->keystring, 0))
            << crate->keystring;
        ++checked;
    }
    for (const MainUpgradeContent* upgrade :
         world->FindComponents<MainUpgradeContent>(Find::Include)) {
        EXPECT_EQ(upgrade->isUpgraded, SavedInt(upgrade->keystring, 0) == 1) << upgrade->keystring;
        ++checked;
    }
    EXPECT_GT(checked, 30)
        << "the island's stations, levels, slots, crates and upgrades were all looked at";
}

}  // namespace
