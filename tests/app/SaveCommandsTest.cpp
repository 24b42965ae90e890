#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <unistd.h>

#include "app/SaveCommands.h"
#include "app/SaveExport.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using Values = engine::PrefsStore::Values;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of a folder with its bytes: equal snapshots mean nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("island-save-test-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(saveDir());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path saveDir() const { return root_ / "save"; }
    fs::path file(const char* name) const { return root_ / name; }

    void Store(const Values& values) {
        engine::Log log;
        auto store = engine::SqlitePrefsStore::Open(saveDir(), log);
        for (const auto& [key, value] : values) {
            if (auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
        }
        ASSERT_TRUE(store->Flush());
    }
    Values Stored() {
        engine::Log log;
        return engine::SqlitePrefsStore::Open(saveDir(), log)->values();
    }

    int Run(const std::string& command, const fs::path& folder, const std::string& input = "") {
        std::istringstream in(input);
        out_.str("");
        err_.str("");
        SaveCommands commands(folder, in, out_, err_);
        if (command == "show") return commands.Show();
        if (command == "export") return commands.Export(file("export.json"));
        if (command == "import") return commands.Import(file("import.json"));
        if (command == "reset --yes") return commands.Reset(true);
        return commands.Reset(false);
    }

    fs::path root_;
    std::ostringstream out_, err_;
    const Values sample_{{"Coins", std::int32_t{120}}, {"music", 0.25f}, {"Name", std::string("Ana \"A\"\n")}};
};

TEST(SaveExportTest, FormattedValuesParseBackExactly) {
    const Values values{{"min", std::numeric_limits<std::int32_t>::min()},
                        {"max", std::numeric_limits<std::int32_t>::max()},
                        {"tenth", 0.1f},
                        {"huge", std::numeric_limits<float>::max()},
                        {"tiny", std::numeric_limits<float>::denorm_min()},
                        {"text", std::string("quote \" slash \\ tab \t é 島")},
                        {"empty", std::string()},
                        {"key with spaces/and #marks", std::int32_t{1}}};
    const SaveExportParse parse = ParseSaveExport(FormatSaveExport(values));
    EXPECT_TRUE(parse.ok()) << (parse.errors.empty() ? "" : parse.errors.front());
    EXPECT_EQ(parse.entries, values);
    EXPECT_TRUE(ParseSaveExport(FormatSaveExport({})).ok());
}

TEST(SaveExportTest, ABadFileYieldsErrorsAndNoEntries) {
    const std::string head = R"({"format":"island-save","version":1,"keys":{"good":{"type":"int","value":1},)";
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
        {head + R"("a":{"type":"int","value":1.5}}})", "key \"a\": an int value must be a whole number"},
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
    };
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
    EXPECT_EQ(out_.str(), "Coins int 120\nName string \"Ana \\\"A\\\"\\n\"\nmusic float 0.25\n");
    ASSERT_EQ(Run("export", saveDir()), 0);
    ASSERT_EQ(Run("reset --yes", saveDir()), 0);
    EXPECT_TRUE(Stored().empty());
    fs::rename(file("export.json"), file("import.json"));
    ASSERT_EQ(Run("import", saveDir()), 0) << err_.str();
    EXPECT_EQ(Stored(), sample_);
}

TEST_F(SaveCommandsTest, ImportReplacesTheWholeStore) {
    Store({{"Stale", std::int32_t{9}}});
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    ASSERT_EQ(Run("import", saveDir()), 0) << err_.str();
    EXPECT_EQ(Stored(), sample_);
}

TEST_F(SaveCommandsTest, ABadImportFileChangesNothingAndSaysWhy) {
    Store(sample_);
    std::ofstream(file("import.json")) << R"({"format":"island-save","version":1,"keys":{"Coins":{"type":"int","value":"lots"}}})";
    const auto before = Snapshot(saveDir());
    EXPECT_EQ(Run("import", saveDir()), 2);
    EXPECT_NE(err_.str().find("key \"Coins\": an int value must be a whole number"), std::string::npos) << err_.str();
    EXPECT_EQ(Snapshot(saveDir()), before);
    fs::remove(file("import.json"));
    EXPECT_EQ(Run("import", saveDir()), 2);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(Snapshot(saveDir()), before);
}

TEST_F(SaveCommandsTest, ResetAsksAndOnlyAYesErases) {
    Store(sample_);
    for (const char* answer : {"no\n", "", "y\n"}) {
        EXPECT_EQ(Run("reset", saveDir(), answer), 1) << answer;
        EXPECT_NE(out_.str().find("Type yes to confirm"), std::string::npos);
        EXPECT_EQ(Stored(), sample_);
    }
    EXPECT_EQ(Run("reset", saveDir(), "yes\n"), 0);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(SaveCommandsTest, EveryCommandRefusesAMissingFolderOrACorruptStoreUntouched) {
    std::ofstream(file("import.json")) << FormatSaveExport(sample_);
    const fs::path missing = root_ / "missing";
    for (const char* command : {"show", "export", "import", "reset", "reset --yes"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command, missing, "yes\n"), 2);
        EXPECT_NE(err_.str().find("does not exist"), std::string::npos) << err_.str();
        EXPECT_FALSE(fs::exists(missing));
    }
    std::ofstream(saveDir() / "prefs.db", std::ios::binary) << "this is not a database, it only sits where one should";
    const auto before = Snapshot(saveDir());
    for (const char* command : {"show", "export", "import", "reset", "reset --yes"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command, saveDir(), "yes\n"), 2);
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find((saveDir() / "prefs.db").string()), std::string::npos) << said;
        EXPECT_EQ(Snapshot(saveDir()), before);
    }
    EXPECT_FALSE(fs::exists(file("export.json")));
}

TEST_F(SaveCommandsTest, ShowingAFolderWithNoSaveCreatesNothing) {
    EXPECT_EQ(Run("show", saveDir()), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(fs::is_empty(saveDir()));
}

}  // namespace
