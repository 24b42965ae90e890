// The game as launched: the shipped islands hide the debug panel unless developer tools are asked
// for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Launch.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"

namespace {

struct DebugCase {
    const char* scene;
    bool debug;
};

class LaunchDebugPanelTest : public ::testing::TestWithParam<DebugCase> {};

TEST_P(LaunchDebugPanelTest, ThePanelIsActiveExactlyWithDeveloperToolsAndStaysSoAcrossLoads) {
    const DebugCase c = GetParam();
    std::unique_ptr<engine::World> world =
        Launch({ISLAND_ASSET_DIR, std::nullopt, std::string(c.scene), 1, c.debug});
    ASSERT_TRUE(world);
    world->AdvanceFrames(3);
    ASSERT_EQ(world->scenes().activeSceneName(), c.scene);
    for (int load = 0; load < 2; ++load) {
        const engine::GameObject* panel = world->Find("/DebugPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf(), c.debug) << c.scene << ", load " << load;
        // The panel's own restart reloads the island, which must come back the same way.
        world->scenes().LoadScene(c.scene);
        world->AdvanceFrames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedIslands, LaunchDebugPanelTest,
                         ::testing::Values(DebugCase{"GameScene", false},
                                           DebugCase{"GameScene", true},
                                           DebugCase{"MarketScene", false},
                                           DebugCase{"MarketScene", true}));

}  // namespace
