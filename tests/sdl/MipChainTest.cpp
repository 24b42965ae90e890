// Tests of the mipmap chain made on the CPU: the sizes GL expects, and means that leave no texel
// out.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/MipChain.h"

namespace {

using engine::sdl::MipChain;
using engine::sdl::Picture;

// A picture of one grey value per texel (every channel, alpha too).
Picture Grey(int width, int height, const std::vector<std::uint8_t>& values) {
    Picture level{width, height, {}};
    for (std::uint8_t v : values) level.pixels.insert(level.pixels.end(), {v, v, v, v});
    return level;
}

TEST(MipChain, HalvesDownToOneTexelRoundingDownAsGlSizesLevels) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    for (const Case& c :
         {Case{1, 1, {{1, 1}}}, Case{4, 4, {{4, 4}, {2, 2}, {1, 1}}},
          Case{5, 3, {{5, 3}, {2, 1}, {1, 1}}}, Case{1, 6, {{1, 6}, {1, 3}, {1, 1}}}}) {
        const std::vector<Picture> chain =
            MipChain(Grey(c.width, c.height, std::vector<std::uint8_t>(c.width * c.height, 7)));
        ASSERT_EQ(chain.size(), c.sizes.size()) << c.width << " x " << c.height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.sizes[i].first) << c.width << " x " << c.height;
            EXPECT_EQ(chain[i].height, c.sizes[i].second) << c.width << " x " << c.height;
            EXPECT_EQ(chain[i].pixels,
                      std::vector<std::uint8_t>(4u * chain[i].width * chain[i].height, 7))
                << "a flat picture stays flat at level " << i;
        }
    }
    EXPECT_TRUE(MipChain(Picture{}).empty());
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfEveryParentTexelItCovers) {
    // A checker averages to the middle grey, rounded.
    EXPECT_EQ(MipChain(Grey(2, 2, {0, 255, 255, 0}))[1].pixels, std::vector<std::uint8_t>(4, 128));
    // Three across: the last texel of an odd row is folded into the last mean, not dropped.
    EXPECT_EQ(MipChain(Grey(3, 1, {0, 30, 90}))[1].pixels, std::vector<std::uint8_t>(4, 40));
    // Five by three to two by one: the left texel takes columns 0-1, the right columns 2-4, all
    // three rows.
    const std::vector<Picture> chain = MipChain(Grey(5, 3,
                                                     {10, 10, 100, 100, 100,  //
                                                      10, 10, 100, 100, 100,  //
                                                      40, 40, 100, 100, 250}));
    EXPECT_EQ(chain[1].pixels, (std::vector<std::uint8_t>{20, 20, 20, 20, 117, 117, 117, 117}));
}

}  // namespace
