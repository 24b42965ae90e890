// The island's HUD on the phones it must fit: every counter and button inside the safe area, none
// over another, at the common portrait sizes and on a tall phone with a notch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Launch.h"
#include "engine/camera/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace {

// Loads GameScene at each phone size and checks where the HUD lands on screen. The table names
// every widget by its parts' paths under the canvas; Cover merges the parts' rectangles into one,
// which the test compares with the safe area and, through Overlap, with the other widgets. The
// size must be set and frames advanced before rectangles are read. Screen y grows upwards, so a
// widget's top edge is max.y.
struct Widget {
    std::string name;
    std::vector<std::string> parts;  // under the HUD canvas; the widget covers all of them
};

// Badges (the upgrade-available arrows) belong to their buttons: they must not cover a neighbour
// when they show.
const std::vector<Widget> kHud = {
    {"coin counter", {"Counters/CoinBack", "Counters/CoinIcon", "Counters/CoinText"}},
    {"gem counter", {"Counters/GemBack", "Counters/GemIcon", "Counters/GemText"}},
    {"progress bar", {"IslandProgress"}},
    {"island upgrades", {"IslandUpgrades/Button", "IslandUpgrades/Button/Arrow"}},
    {"next island", {"NextIsland/Button", "NextIsland/Button/Arrow"}},
    {"settings", {"SettingsButton"}},
};

// A part that is not found fails the test but is skipped, so the other parts and widgets are still
// measured. With no rectangle at all the result is a default UiRect.
engine::UiRect Cover(engine::World& world, const Widget& widget) {
    engine::UiRect cover;
    bool first = true;
    for (const std::string& part : widget.parts) {
        const engine::GameObject* object = world.Find("/GameManager/Canvas/" + part);
        EXPECT_NE(object, nullptr) << part;
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const engine::UiRect r = rect->ScreenRect();
        // The first rectangle is taken as it is, since merging it with the default cover would mix
        // that default's corners into the box.
        cover = first ? r : engine::UiRect{glm::min(cover.min, r.min), glm::max(cover.max, r.max)};
        first = false;
    }
    return cover;
}

// Strict comparisons let widgets touch: with a.max.x = 100 and b.min.x = 100, 100 < 100 is false
// and nothing overlaps.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HudLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(HudLayoutTest, EveryHudElementIsInsideTheSafeAreaAndClearOfTheOthers) {
    const glm::ivec2 size = GetParam();
    std::unique_ptr<engine::World> world =
        Launch({ISLAND_ASSET_DIR, std::nullopt, std::string("GameScene"), 1});
    ASSERT_TRUE(world);
    auto& screen = world->Service<engine::Screen>();
    screen.SetSize(size.x, size.y);
    world->AdvanceFrames(3);
    const engine::ScreenArea safe = screen.safeArea();
    // Taller than 16:9, without division: 2340 * 9 = 21060 exceeds 1080 * 16 = 17280, while 960 *
    // 9 equals 540 * 16 and skips the notch check.
    if (size.y * 9 > size.x * 16) {
        EXPECT_LT(safe.max.y, float(size.y)) << "a tall phone keeps a notch band";
    }
    std::vector<engine::UiRect> covers;
    covers.reserve(kHud.size());
    for (const Widget& widget : kHud) covers.push_back(Cover(*world, widget));
    constexpr float kSlack = 0.5f;  // rounding of the scale factor
    for (std::size_t i = 0; i < kHud.size(); ++i) {
        const engine::UiRect& r = covers[i];
        EXPECT_TRUE(r.min.x >= safe.min.x - kSlack && r.min.y >= safe.min.y - kSlack &&
                    r.max.x <= safe.max.x + kSlack && r.max.y <= safe.max.y + kSlack)
            << kHud[i].name << " [" << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", "
            << r.max.y << "] leaves the safe area, top " << safe.max.y;
        // Starting at i + 1 takes each pair once; Overlap is symmetric.
        for (std::size_t j = i + 1; j < kHud.size(); ++j)
            EXPECT_FALSE(Overlap(r, covers[j])) << kHud[i].name << " overlaps " << kHud[j].name;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, HudLayoutTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{720, 1280},
                                           glm::ivec2{1080, 1920}, glm::ivec2{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
