// Tests of the saved values store: types, deletes, flushes, failures and bad files moved aside.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SaveLocation.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Values = PrefsStore::Values;

// Binary mode keeps each byte as it is on disk, so results can be compared exactly. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can open the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a side connection, the way another program (or a test's fault injection) would.
void ExecuteSql(const fs::path& file, const char* sql) {
    // sqlite3_open creates a missing file once something is written, which WriteForeignDatabase
    // relies on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the result is checked, because a failing ASSERT returns from this function at once.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The moved-aside database files, without the -wal/-shm companions that travel with them.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    // Matches "prefs.corrupt-20261223T042300Z" and the same name with a number after it, such as
    // "-1". regex_match needs the whole name to fit, so a further "-wal" rules a file out.
    static const std::regex name(R"(prefs\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<fs::path> found;
    // Directory order is unspecified, so callers may rely on the number of files or on their
    // contents but not on their positions.
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    return found;
}

// Calls the setter that fits the type the variant holds, so a table of mixed values can be written
// in one loop. A new alternative in Value needs its own branch here, or std::get throws.
void SetValue(PrefsStore& store, const std::string& key, const PrefsStore::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) store.SetInt(key, *number);
    else if (const auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    else store.SetString(key, std::get<std::string>(value));
}

class PrefsStoreTest : public ::testing::Test {
protected:
    PrefsStoreTest() { log.SetEchoToStderr(false); }

    // Each call opens another store on the same file, so its values show what has reached the
    // file, not what an earlier store still holds in memory.
    std::unique_ptr<SqlitePrefsStore> OpenFile() { return SqlitePrefsStore::Open(dir.path(), log); }
    fs::path DbFile() const { return dir.path() / "prefs.db"; }

    // Stores are locals of the test bodies, so they are destroyed before this log and this folder.
    // The log is shared by all stores of one test, hence the Clear calls before lines are counted.
    Log log;
    PrefsTempDir dir;
};

TEST_F(PrefsStoreTest, EachKeyReadsOnlyAsItsOwnType) {
    MemoryPrefsStore store(log);
    store.SetInt("coins", 42);
    store.SetFloat("volume", 0.5f);
    store.SetString("island", "Palm");

    EXPECT_EQ(store.GetInt("coins", -1), 42);
    // A read of the wrong type gives the caller's fallback and is not converted: the int 42 does
    // not come back as 42.0f.
    EXPECT_EQ(store.GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("coins", "none"), "none");
    EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.5f);
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("island", "none"), "Palm");
    EXPECT_EQ(store.GetInt("island", -1), -1);

    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");

    // A key holds one value of one type, so setting a string takes the int away. That is why three
    // entries are stored below, not four.
    store.SetString("coins", "many");
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.stored(), (Values{{"coins", "many"}, {"volume", 0.5f}, {"island", "Palm"}}));
}

TEST_F(PrefsStoreTest, DeletesApplyAtOnceAndReachTheStoreOnFlush) {
    // The values passed in count as already stored: "a" and "c" are never set here, yet they are
    // in stored() after the flush.
    MemoryPrefsStore store(log, {{"a", 1}, {"b", 2}, {"c", 3}});
    store.DeleteKey("b");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasUnflushedChanges());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.stored(), (Values{{"a", 1}, {"c", 3}}));

    // Order matters within one batch: the clear comes before the later set, so "d" survives.
    // Applying the clear last would leave the store empty.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("d", 4);
    EXPECT_EQ(store.values(), (Values{{"d", 4}}));
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_EQ(store.stored(), (Values{{"d", 4}}));
}

TEST_F(PrefsStoreTest, NonFiniteFloatsAreNeverStored) {
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        MemoryPrefsStore store(log, {{"speed", 1.5f}});
        log.Clear();
        // A refused set must leave no trace but its warning: the old 1.5 stays, the absent key is
        // not created, and nothing is marked for the next flush.
        store.SetFloat("speed", bad);
        store.SetFloat("absent", bad);
        EXPECT_EQ(store.GetFloat("speed"), 1.5f);
        EXPECT_FALSE(store.HasKey("absent"));
        EXPECT_FALSE(store.HasUnflushedChanges());
        // One warning for each of the two refused sets. The log was cleared for this bad value, so
        // earlier rounds do not add to the count.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("\"speed\""));
    }
}

