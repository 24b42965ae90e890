// Typed preference keys: the type names saved files use, and reads that fall back by type.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsKey.h"

namespace engine {
namespace {

TEST(PrefsKeyTest, EachTypeHasOneNameAndAValueKnowsItsType) {
    const struct {
        PrefsType type;
        const char* name;
        PrefsStore::Value value;
    } cases[] = {{PrefsType::Int, "int", std::int32_t{3}},
                 {PrefsType::Float, "float", 0.5f},
                 {PrefsType::String, "string", std::string("3")}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrefsTypeName(c.type), c.name);
        EXPECT_EQ(PrefsTypeNamed(c.name), c.type);
        EXPECT_EQ(PrefsTypeOf(c.value), c.type) << c.name;
    }
    // Names match whole and by case, so a capital, a trailing space or an empty name gives
    // nullopt, as does "double", although that is a C++ type.
    for (const char* other : {"", "Int", "double", "int "})
        EXPECT_EQ(PrefsTypeNamed(other), std::nullopt) << other;
}

TEST(PrefsKeyTest, AKeyReadsItsFallbackUntilItsOwnTypeIsSavedUnderIt) {
    Log log;
    MemoryPrefsStore prefs(log);
    constexpr PrefsKey<float> speed{"speed", 1.0f};
    // This key's name is put together at run time; the store sees it as "player7", the name asked
    // for below.
    const PrefsKey<std::string, std::string> name{std::string("player") + "7", "nobody"};
    EXPECT_EQ(speed.Read(prefs), 1.0f);
    EXPECT_EQ(name.Read(prefs), "nobody");
    // Being saved and being readable are separate: with an int under "speed", IsSaved is true
    // while Read still gives 1.0. Nothing converts the 2. Only the Write of 2.0f, which replaces
    // the int, makes the key readable as a float.
    prefs.SetInt("speed", 2);
    EXPECT_EQ(speed.Read(prefs), 1.0f) << "an int under a float key reads as the fallback";
    EXPECT_TRUE(speed.IsSaved(prefs));
    speed.Write(prefs, 2.0f);
    name.Write(prefs, "Ana");
    EXPECT_EQ(speed.Read(prefs), 2.0f);
    EXPECT_EQ(prefs.GetString("player7"), "Ana");
    name.Delete(prefs);
    EXPECT_FALSE(prefs.HasKey("player7"));
}

}  // namespace
}  // namespace engine
