// Tests of `island check`: a clean folder, each authoring fault in one line, keys across levels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

// Runs the level checker on throwaway asset folders and compares its exit code and report text.
// IslandFolder copies the shared assets, writes the test island with at most one text edit, and
// deletes the folder when it goes out of scope. Most tests call LevelCheck::Main, which returns 0
// for a clean folder, 1 for faults reported on the first stream and 2 for a bad folder named on
// the second; the test of keys across levels reads the lines from Run directly.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces a file that already exists, which lets a test rewrite build.json. The temporary stream
// closes at the end of the statement, so the text is on disk before the checker reads it.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// An asset folder whose only level is the test island, with `edit` applied to its text and,
// when `twice`, a second copy of it as another level.
class IslandFolder {
public:
    // Only the first occurrence of `from` is replaced, so an edit text that appears several times
    // changes the earliest one in the file. An empty `from` leaves the island as it is.
    IslandFolder(const std::string& from, const std::string& to, bool twice = false) {
        // The process id keeps parallel test processes apart and the test name keeps tests apart.
        // Two folders made in one test share this path, so the first must be gone before the
        // second is built.
        root_ = fs::temp_directory_path() /
                ("island-check-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since the copies
        // below do not overwrite existing files.
        fs::remove_all(root_);
        const fs::path assets = ISLAND_ASSET_DIR;
        fs::create_directories(root_ / "scenes");
        // The scenes folder is not copied, so the checker finds only the levels written here and
        // no key or fault from another scene enters the report.
        for (const char* folder : {"prefabs", "sprites", "sounds", "models"})
            fs::copy(assets / folder, root_ / folder, fs::copy_options::recursive);
        std::string island = ReadText(assets / "scenes" / "tests" / "LoopIsland.json");
        if (!from.empty()) {
            const std::size_t at = island.find(from);
            // Fails when the island's text has changed and an edit no longer matches; otherwise
            // the checker would see an unedited island. The replace is skipped then, because
            // std::string::replace throws when given npos as its position.
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) island.replace(at, from.size(), to);
        }
        WriteText(root_ / "scenes" / "Island.json", island);
        if (twice) WriteText(root_ / "scenes" / "Island2.json", island);
        WriteText(root_ / "build.json",
                  twice ? R"({"scenes": ["Island", "Island2"]})" : R"({"scenes": ["Island"]})");
    }
    ~IslandFolder() { fs::remove_all(root_); }
    // The reference points into this object, so it is valid only while the folder lives.
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

// Ends each line with a newline, so one search can cover the whole report and a failure can print
// it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(LevelCheckTest, ACleanFolderGetsOneLineSayingWhatWasChecked) {
    IslandFolder folder("", "");
    std::ostringstream out, err;
    EXPECT_EQ(LevelCheck::Main(folder.path(), out, err), 0) << out.str();
    const std::string said = out.str();
    // rfind with position 0 matches only at the very start, which makes it a prefix test. The
    // number of save keys that follows is left unchecked, so adding a key to the island does not
    // break this test.
    EXPECT_EQ(said.rfind("island check: 1 scene (1 in the build list), ", 0), 0u) << said;
    EXPECT_NE(said.find(" save keys in " + folder.path().string() + ": no problems\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// One edit of the island's text and a piece of the report it must cause. `reported` is searched as
// a substring, so it may stop early, as "wait point at" does before the details.
struct Fault {
    const char* name;
    const char* from;
    const char* to;
    const char* reported;  // the object path and the words the one line names
};

TEST(LevelCheckTest, EachAuthoringFaultIsOneLineNamingFileObjectAndFault) {
    // Each edit breaks one rule and leaves the rest consistent. For "wrong total" the written
    // count goes from 38 to 40 while the stations still add up to 38, and the message must give
    // both; for "last star below top" the last target drops from 20 to 19 under a top level of 20.
    const Fault faults[] = {
        {"duplicated key", "\"LoopIsland_Fish_Slot1\"", "\"LoopIsland_Coconut_Slot1\"",
         "/FishStation/Slot1: GetProductPoint.keystring \"LoopIsland_Coconut_Slot1\" is also used "
         "by"},
        {"unsorted stars", "\"startLevel\": 5, \"targetLevel\": 10",
         "\"startLevel\": 5, \"targetLevel\": 3",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.stars are not sorted"},
        {"last star below top", "\"startLevel\": 15, \"targetLevel\": 20",
         "\"startLevel\": 15, \"targetLevel\": 19",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.stars: the last star targets level 19, "
         "below the top level 20"},
        {"wrong total", "\"totalUpgradesCount\": 38", "\"totalUpgradesCount\": 40",
         "/GameManager/Canvas/IslandProgress: MainProgression.totalUpgradesCount is 40 but the "
         "stations have 38"},
        {"first product locked", "\"isUnlocked\": true, \"isFirstProduct\": true",
         "\"isUnlocked\": false, \"isFirstProduct\": true",
         "/CoconutStation: ProductionPoint is the first-product station but isUnlocked is false"},
        {"no open point", "\"customerManager\": \"/Shop\", \"isUnlocked\": true",
         "\"customerManager\": \"/Shop\", \"isUnlocked\": false",
         "/Shop: CustomerManager.customerPoints has no point authored unlocked"},
        {"small ground", "\"size\": [40, 28]", "\"size\": [40, 4]",
         "/CoconutStation/Slot1/Wait: wait point at"},
        {"game key", "\"LoopIsland_Worker2\"", "\"currentCoin\"",
         "UnlockWorkerBox.keystring \"currentCoin\" is one of the game's own"},
        {"level-numbered game key", "\"LoopIsland_Fish_Slot1\"", "\"passedlevel2\"",
         "GetProductPoint.keystring \"passedlevel2\" is one of the game's own saved keys "
         "(written by DataManager.SetLevelPassed)"},
        {"unresolved reference", "\"Worker\": \"/Worker2\"", "\"Worker\": \"/NoSuchWorker\"",
         "NoSuchWorker"},
        {"negative cost", "\"unlockCost\": 20", "\"unlockCost\": -20",
         "/CoconutStation/UnlockMenu: ProductionUpgrade.unlockCost is -20; a cost must be above 0"},
        {"free level", "\"CostList\": [10, 14", "\"CostList\": [10, 0",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.CostList[1] is 0; a cost must be above 0"},
        {"negative price", "\"SellingPriceList\": [5, 6", "\"SellingPriceList\": [5, -6",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.SellingPriceList[1] is -6; a price must "
         "be above 0"},
        {"no production time", "\"getProductTime\": 2", "\"getProductTime\": 0",
         "/CoconutStation: ProductionPoint.getProductTime is 0; a duration must be above 0"},
        {"standing customers", "\"customerMovingSpeed\": 3", "\"customerMovingSpeed\": -3",
         "/Shop: CustomerManager.customerMovingSpeed is -3; a speed must be above 0"},
        {"speed factor 0", "\"multipleProductionSpeedAmount\": 2",
         "\"multipleProductionSpeedAmount\": 0",
         "/IslandUpgradeMenu/FishSpeed: MainUpgradeContent.multipleProductionSpeedAmount is 0; a "
         "speed factor must be above 0"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Built inside the loop so that its destructor removes the folder before the next fault
        // reuses the same path.
        IslandFolder folder(fault.from, fault.to);
        std::ostringstream out, err;
        EXPECT_EQ(LevelCheck::Main(folder.path(), out, err), 1);
        EXPECT_EQ(out.str().rfind("scenes/Island.json: ", 0), 0u) << out.str();
        EXPECT_NE(out.str().find(fault.reported), std::string::npos) << out.str();
    }
}

TEST(LevelCheckTest, KeysAreUniqueAcrossLevels) {
    IslandFolder folder("", "", true);
    const std::string report = Joined(LevelCheck(folder.path()).Run());
    EXPECT_NE(report.find("scenes/Island2.json: /CoconutStation: ProductionPoint.keystring "
                          "\"LoopIsland_Coconut\" is also "
                          "used by scenes/Island.json: /CoconutStation"),
              std::string::npos)
        << report;
    // The fault belongs to the later scene alone. The search text runs on to
    // "ProductionPoint.keystring" because the expected line itself contains "scenes/Island.json:
    // /CoconutStation" as the key's other user.
    EXPECT_EQ(report.find("scenes/Island.json: /CoconutStation: ProductionPoint.keystring"),
              std::string::npos);
}

// A scene outside the build list plays on a save of its own: it may reuse a level's keys, but the
// checker still reaches it in a subfolder, and a fault the loader finds in two scenes (here the
// build list, read for each) is one line.
TEST(LevelCheckTest, EveryScenesFaultIsOneLineAndOnlyLevelsShareKeys) {
    IslandFolder folder("\"getProductTime\": 2", "\"getProductTime\": -1");
    fs::create_directories(folder.path() / "scenes" / "tests");
    // Copied after the edit, so both scenes carry the same fault and the same keys.
    fs::copy_file(folder.path() / "scenes" / "Island.json",
                  folder.path() / "scenes" / "tests" / "Copy.json");
    // "Missing" is the second entry, hence scenes[1] in the expected line.
    WriteText(folder.path() / "build.json", R"({"scenes": ["Island", "Missing"]})");
    std::ostringstream out, err;
    EXPECT_EQ(LevelCheck::Main(folder.path(), out, err), 1);
    const std::string report = out.str();
    EXPECT_EQ(report.find("also used by"), std::string::npos) << report;
    for (const std::string line :
         {"build.json: scenes[1]: no scene named \"Missing\" (no file scenes/Missing.json)\n",
          "scenes/Island.json: /CoconutStation: ProductionPoint.getProductTime is -1",
          "scenes/tests/Copy.json: /CoconutStation: ProductionPoint.getProductTime is -1"}) {
        SCOPED_TRACE(line);
        const std::size_t at = report.find(line);
        EXPECT_NE(at, std::string::npos) << report;
        // Looks for a second occurrence past the first. If the line was not found at all, npos + 1
        // wraps to 0, and this search finds nothing either, so only the check above fails.
        EXPECT_EQ(report.find(line, at + 1), std::string::npos) << report;
    }
    EXPECT_EQ(err.str(), "");
}

TEST(LevelCheckTest, AMissingAssetFolderIsABadArgument) {
    std::ostringstream out, err;
    // Code 2 separates a folder that cannot be checked from code 1, a folder with faults.
    EXPECT_EQ(LevelCheck::Main("/no/such/assets", out, err), 2);
    EXPECT_NE(err.str().find("/no/such/assets"), std::string::npos);
}

}  // namespace
