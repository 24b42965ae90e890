// Tests of the game's random numbers: pinned sequences per seed, ranges and queued values.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/object/Fault.h"
#include "engine/random/Random.h"
#include "engine/world/World.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesSameSequenceOfEveryKind) {
    Random a(7);
    Random b(7);
    // The three kinds of draw are interleaved, so a kind that moved the two generators on by
    // different amounts would also upset the draws after it.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Value(), b.Value());
        ASSERT_EQ(a.Range(-50, 50), b.Range(-50, 50));
        ASSERT_EQ(a.Range(3.0f, -3.0f), b.Range(3.0f, -3.0f));
    }
    // Reseeding after 300 draws must start the sequence over, with nothing left from before.
    a.Seed(7);
    Random fresh(7);
    EXPECT_EQ(a.Range(0, 1'000'000), fresh.Range(0, 1'000'000));
    EXPECT_NE(Random(1).Range(0, 1'000'000), Random(2).Range(0, 1'000'000));
}

// A run seeded from the clock can say which seed it drew, and that seed plays it again.
TEST(RandomTest, AWorldSeededFromTheClockNamesTheSeedThatReplaysIt) {
    World drawn;
    const std::uint64_t seed = drawn.settings().seed;
    // The settings must report the seed in use, because a second World is built from that number
    // alone.
    ASSERT_NE(seed, 0u);
    WorldSettings again;
    again.seed = seed;
    World replay(again);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(drawn.random().Range(0, 1'000'000), replay.random().Range(0, 1'000'000));
}

// Recorded runs replay only if a seed gives these numbers on every platform and compiler.
TEST(RandomTest, SeedGivesThePinnedSequence) {
    Random random(42);
    std::vector<int> ints;
    ints.reserve(6);
    for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 100));
    // Drawn after the six ints, so it also pins how far they moved the generator.
    const float value = random.Value();
    EXPECT_EQ(ints, (std::vector<int>{6, 24, 50, 62, 81, 28}));
    // 16777216 is 2 to the 24th and the numerator is below it, so both are exact as floats and the
    // quotient, about 0.7915, can be compared without a tolerance.
    EXPECT_EQ(value, 13278674.0f / 16777216.0f);
}

TEST(RandomTest, IntRangeExcludesMaxAndReachesEveryOtherValue) {
    Random random(1);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60'000;
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(0, 6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (int count : counts) {
        // The mean is 10000 and the margin 1000, so each count must lie between 9000 and 11000.
        // The seed is fixed, so the outcome is the same on every run.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 60)
            << "each face should come up about equally often";
    }
    // The smallest range with a choice: an off-by-one at the top would show up as a 2 or as a 1
    // that never comes.
    bool sawZero = false;
    bool sawOne = false;
    for (int i = 0; i < 200; ++i) {
        const int value = random.Range(0, 2);
        ASSERT_TRUE(value == 0 || value == 1) << value;
        (value == 0 ? sawZero : sawOne) = true;
    }
    EXPECT_TRUE(sawZero && sawOne);
}

TEST(RandomTest, IntRangeEdgeCases) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    // An int range with max below min counts as empty and gives min, unlike a float range, which
    // takes its bounds in either order.
    EXPECT_EQ(random.Range(5, 3), 5);
    for (int i = 0; i < 100; ++i) {
        const int negative = random.Range(-3, -1);
        ASSERT_TRUE(negative == -3 || negative == -2) << negative;
        // The width here is 2 to the 32nd minus 1, which does not fit an int; computing max - min
        // as int would overflow.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, ValueAndFloatRangeStayInsideBothEnds) {
    Random random(3);
    for (int i = 0; i < 10'000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const float reversed = random.Range(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
        // The width, 6e38, is beyond the largest float, about 3.4e38, so max - min in float would
        // be infinity.
        const float huge = random.Range(-3.0e38f, 3.0e38f);
        ASSERT_GE(huge, -3.0e38f);
        ASSERT_LE(huge, 3.0e38f);
    }
    EXPECT_EQ(random.Range(3.5f, 3.5f), 3.5f);
}

TEST(RandomTest, QueuedValuesComeFirstInOrderForAnyKindOfDraw) {
    Random random;
    // Queued numbers are the results themselves, not fractions of a range: the 2.0 below comes
    // back as 2.0 from Range(2.0f, 1.0f).
    random.Queue(0.0);
    random.Queue(1.0);
    random.Queue(1);
    random.Queue(2.0);
    random.Queue(1.0);
    random.Queue(5);
    EXPECT_EQ(random.QueuedCount(), 6u);
    EXPECT_EQ(random.Value(), 0.0f);
    EXPECT_EQ(random.Value(), 1.0f);
    EXPECT_EQ(random.Range(0, 2), 1);
    EXPECT_EQ(random.Range(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(random.Range(2.0f, 1.0f), 1.0f);
    // Even a range with one possible result takes its value from the queue, so a queue must hold
    // an entry for this draw too.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.QueuedCount(), 0u);

    // A queued value leaves the generator where it was.
    Random queuedFirst;
    // Random() starts from the same state each time, so after a queued draw the next one must
    // equal the first draw of a new generator.
    queuedFirst.Queue(0.5);
    queuedFirst.Value();
    EXPECT_EQ(queuedFirst.Range(0, 1'000'000'000), Random().Range(0, 1'000'000'000));
}

TEST(RandomTest, QueuedValueTheDrawCouldNeverGiveIsAFault) {
    struct Case {
        const char* what;
        double queued;
        void (*draw)(Random&);
    };
    // The limits are those of a real draw: 2 is a fault for Range(0, 2) because max is excluded.
    // NaN compares false with everything, so a test for "below min or above max" alone would let
    // it through.
    const Case cases[] = {
        {"Value above 1", 1.5, [](Random& r) { r.Value(); }},
        {"Value below 0", -0.1, [](Random& r) { r.Value(); }},
        {"int Range at max", 2, [](Random& r) { r.Range(0, 2); }},
        {"int Range below min", -1, [](Random& r) { r.Range(0, 2); }},
        {"int Range not whole", 0.5, [](Random& r) { r.Range(0, 2); }},
        {"empty int Range, not min", 4, [](Random& r) { r.Range(5, 5); }},
        {"float Range outside", 0.5, [](Random& r) { r.Range(2.0f, 1.0f); }},
        {"not a number", std::nan(""), [](Random& r) { r.Value(); }},
        {"beyond any float", 1e300, [](Random& r) { r.Range(-1.0f, 1.0f); }},
    };
    for (const Case& c : cases) {
        Random random;
        random.Queue(c.queued);
        EXPECT_THROW(c.draw(random), Fault) << c.what;
        // The entry leaves the queue before the throw, so a caller that catches the fault does not
        // meet the same value again.
        EXPECT_EQ(random.QueuedCount(), 0u) << c.what << ": the bad value is used up";
    }
}

TEST(RandomTest, NonFiniteFloatBoundsAreAFault) {
    Random random;
    // NaN is tried on each side, because a check that only compares the bounds could miss it.
    EXPECT_THROW(random.Range(0.0f, std::nanf("")), Fault);
    EXPECT_THROW(random.Range(std::nanf(""), 0.0f), Fault);
    EXPECT_THROW(random.Range(0.0f, INFINITY), Fault);
}

}  // namespace
}  // namespace engine
