// Tests of `island save`: export, reset and import, bad files and corrupt stores left untouched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "app/SaveCommands.h"
#include "app/SaveExport.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using Values = engine::PrefsStore::Values;

namespace {

// Binary mode keeps every byte as it is on disk, so the result can be compared with what was
// written. A file that cannot be opened gives an empty string and no error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of a folder with its bytes: equal snapshots mean nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Only direct entries are listed: a subfolder counts by its name and its contents are not
    // walked. The map sorts by name, so the order in which the system lists the folder cannot make
    // two snapshots differ.
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

// Each test gets its own root folder with the save folder inside it. Export and import files sit
// beside the save folder, not in it, so a snapshot of the save folder shows only what the commands
// did to the store.
class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart when several processes run at once.
        // The name becomes part of a folder name, so it must be valid as one.
        root_ = fs::temp_directory_path() /
                ("island-save-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name, and its old
        // store would leak into this test.
        fs::remove_all(root_);
        fs::create_directories(saveDir());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path saveDir() const { return root_ / "save"; }
    fs::path file(const char* name) const { return root_ / name; }

    // Fills the save through the real store, not by writing a file by hand. The helper has to
    // return void because ASSERT_TRUE returns from it on failure; the calling test still goes on
    // after that.
    void Store(const Values& values) {
        // Declared before the store, so it is destroyed after the store it was passed to.
        engine::Log log;
        auto store = engine::SqlitePrefsStore::Open(saveDir(), log);
        for (const auto& [key, value] : values) {
            // A variant holds one type at a time, so just one of the three tests matches and each
            // key is set once, with its own type.
            if (const auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
            if (const auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            if (const auto* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
        }
        ASSERT_TRUE(store->Flush());
    }
    Values Stored() {
        engine::Log log;
        // Opening the store anew reads what reached the disk, not what an earlier object still
        // held in memory. The returned values are built before the temporary store is destroyed.
        return engine::SqlitePrefsStore::Open(saveDir(), log)->values();
    }

    // Turns a command's words into the matching call and returns its exit code. The input stands
    // for what the user would type. A word that matches no branch ends up as a reset that asks, so
    // a misspelled command in a test does not fail by itself.
    int Run(const std::string& command, const fs::path& folder, const std::string& input = "") {
        std::istringstream in(input);
        // Both streams are shared by all runs of a test, so they are emptied first and each check
        // sees the last command's output alone.
        out_.str("");
        err_.str("");
        SaveCommands commands(folder, in, out_, err_);
        if (command == "show") return commands.Show();
        // Export and import use different file names, so a round trip has to rename the file in
        // between.
        if (command == "export") return commands.Export(file("export.json"));
        if (command == "import") return commands.Import(file("import.json"));
        if (command == "import --replace-damaged")
            return commands.Import(file("import.json"), true);
        if (command == "reset --yes") return commands.Reset(true);
        return commands.Reset(false);
    }

    fs::path root_;
    std::ostringstream out_, err_;
    // One value of each type. The string has quotes and a backslash so that escaping is exercised,
    // and 0.25 is exact in binary, so it prints without rounding.
    const Values sample_{
        {"Coins", std::int32_t{120}}, {"volume", 0.25f}, {"Name", std::string("Ana \"A\" \\o/")}};
};

TEST(SaveExportTest, FormattedValuesParseBackExactly) {
    // The values sit at the edges where text loses data: both ends of the 32-bit range, 0.1f,
    // which has no exact binary form, the largest float, and the smallest positive one, which
    // careless parsing would turn into zero.
    const Values values{{"min", std::numeric_limits<std::int32_t>::min()},
                        {"max", std::numeric_limits<std::int32_t>::max()},
                        {"tenth", 0.1f},
                        {"huge", std::numeric_limits<float>::max()},
                        {"tiny", std::numeric_limits<float>::denorm_min()},
                        {"text", std::string("quote \" slash \\ é 島 \U0001F3DD")},
                        {"empty", std::string()},
                        {"key with spaces/and #marks", std::int32_t{1}}};
    const SaveExportParse parse = ParseSaveExport(FormatSaveExport(values));
    EXPECT_TRUE(parse.ok()) << (parse.errors.empty() ? "" : parse.errors.front());
    EXPECT_EQ(parse.entries, values);
    // A save with no keys is still a valid file, not an error.
    EXPECT_TRUE(ParseSaveExport(FormatSaveExport({})).ok());
}

TEST(SaveExportTest, ABadFileYieldsErrorsAndNoEntries) {
    // The prefix holds one good key and ends in a comma. A case adds a second key and closes with
    // three braces: the key's object, the key list and the document. As the good key comes first,
    // empty entries prove that one bad key discards the whole file.
    const std::string head =
        R"({"format":"island-save","version":1,"keys":{"good":{"type":"int","value":1},)";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "not a JSON document"},
        {"{\"format\":", "not a JSON document"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"format":"other","version":1,"keys":{}})", "\"format\""},
        {R"({"format":"island-save","version":2,"keys":{}})", "\"version\""},
        {R"({"format":"island-save","version":1})", "\"keys\" must be an object"},
        {R"({"format":"island-save","version":1,"keys":{},"extra":0})", "unknown top-level field"},
        {head + R"("a":{"type":"int","value":1.5}}})",
         "key \"a\": an int value must be a whole number"},
        {head + R"("a":{"type":"int","value":2147483648}}})", "fit in 32 bits"},
        {head + R"("a":{"type":"int","value":-2147483649}}})", "fit in 32 bits"},
        {head + R"("a":{"type":"float","value":1e39}}})", "within float range"},
        {head + R"("a":{"type":"float","value":"1"}}})", "must be a number"},
        {head + R"("a":{"type":"string","value":3}}})", "must be a JSON string"},
        {head + R"("a":{"type":"bool","value":true}}})", "type must be int, float or string"},
        {head + R"("a":{"type":"int"}}})", "needs a \"type\" string and a \"value\""},
        {head + R"("a":{"type":"int","value":1,"note":0}}})", "unknown field \"note\""},
        {head + R"("a":7}})", "must be an object"},
        {head + R"("":{"type":"int","value":1}}})", "empty name"},
        {head + R"("good":{"type":"int","value":2}}})", "\"good\" appears twice"},
        {head + "\"a\":{\"type\":\"string\",\"value\":\"\xff\xfe\"}}}", "not a JSON document"},
        {std::string(100, '[') + std::string(100, ']'), "must be a JSON object"},
        {std::string(20, '{') + "}", "not a JSON document"},
        {head + R"("a\u0001b":{"type":"int","value":1}}})",
         "the key \"a\\u0001b\" holds the control character U+0001"},
        {head + R"("a":{"type":"string","value":"x\u0000y"}}})",
         "key \"a\": the string value holds the control character U+0000"},
        {head + R"("a":{"type":"string","value":"two\nlines"}}})", "the control character U+000A"},
        {head + R"("a":{"type":"string","value":"\u009b2J"}}})", "the control character U+009B"},
        {head + R"("a":{"type":"string","value":")" + std::string(kMaxSaveValueBytes + 1, 'x') +
             "\"}}}",
         "key \"a\": the string value is 1048577 bytes long"},
    };
    // The expected words are searched for in all errors joined together, so a case may report
    // other errors too. The integer cases are one past each end of the 32-bit range, and the last
    // one is one byte over the limit of 1048576.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SaveExportParse parse = ParseSaveExport(c.text);
        EXPECT_FALSE(parse.ok());
        EXPECT_TRUE(parse.entries.empty());
        std::string all;
        for (const std::string& e : parse.errors) all += e + "\n";
        EXPECT_NE(all.find(c.error), std::string::npos) << all;
    }
}

