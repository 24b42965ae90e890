// Tests of the coin format: thousands with one truncated decimal, and the suffix table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#include "state/DataManager.h"

namespace {

// A type of its own for the float form, because that overload also takes the pop-up flag. The
// visitor below picks the overload by this type.
struct FloatAmount {
    float value;
    bool isPopUp;
};

// The separator comes last and has a default, so only the rows that test a comma name one.
struct FormatCase {
    std::variant<std::int64_t, FloatAmount> amount;
    std::string expected;
    char separator = '.';
};

// Names the input in a failure message, since the expected text alone does not tell which overload
// ran: 0.5 as a pop-up reads "0.500000f pop-up".
std::string Describe(const FormatCase& c) {
    if (const auto* whole = std::get_if<std::int64_t>(&c.amount)) return std::to_string(*whole);
    const FloatAmount& f = std::get<FloatAmount>(c.amount);
    return std::to_string(f.value) + (f.isPopUp ? "f pop-up" : "f");
}

// Restores the locale's separator whatever a test set.
class CoinFormattingTest : public ::testing::Test {
protected:
    void TearDown() override { DataManager::SetDecimalSeparator(saved_); }

private:
    // Read when the fixture is built, before the test body can change it. The separator is static
    // in DataManager, so without putting it back one test's comma would reach the next.
    char saved_ = DataManager::DecimalSeparator();
};

TEST_F(CoinFormattingTest, FormatsAmountsByThousandsWithOneTruncatedDecimal) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Whole negative amounts are written out in full. The smallest one is the edge case, because
    // its positive counterpart does not fit in 64 bits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The decimal is cut, not rounded, and a zero decimal is dropped: 1099 is 1.0 thousand and
    // reads "1k". The next suffix starts at 900 of the one before, so 899,999 is "899.9k" but
    // 900,000 is "0.9M"; plain 999 stays as it is. Small floats differ by the flag: a pop-up keeps
    // up to two rounded decimals and no leading zero, while the others are cut to a 32-bit whole
    // number, held at its lowest value for -1e20. Infinity and NaN give "0".
    const FormatCase cases[] = {
        {std::int64_t{0}, "0"},
        {std::int64_t{999}, "999"},
        {std::int64_t{-150}, "-150"},
        {std::int64_t{-20}, "-20"},
        {kMin, "-9223372036854775808"},
        {std::int64_t{1000}, "1k"},
        {std::int64_t{1049}, "1k"},
        {std::int64_t{1050}, "1k"},
        {std::int64_t{1099}, "1k"},
        {std::int64_t{1234}, "1.2k"},
        {std::int64_t{9999}, "9.9k"},
        {std::int64_t{12'345}, "12.3k"},
        {std::int64_t{100'000}, "100k"},
        {std::int64_t{899'999}, "899.9k"},
        {std::int64_t{900'000}, "0.9M"},
        {std::int64_t{999'999}, "0.9M"},
        {std::int64_t{1'000'000}, "1M"},
        {std::int64_t{2'500'000'000}, "2.5B"},
        {std::int64_t{7'000'000'000'000}, "7T"},
        {std::int64_t{1'500'000'000'000'000}, "1.5aa"},
        {kMax, "9.2ab"},
        {std::int64_t{1234}, "1,2k", ','},
        // The float form: plain below 10,000, the thousands format above.
        {FloatAmount{0.5f, true}, ".5"},
        {FloatAmount{12.3f, true}, "12.3"},
        {FloatAmount{12.345f, true}, "12.35"},
        {FloatAmount{7.0f, true}, "7"},
        {FloatAmount{0.0f, true}, ""},
        {FloatAmount{0.001f, true}, ""},
        {FloatAmount{-0.5f, true}, "-.5"},
        {FloatAmount{0.5f, true}, ",5", ','},
        {FloatAmount{999.9f, false}, "999"},
        {FloatAmount{-7.9f, false}, "-7"},
        {FloatAmount{0.5f, false}, "0"},
        {FloatAmount{-1e20f, false}, "-2147483648"},
        {FloatAmount{10'000.0f, false}, "10k"},
        {FloatAmount{12'345.0f, true}, "12.3k"},
        {FloatAmount{2.5e9f, false}, "2.5B"},
        {FloatAmount{12'345.0f, false}, "12,3k", ','},
        {FloatAmount{std::numeric_limits<float>::max(), false}, "340.2ah"},
        {FloatAmount{std::numeric_limits<float>::infinity(), false}, "0"},
        {FloatAmount{std::nanf(""), true}, "0"},
    };
    for (const FormatCase& c : cases) {
        // Set for every row, because the value is static and would otherwise carry over from a row
        // with a comma.
        DataManager::SetDecimalSeparator(c.separator);
        const std::string text = std::visit(
            [](auto amount) {
                // The choice has to be made at compile time: the lambda is also built for
                // std::int64_t, which has no value or isPopUp member.
                if constexpr (std::is_same_v<decltype(amount), FloatAmount>)
                    return DataManager::CoinFormatting(amount.value, amount.isPopUp);
                else return DataManager::CoinFormatting(amount);
            },
            c.amount);
        EXPECT_EQ(text, c.expected) << Describe(c) << " with separator '" << c.separator << "'";
    }
}

TEST_F(CoinFormattingTest, SuffixTableRunsFromNoneThroughBz) {
    // One empty entry, four single letters and 2 * 26 pairs make 57. This is an ASSERT because the
    // loop below reads up to index 31 + 25 = 56.
    ASSERT_EQ(DataManager::ScoreNames.size(), 57u);
    EXPECT_EQ(DataManager::ScoreNames[0], "");
    EXPECT_EQ(DataManager::ScoreNames[1], "k");
    EXPECT_EQ(DataManager::ScoreNames[4], "T");
    // Each index is a power of a thousand: "aa" at 5 stands for 1e15 and "ah" at 12 for 1e36,
    // which is why the largest float, about 3.402e38, reads "340.2ah". The "b" row starts at 5 +
    // 26 = 31.
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('a' + i);
        EXPECT_EQ(DataManager::ScoreNames[5 + i], std::string("a") + letter);
        EXPECT_EQ(DataManager::ScoreNames[31 + i], std::string("b") + letter);
    }
}

}  // namespace
