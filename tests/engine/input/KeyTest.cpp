// Tests of key names: one distinct name per key, read back ignoring case, unknown names none.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/input/Key.h"

namespace engine {
namespace {

// Checks that KeyName and KeyFromName undo each other for the keys below kKeyCount, that case is
// ignored on reading, and that text which is not exactly a name gives nullopt. The first test
// casts each index to a Key, so it relies on the values running from zero without gaps. It would
// still pass if two keys had swapped names, which is why the second ties a sample of keys to fixed
// names.
TEST(KeyTest, EveryKeyHasOneDistinctNameThatReadsBack) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << "two keys named " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

TEST(KeyTest, NamesMatchTheirKeysAndParseIgnoringCase) {
    struct Case {
        Key key;
        std::string_view name;
    };
    const Case cases[] = {{Key::A, "A"},           {Key::Z, "Z"},         {Key::Alpha0, "Alpha0"},
                          {Key::Alpha9, "Alpha9"}, {Key::Space, "Space"}, {Key::Return, "Return"},
                          {Key::Escape, "Escape"}, {Key::Left, "Left"},   {Key::Down, "Down"},
                          {Key::F1, "F1"},         {Key::F12, "F12"},     {Key::Minus, "Minus"},
                          {Key::Equals, "Equals"}, {Key::Print, "Print"}};
    for (const Case& c : cases) {
        EXPECT_EQ(KeyName(c.key), c.name);
        std::string lower(c.name);
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(KeyFromName(lower), c.key) << lower;
    }
    EXPECT_EQ(KeyFromName("sPaCe"), Key::Space);
}

TEST(KeyTest, UnknownNamesReadAsNone) {
    // Names are not trimmed or matched by their beginning. The last one is two bytes, an A and a
    // zero, and would pass for "A" if it were compared as a C string.
    const std::string_view names[] = {"",       "Alpah1", "Alpha10", "F13",
                                      " Space", "Space ", "1",       std::string_view("A\0", 2)};
    for (std::string_view name : names) {
        EXPECT_EQ(KeyFromName(name), std::nullopt) << "'" << name << "'";
    }
}

}  // namespace
}  // namespace engine