TEST_F(PrefsStoreTest, FailedFlushKeepsChangesForTheNextFlush) {
    MemoryPrefsStore store(log);
    store.SetInt("coins", 10);
    // The failure is used up by one flush, so the second flush below succeeds without any reset.
    store.FailNextFlush();
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(store.stored().empty());
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_TRUE(log.Contains("stay unflushed"));

    // A change made after the failure joins those kept from before it, and one flush stores both.
    store.SetInt("gems", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
    // A new store started from what the old one stored stands in for the next run of the game.
    MemoryPrefsStore restarted(log, store.stored());
    EXPECT_EQ(restarted.values(), (Values{{"coins", 10}, {"gems", 2}}));
}

TEST_F(PrefsStoreTest, ARunOfFailedFlushesWarnsOnceAndSaysWhenSavingWorksAgain) {
    MemoryPrefsStore store(log);
    for (int attempt = 0; attempt < 3; ++attempt) {
        store.SetInt("coins", attempt);
        store.FailNextFlush();
        EXPECT_FALSE(store.Flush());
    }
    std::size_t warnings = 0;
    // Counts warnings only, so lines of other levels, such as the one about recovery, cannot upset
    // the result.
    for (const Log::Line& line : log.lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(log.Contains("progress is not saved"));
    // Nothing is set before this flush: the 2 from the third attempt is still pending. The values
    // 0 and 1 were overtaken in memory and never reach the store.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Contains("progress is being saved"));
    EXPECT_EQ(store.stored(), (Values{{"coins", 2}}));
}

TEST_F(PrefsStoreTest, FileKeepsOnlyWhatWasFlushed) {
    auto store = OpenFile();
    // Without this check a store that had fallen back to memory would fail further down, where the
    // cause is harder to see.
    ASSERT_TRUE(store->persistent());
    store->SetInt("coins", 120);
    store->SetFloat("volume", 0.75f);
    store->SetString("island", "Palm");
    ASSERT_TRUE(store->Flush());
    store->SetInt("coins", 999);
    store->SetInt("gems", 5);
    store->DeleteKey("island");
    store.reset();  // no flush on the way down

    store = OpenFile();
    EXPECT_EQ(store->values(), (Values{{"coins", 120}, {"volume", 0.75f}, {"island", "Palm"}}));

    // "island" is deleted and set again in one batch, so it must come back as "Reef", while
    // "coins" and "volume", which are not set again, must be gone.
    store->DeleteAll();
    store->SetInt("level", 2);
    store->SetString("island", "Reef");
    ASSERT_TRUE(store->Flush());
    // The right side runs first, so the new store opens and reads the file while the old one is
    // still open; only then is the old one destroyed.
    store = OpenFile();
    EXPECT_EQ(store->values(), (Values{{"level", 2}, {"island", "Reef"}}));
    EXPECT_FALSE(store->HasUnflushedChanges());
}

TEST_F(PrefsStoreTest, FileRoundTripsEveryValueExactly) {
    // Values at the edges of each type, plus an empty string and an empty key. The s suffix gives
    // "string.odd" its full length; as a plain literal it would end at the zero byte, after "pa".
    const Values expected = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.tiny", std::numeric_limits<float>::denorm_min()},
        {"float.max", FLT_MAX},
        {"float.negzero", -0.0f},
        {"string.empty", std::string()},
        {"string.odd", "pa\0lm \xC3\xA4 \xF0\x9F\x8C\xB4 'x' \"y\""s},
        {"", 7},
    };
    auto store = OpenFile();
    // The string is flushed first, so the later float has to replace a row of another type already
    // in the file, not just a pending change in memory.
    store->SetString("retyped", "was a string");
    ASSERT_TRUE(store->Flush());
    store->SetFloat("retyped", 3.25f);
    for (const auto& [key, value] : expected) SetValue(*store, key, value);
    ASSERT_TRUE(store->Flush());

    store = OpenFile();
    Values withRetyped = expected;
    withRetyped.emplace("retyped", 3.25f);
    EXPECT_EQ(store->values(), withRetyped);
    // -0.0f == 0.0f is true, so the comparison above cannot notice a lost sign. The fallback of
    // 1.0f makes a missing key fail here too.
    EXPECT_TRUE(std::signbit(store->GetFloat("float.negzero", 1.0f)));
    EXPECT_FALSE(log.Contains("skipped"));
}

// One way to spoil a save. write must leave its bad file in dir under the name prefs.db, because
// the test reads that name before opening the store.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& dir)> write;
};