TEST_F(SaveCommandsTest, ExportResetImportRestoresEveryKey) {
    Store(sample_);
    ASSERT_EQ(Run("show", saveDir()), 0);
    // Keys come out in byte order, capitals before small letters, so volume is last. Quotes and
    // backslashes in the string are escaped, while the key names are printed without quotes.
    EXPECT_EQ(out_.str(),
              "Coins int 120\nName string \"Ana \\\"A\\\" \\\\o/\"\nvolume float 0.25\n");
    ASSERT_EQ(Run("export", saveDir()), 0);
    ASSERT_EQ(Run("reset --yes", saveDir()), 0);
    // Checked before the import, since otherwise a reset and an import that both did nothing would
    // pass.
    EXPECT_TRUE(Stored().empty());
    fs::rename(file("export.json"), file("import.json"));
    ASSERT_EQ(Run("import", saveDir()), 0) << err_.str();
    EXPECT_EQ(Stored(), sample_);
}

TEST_F(SaveCommandsTest, ImportReplacesTheWholeStore) {
    // This key is not in the imported file, so it would survive if import merged instead of
    // replacing.
    Store({{"Stale", std::int32_t{9}}});
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    ASSERT_EQ(Run("import", saveDir()), 0) << err_.str();
    EXPECT_EQ(Stored(), sample_);
}

