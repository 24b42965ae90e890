// The table of saved keys: the names, types and defaults players' saves hold, and its typed keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "state/SaveKeys.h"

namespace {

using engine::PrefsType;
using save_keys::Entry;
using save_keys::Form;

// Every key as saves written by earlier versions hold it; a change here strands players' progress.
struct Row {
    Form form;
    std::string_view name;
    // Empty for a retired key, which has no type to read or write.
    std::optional<PrefsType> type;
    // A retired key holds std::monostate here, as it has no default either.
    Entry::Fallback fallback;
};

// The order counts as well: rows are compared with kTable by position, and the tests below pick
// entries by index, such as 6 for "passedlevel". A new key therefore needs its row at the same
// place in both tables.
const Row kSavedBefore[] = {
    {Form::Fixed, "sfx", PrefsType::Int, 0},
    {Form::Fixed, "music", PrefsType::Int, 0},
    {Form::Fixed, "Vibration", PrefsType::Int, 0},
    {Form::Fixed, "currentCoin", PrefsType::String, "0"},
    {Form::Fixed, "currentGem", PrefsType::Int, 0},
    {Form::Fixed, "buildLvIndex", PrefsType::Int, 1},
    {Form::Numbered, "passedlevel", PrefsType::Int, 0},
    {Form::Fixed, "collectedDay", PrefsType::Int, 0},
    {Form::Fixed, "DateInitialized", PrefsType::String, ""},
    {Form::Fixed, "freespinDateKey", PrefsType::String, ""},
    {Form::Fixed, "mainupgradeTutorial", PrefsType::Int, 0},
    {Form::Fixed, "nextlevelTutorial", PrefsType::Int, 0},
    {Form::Fixed, "gameSpeed", PrefsType::Float, 1.0f},
    {Form::Retired, "currentMoney", std::nullopt, std::monostate{}},
    {Form::PerObject, "ProductionPoint.keystring", PrefsType::Int, 0},
    {Form::PerObject, "GetProductPoint.keystring", PrefsType::Int, 0},
    {Form::PerObject, "UnlockWorkerBox.keystring", PrefsType::Int, 0},
    {Form::PerObject, "MainUpgradeContent.keystring", PrefsType::Int, 0},
    {Form::PerObject, "ProductionUpgrade.lvKey", PrefsType::Int, 1},
};

TEST(SaveKeysTest, TheTableHoldsEveryKeyWithTheNameTypeAndDefaultSavesHold) {
    // Has to stop the test on a mismatch, because the loop uses one index for both tables and
    // could run past the end of the shorter one.
    ASSERT_EQ(save_keys::kTable.size(), std::size(kSavedBefore));
    for (std::size_t i = 0; i < save_keys::kTable.size(); ++i) {
        const Entry& entry = save_keys::kTable[i];
        const Row& row = kSavedBefore[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(entry.form, row.form);
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.type, row.type);
        // The held type must match as well as the value, so an integer 1 does not equal the 1.0f
        // of "gameSpeed".
        EXPECT_EQ(entry.fallback, row.fallback);
        EXPECT_FALSE(entry.writers.empty()) << "every key says who writes it";
    }
}

TEST(SaveKeysTest, TheFixedListIsEveryKeyWithOneName) {
    std::vector<std::string_view> fixed(save_keys::kFixedKeys.begin(), save_keys::kFixedKeys.end());
    // Numbered and per-object rows are left out, since their names are a prefix or a label and not
    // one complete key. The comparison below also checks the order.
    std::vector<std::string_view> expected;
    for (const Row& row : kSavedBefore)
        if (row.form == Form::Fixed || row.form == Form::Retired) expected.push_back(row.name);
    EXPECT_EQ(fixed, expected);
}

// Reads and writes one typed key and checks it against its table row.
class RoundTrip {
public:
    // The sample's type depends on Key and takes no part in deduction, so a plain literal converts
    // to what the key accepts. Pass a sample that differs from the default, or the read after the
    // write could not tell a stored value from a missing one.
    template <typename Key>
    void Check(const Key& key, const Entry& entry, typename Key::Given sample) {
        SCOPED_TRACE(std::string(key.name()));
        // Each check starts on an empty store, so keys sharing a name in different calls cannot
        // meet.
        engine::MemoryPrefsStore prefs(log_);
        // Stops here on a mismatch, because the type decides below which wrong type to store.
        ASSERT_EQ(key.type, entry.type);
        EXPECT_EQ(Entry::Fallback(key.fallback()), entry.fallback);
        EXPECT_EQ(key.Read(prefs), key.fallback()) << "a missing key reads as its default";
        // Comes after the read on purpose: reading a missing key must not create it.
        EXPECT_FALSE(key.IsSaved(prefs));
        key.Write(prefs, sample);
        EXPECT_EQ(key.Read(prefs), sample);
        EXPECT_EQ(engine::PrefsTypeOf(prefs.values().at(std::string(key.name()))), entry.type)
            << "stored as its type";
        // Another type under the name is what an old or hand-made save may hold: it reads as the
        // default.
        if (key.type == PrefsType::Int) prefs.SetString(key.name(), "7");
        else prefs.SetInt(key.name(), 7);
        // Nothing is converted: the text "7" does not read as 7 for an integer key, and the
        // integer 7 reads as 1.0 for "gameSpeed", not as 7.0.
        EXPECT_EQ(key.Read(prefs), key.fallback());
        // The value under the name still has the wrong type here, and Delete must remove it all
        // the same.
        key.Delete(prefs);
        EXPECT_FALSE(key.IsSaved(prefs));
    }

private:
    // Shared by the stores of all checks, and outlives each of them.
    engine::Log log_;
};

TEST(SaveKeysTest, EveryTypedKeyRoundTripsWithItsTypeAndReadsItsDefaultWhenMissing) {
    using namespace save_keys;
    RoundTrip trip;
    // Stands in for the text of an object's key field. All five per-object keys below use it,
    // which works because each check has its own store.
    const std::string authored = "Harbour_Coconut";
    // In table order, so a typed key that is missing from the table, or out of step with it, shows.
    trip.Check(kSfx, kTable[0], 1);
    trip.Check(kMusic, kTable[1], 1);
    trip.Check(kVibration, kTable[2], 1);
    // The smallest 64-bit number, kept as text, must come back digit for digit.
    trip.Check(kCurrentCoin, kTable[3], "-9223372036854775808");
    trip.Check(kCurrentGem, kTable[4], 25);
    trip.Check(kBuildLvIndex, kTable[5], 3);
    trip.Check(kPassedLevel.For(3), kTable[6], 1);
    trip.Check(kCollectedDay, kTable[7], 4);
    trip.Check(kDateInitialized, kTable[8], "2026-12-20 08:15:00");
    trip.Check(kFreeSpinDate, kTable[9], "2026-12-24 21:40:05");
    trip.Check(kMainUpgradeTutorial, kTable[10], 1);
    trip.Check(kNextLevelTutorial, kTable[11], 1);
    trip.Check(kGameSpeed, kTable[12], 2.5f);
    // A retired key has no type or default to round-trip, so only its entry is compared.
    EXPECT_EQ(kCurrentMoney.entry(), kTable[13]);
    trip.Check(kStationBought.For(authored), kTable[14], 1);
    trip.Check(kSlotStatus.For(authored), kTable[15], 2);
    trip.Check(kCrateStatus.For(authored), kTable[16], 2);
    trip.Check(kIslandUpgradeBought.For(authored), kTable[17], 1);
    trip.Check(kStationLevel.For(authored), kTable[18], 40);

    EXPECT_EQ(kPassedLevel.For(3).name(), "passedlevel3");
    EXPECT_EQ(kPassedLevel.For(-1).name(), "passedlevel-1");
    EXPECT_EQ(kStationLevel.For(authored).name(), authored)
        << "a per-object key is its field's text as it stands";
}

TEST(SaveKeysTest, TheGameOwnsItsNamedKeysAndTheLevelNumberedOnesOnly) {
    for (std::string_view name : save_keys::kFixedKeys) {
        const Entry* own = save_keys::OwnEntry(name);
        ASSERT_NE(own, nullptr) << name;
        EXPECT_EQ(own->name, name);
    }
    // A name counts as a level key only if For(number) would write exactly that text.
    // "passedlevel-1" does, while "passedlevel03" and "passedlevel+3" do not, as For(3) gives
    // "passedlevel3". 2147483647 is the largest int, so one more is refused. The pointer
    // comparison demands the table's own entry, not a copy.
    for (const char* key :
         {"passedlevel0", "passedlevel3", "passedlevel-1", "passedlevel2147483647"})
        EXPECT_EQ(save_keys::OwnEntry(key), &save_keys::kTable[6]) << key;
    // A level's keys, and names For(number) never makes, are not the game's.
    for (const char* key : {"", "Sfx", "sfx ", "GameScene_Coconut", "ProductionPoint.keystring",
                            "passedlevel", "passedlevel03", "passedlevel+3", "passedlevel3x",
                            "passedlevel 3", "passedlevel2147483648"})
        EXPECT_EQ(save_keys::OwnEntry(key), nullptr) << key;
}

}  // namespace