void WriteGarbage(const fs::path& dir) {
    std::string bytes;
    // A fixed pattern starting 11, 48, 85, so each run writes the same bytes and they do not begin
    // with SQLite's header text.
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
    WriteBytes(dir / "prefs.db", bytes);
}

// A healthy SQLite file without the store's table: it opens without error, so only a look at its
// schema can show that it is not a save.
void WriteForeignDatabase(const fs::path& dir) {
    ExecuteSql(dir / "prefs.db", "CREATE TABLE scores (name TEXT, points INTEGER)");
}

// A real store whose table pages were overwritten: the header is fine, quick_check is not.
void WriteDamagedStore(const fs::path& dir) {
    Log quiet;
    quiet.SetEchoToStderr(false);
    auto store = SqlitePrefsStore::Open(dir, quiet);
    // 200 values of 40 characters are 8000 bytes before keys and overhead, enough to spread the
    // table over several pages.
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'x'));
    ASSERT_TRUE(store->Flush());
    // Closing the last connection lets SQLite fold its write-ahead log into prefs.db. Read
    // earlier, the main file might lack the rows.
    store.reset();
    std::string bytes = ReadBytes(dir / "prefs.db");
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287, the second and third blocks of 4096, and leaves the first
    // block, which holds the SQLite header, alone. The size check above keeps the loop inside the
    // string.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
    WriteBytes(dir / "prefs.db", bytes);
}

TEST_F(PrefsStoreTest, BadFileIsMovedAsideIntactAndAFreshStoreStarts) {
    for (const BadFileCase& bad : {BadFileCase{"garbage bytes", WriteGarbage},
                                   BadFileCase{"foreign schema", WriteForeignDatabase},
                                   BadFileCase{"damaged pages", WriteDamagedStore}}) {
        SCOPED_TRACE(bad.name);
        // A folder for each case, so the file moved aside by one case is not counted in the next.
        PrefsTempDir caseDir;
        bad.write(caseDir.path());
        // Read before the store opens, because opening is what moves the file away.
        const std::string original = ReadBytes(caseDir.path() / "prefs.db");
        log.Clear();

        auto store = SqlitePrefsStore::Open(caseDir.path(), log);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->values().empty());
        const auto aside = AsideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        // The pattern in AsideFiles also allows a number at the end. The equal length, 30
        // characters, shows that the first bad file gets the plain name.
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("prefs.corrupt-20261223T042300Z").size());
        EXPECT_EQ(ReadBytes(aside[0]), original);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains((caseDir.path() / "prefs.db").string()));
        EXPECT_TRUE(log.Contains(aside[0].string()));

        // The replacement must be a real store: it takes a flush, and the next open accepts it
        // instead of moving it aside as well.
        store->SetInt("coins", 3);
        ASSERT_TRUE(store->Flush());
        store = SqlitePrefsStore::Open(caseDir.path(), log);
        EXPECT_EQ(store->GetInt("coins"), 3);
    }
}

TEST_F(PrefsStoreTest, SecondBadFileNeverReplacesTheFirst) {
    WriteGarbage(dir.path());
    const std::string first = ReadBytes(DbFile());
    // Opening alone moves the bad file aside and puts a fresh prefs.db in its place, which the
    // next WriteBytes overwrites.
    OpenFile().reset();
    const std::string second = "a different broken file, also not SQLite at all";
    WriteBytes(DbFile(), second);
    // Both opens can fall within the same second and so get the same timestamp; the second name
    // must still differ or the first file would be lost.
    OpenFile().reset();

    // Comparing contents as a set leaves names and order out of it. A replaced first file would
    // leave one entry instead of two.
    std::set<std::string> asideContents;
    for (const fs::path& file : AsideFiles(dir.path())) asideContents.insert(ReadBytes(file));
    EXPECT_EQ(asideContents, (std::set<std::string>{first, second}));
}