TEST_F(SaveCommandsTest, ABadImportFileChangesNothingAndSaysWhy) {
    Store(sample_);
    std::ofstream(file("import.json"))
        << R"({"format":"island-save","version":1,"keys":{"Coins":{"type":"int","value":"lots"}}})";
    // Taken after the store was written, so any byte the refused imports change, or any file they
    // add, shows up as a difference.
    const auto before = Snapshot(saveDir());
    EXPECT_EQ(Run("import", saveDir()), 2);
    EXPECT_NE(err_.str().find("key \"Coins\": an int value must be a whole number"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Snapshot(saveDir()), before);
    // The second half covers an import file that is not there: the same exit code 2, another
    // message, and the save still untouched.
    fs::remove(file("import.json"));
    EXPECT_EQ(Run("import", saveDir()), 2);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(Snapshot(saveDir()), before);
}

TEST_F(SaveCommandsTest, ResetAsksAndOnlyAYesErases) {
    Store(sample_);
    // A refusal, an input that ends at once and a mere y all count as no. They return 1, which
    // sets a declined reset apart from the errors that return 2.
    for (const char* answer : {"no\n", "", "y\n"}) {
        EXPECT_EQ(Run("reset", saveDir(), answer), 1) << answer;
        EXPECT_NE(out_.str().find("Type yes to confirm"), std::string::npos);
        EXPECT_EQ(Stored(), sample_);
    }
    EXPECT_EQ(Run("reset", saveDir(), "yes\n"), 0);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(SaveCommandsTest, CommandsRefuseAMissingFolderOrACorruptStoreUntouched) {
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    const fs::path missing = root_ / "missing";
    // Import is left out because it may create the folder, which has its own test. The yes is
    // supplied so that a plain reset cannot pass by being declined.
    for (const char* command : {"show", "export", "reset", "reset --yes"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command, missing, "yes\n"), 2);
        EXPECT_NE(err_.str().find("does not exist"), std::string::npos) << err_.str();
        EXPECT_FALSE(fs::exists(missing));
    }
    std::ofstream(saveDir() / "prefs.db", std::ios::binary)
        << "this is not a database, it only sits where one should";
    const auto before = Snapshot(saveDir());
    // The reset with --yes is left out because it would move the damaged file aside.
    for (const char* command : {"show", "export", "import", "reset"}) {
        SCOPED_TRACE(command);
        // The plain reset is answered with no, so it ends as declined with 1; the others cannot
        // use the store and return 2.
        EXPECT_EQ(Run(command, saveDir(), "no\n"), std::string(command) == "reset" ? 1 : 2);
        const std::string said = err_.str() + out_.str();
        // Both streams together must hold exactly one line, and that line must name the damaged
        // file.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find((saveDir() / "prefs.db").string()), std::string::npos) << said;
        EXPECT_EQ(Snapshot(saveDir()), before);
    }
    EXPECT_FALSE(fs::exists(file("export.json")));
}

TEST_F(SaveCommandsTest, ImportCreatesAMissingFolderOnlyForAGoodFile) {
    const fs::path missing = root_ / "new" / "save";
    // Valid JSON but not a valid export, so the import has to fail before it creates any folder.
    // The check looks at the parent, which would also have been created.
    std::ofstream(file("import.json")) << "{}";
    EXPECT_EQ(Run("import", missing), 2);
    EXPECT_FALSE(fs::exists(root_ / "new"));
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    ASSERT_EQ(Run("import", missing), 0) << err_.str();
    engine::Log log;
    EXPECT_EQ(engine::SqlitePrefsStore::Open(missing, log)->values(), sample_);
}

// A damaged store is what the game itself would move aside; the two commands that replace the
// whole save do the same on request, and the damaged file stays beside the new save.
TEST_F(SaveCommandsTest, ImportAndResetMoveADamagedStoreAsideWhenAsked) {
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    const std::string damaged = "this is not a database, it only sits where one should";
    for (const char* command : {"import --replace-damaged", "reset --yes", "reset"}) {
        SCOPED_TRACE(command);
        // Each command starts from a fresh folder, so files moved aside in an earlier round are
        // not counted.
        fs::remove_all(saveDir());
        fs::create_directories(saveDir());
        std::ofstream(saveDir() / "prefs.db", std::ios::binary) << damaged;
        if (std::string(command) == "import --replace-damaged") {
            // Without the flag the import refuses and names the flag to use. The damaged file has
            // to stay in place, because the next command needs it.
            EXPECT_EQ(Run("import", saveDir()), 2);
            EXPECT_NE(err_.str().find("--replace-damaged"), std::string::npos) << err_.str();
        }
        ASSERT_EQ(Run(command, saveDir(), "yes\n"), 0) << err_.str();
        EXPECT_NE(err_.str().find("moved it to " + (saveDir() / "prefs.corrupt-").string()),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(Stored(),
                  std::string(command) == "import --replace-damaged" ? sample_ : Values{});
        int asideWithTheBytes = 0;
        // A name found at position 0 starts with the prefix, and each match adds one. The total
        // must be exactly one: the old bytes are kept, and kept once.
        for (const auto& [name, bytes] : Snapshot(saveDir()))
            asideWithTheBytes += name.rfind("prefs.corrupt-", 0) == 0 && bytes == damaged;
        EXPECT_EQ(asideWithTheBytes, 1);
    }
}

TEST_F(SaveCommandsTest, ImportRefusesAFileOverTheLimitBeforeReadingItAll) {
    Store(sample_);
    const auto before = Snapshot(saveDir());
    // The file begins with a good export and is then stretched to one byte over the limit, so the
    // expected message has to come from the size check.
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    fs::resize_file(file("import.json"), kMaxSaveFileBytes + 1);  // sparse: costs no disk
    EXPECT_EQ(Run("import", saveDir()), 2);
    EXPECT_NE(err_.str().find("larger than the 64 MiB"), std::string::npos) << err_.str();
    EXPECT_EQ(Snapshot(saveDir()), before);
}

TEST_F(SaveCommandsTest, ShowEscapesControlCharactersAndExportRefusesThem) {
    // The bytes c2 9b are the UTF-8 form of U+009B and are shown as that character, while ff is
    // not valid UTF-8 and is shown as a raw byte. Tab and newline get their short forms.
    Store({{"clear\x1b[2J", std::int32_t{1}}, {"name", std::string("a\tb\nc\x7f\xc2\x9b\xff")}});
    ASSERT_EQ(Run("show", saveDir()), 0);
    EXPECT_EQ(out_.str(), "clear\\u001b[2J int 1\nname string \"a\\tb\\nc\\u007f\\u009b\\xff\"\n");
    // Import refuses control characters, so an export holding them could not be read back. Export
    // therefore stops with 2 and leaves no file.
    EXPECT_EQ(Run("export", saveDir()), 2);
    EXPECT_NE(err_.str().find("key \"clear\\u001b[2J\" holds the control character U+001B"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(file("export.json")));
}

TEST_F(SaveCommandsTest, ExportRefusesTheSaveFolderAndAFailedExportLeavesNothing) {
    Store(sample_);
    const auto before = Snapshot(saveDir());
    fs::create_directory_symlink(saveDir(), root_ / "link");
    // Four ways into the save folder: the store itself, a new file beside it, a path through a
    // symbolic link and one with dots in it. Comparing the path text alone would miss the link.
    for (const fs::path& target :
         {saveDir() / "prefs.db", saveDir() / "backup.json", root_ / "link" / "prefs.db",
          root_ / "save" / ".." / "save" / "x.json"}) {
        SCOPED_TRACE(target);
        std::istringstream in;
        err_.str("");
        // Called directly because Run exports to one fixed path; that is also why the error stream
        // is emptied by hand.
        EXPECT_EQ(SaveCommands(saveDir(), in, out_, err_).Export(target), 2);
        EXPECT_NE(err_.str().find("is inside the save folder"), std::string::npos) << err_.str();
        EXPECT_EQ(Snapshot(saveDir()), before);
    }
    // The rename over a folder fails after the text was written: nothing may stay behind.
    fs::create_directories(file("export.json") / "inside");
    // A write that fails returns 1, unlike a refused target, which returns 2.
    EXPECT_EQ(Run("export", saveDir()), 1);
    EXPECT_NE(err_.str().find("nothing written"), std::string::npos) << err_.str();
    // Remove deletes a folder only when it is empty, so the inner one goes first. After that, any
    // temporary file left by the failed export would be the only stranger in the root.
    fs::remove(file("export.json") / "inside");
    fs::remove(file("export.json"));
    for (const auto& [name, bytes] : Snapshot(root_))
        EXPECT_TRUE(name == "save" || name == "link") << name;
}

TEST_F(SaveCommandsTest, ShowingAFolderWithNoSaveCreatesNothing) {
    // Having no save is not an error: the output is empty, the code is 0, and looking must not
    // create a database.
    EXPECT_EQ(Run("show", saveDir()), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(fs::is_empty(saveDir()));
}

}  // namespace
