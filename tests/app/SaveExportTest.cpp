// The save file's types for the game's own keys are the table's.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/SaveExport.h"
#include "engine/prefs/PrefsKey.h"
#include "state/SaveKeys.h"

namespace {

using engine::PrefsStore;
using engine::PrefsType;

// A value of each type, to save under a key as the right or a wrong type.
PrefsStore::Value Sample(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return std::int32_t{2};
        case PrefsType::Float: return 0.5f;
        case PrefsType::String: break;
    }
    // The string case leaves the switch to end here, so every path returns a value. The text reads
    // like a number, so only its type marks it as wrong for an int key.
    return std::string("2");
}

// Turns a table entry's fallback into a value that can be saved: text is copied into an owned
// string, and a missing fallback becomes the integer 0. A typed entry without a fallback therefore
// passes the test below only if its type is int.
PrefsStore::Value Default(const save_keys::Entry& entry) {
    return std::visit(
        [](auto fallback) -> PrefsStore::Value {
            if constexpr (std::is_same_v<decltype(fallback), std::string_view>)
                return std::string(fallback);
            else if constexpr (std::is_same_v<decltype(fallback), std::monostate>)
                return std::int32_t{0};
            else return fallback;
        },
        entry.fallback);
}

TEST(SaveExportTest, TheGameOwnKeysTravelAsTheirTableTypeAndNoOther) {
    for (const save_keys::Entry& entry : save_keys::kTable) {
        // Entries without a type have nothing to enforce, and per-object entries are skipped too.
        // A numbered entry is tried with 4 added to its name.
        if (!entry.type || entry.form == save_keys::Form::PerObject) continue;
        const std::string key =
            std::string(entry.name) + (entry.form == save_keys::Form::Numbered ? "4" : "");
        SCOPED_TRACE(key);
        const PrefsStore::Values saved{{key, Default(entry)}};
        const std::string text = FormatSaveExport(saved);
        const std::string typeField =
            "{\"type\":\"" + std::string(engine::PrefsTypeName(*entry.type)) + "\"";
        EXPECT_NE(text.find(typeField), std::string::npos) << text;
        EXPECT_EQ(ParseSaveExport(text).entries, saved);
        // Each key is also saved with the two types that are not its own. Formatting accepts them;
        // it is the parser that must refuse, with exactly one error.
        for (PrefsType other : {PrefsType::Int, PrefsType::Float, PrefsType::String}) {
            if (other == *entry.type) continue;
            const SaveExportParse parse = ParseSaveExport(FormatSaveExport({{key, Sample(other)}}));
            ASSERT_EQ(parse.errors.size(), 1u) << engine::PrefsTypeName(other);
            EXPECT_EQ(parse.errors[0], "key \"" + key + "\": the game saves it as " +
                                           std::string(engine::PrefsTypeName(*entry.type)) +
                                           ", not as " + std::string(engine::PrefsTypeName(other)));
        }
    }
}

TEST(SaveExportTest, ALevelKeyAndARetiredKeyTakeAnyType) {
    // These keys have no fixed type, so three keys times three types must all come back unchanged.
    for (const char* key : {"GameScene_Coconut_Lv", "passedlevel03", "currentMoney"})
        for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String}) {
            const PrefsStore::Values saved{{key, Sample(type)}};
            EXPECT_EQ(ParseSaveExport(FormatSaveExport(saved)).entries, saved)
                << key << " " << engine::PrefsTypeName(type);
        }
}

}  // namespace