// A trigger refuses one key, so the flush fails halfway through its transaction.
TEST_F(PrefsStoreTest, FailedFileFlushRollsBackWholeAndRetriesLater) {
    auto store = OpenFile();
    store->SetInt("old", 1);
    ASSERT_TRUE(store->Flush());
    ExecuteSql(DbFile(),
               "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
               "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    // The clear and the three sets form one flush, so when "m" is refused the clear must be undone
    // along with any key already inserted.
    store->DeleteAll();
    for (const char* key : {"a", "m", "z"}) store->SetInt(key, 2);

    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_TRUE(log.Contains("refused by the test"));
    EXPECT_TRUE(log.Contains(DbFile().string()));
    // A second store reads the file while the first still holds its changes. Finding just "old"
    // shows that no part of the failed flush was committed.
    EXPECT_EQ(OpenFile()->values(), (Values{{"old", 1}}));

    ExecuteSql(DbFile(), "DROP TRIGGER refuse");
    // No value is set again: the flush resends what the failed one kept, clear included, so "old"
    // is gone afterwards.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
    store.reset();
    EXPECT_EQ(OpenFile()->values(), (Values{{"a", 2}, {"m", 2}, {"z", 2}}));
}

TEST_F(PrefsStoreTest, UnusableLocationFallsBackToMemory) {
    // A folder cannot be created beneath a plain file, not even by root, so this case fails for
    // every user, which a folder without write permission would not.
    WriteBytes(dir.path() / "plain-file", "not a folder");
    struct Case {
        fs::path saveDir;
        const char* vfs;
        const char* expectedInError;
    };
    for (const Case& unusable :
         {Case{dir.path() / "plain-file" / "save", "", "cannot create the save folder"},
          Case{dir.path() / "save", "no-such-vfs", "no such vfs"}}) {
        SCOPED_TRACE(unusable.expectedInError);
        log.Clear();
        auto store = SqlitePrefsStore::Open(unusable.saveDir, log, unusable.vfs);
        EXPECT_FALSE(store->persistent());
        // One line at Error level, not Warning: the player's progress will be lost when the game
        // ends.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(unusable.expectedInError)) << log.lines()[0].text;
        EXPECT_TRUE(log.Contains("memory only"));

        store->SetInt("coins", 5);
        EXPECT_EQ(store->GetInt("coins"), 5);
        // In memory-only mode a flush still succeeds and clears the pending changes, so the game
        // can go on calling it as usual.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->HasUnflushedChanges());
    }
    EXPECT_EQ(ReadBytes(dir.path() / "plain-file"), "not a folder");
}

// Sets an environment variable, or removes it when value is nullopt, and puts the earlier state
// back on destruction. The environment belongs to the whole process, so no other thread should be
// reading it meanwhile. The name is kept as a pointer and must outlive the object, as string
// literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the setenv or unsetenv that follows may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was set but empty is restored as empty, while one that was not set is
        // removed again.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SaveLocationTest, DefaultSaveDirFollowsXdgDataHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts. A relative, empty or unset one gives the default
    // below HOME, so "relative/xdg" does not end up relative to the working directory.
    for (const Case& c : {Case{"/data/xdg", "/data/xdg/island-shop"},
                          Case{"relative/xdg", "/home/player/.local/share/island-shop"},
                          Case{"", "/home/player/.local/share/island-shop"},
                          Case{std::nullopt, "/home/player/.local/share/island-shop"}}) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
        // HOME is fixed as well, so the fallback path does not depend on who runs the tests.
        ScopedEnv home("HOME", "/home/player");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DefaultSaveDir(), c.expected);
    }
}

}  // namespace
}  // namespace engine
