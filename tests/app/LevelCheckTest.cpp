#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// An asset folder whose only level is the test island, with `edit` applied to its text and,
// when `twice`, a second copy of it as another level.
class IslandFolder {
public:
    IslandFolder(const std::string& from, const std::string& to, bool twice = false) {
        root_ = fs::temp_directory_path() / ("island-check-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        const fs::path assets = ISLAND_ASSET_DIR;
        fs::create_directories(root_ / "scenes");
        for (const char* folder : {"prefabs", "sprites", "sounds", "models"})
            fs::copy(assets / folder, root_ / folder, fs::copy_options::recursive);
        std::string island = ReadText(assets / "scenes" / "tests" / "LoopIsland.json");
        if (!from.empty()) {
            const std::size_t at = island.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) island.replace(at, from.size(), to);
        }
        WriteText(root_ / "scenes" / "Island.json", island);
        if (twice) WriteText(root_ / "scenes" / "Island2.json", island);
        WriteText(root_ / "build.json", R"({"scenes": ["Island"]})");
    }
    ~IslandFolder() { fs::remove_all(root_); }
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(LevelCheckTest, TheTestIslandIsClean) {
    IslandFolder folder("", "");
    std::ostringstream out, err;
    EXPECT_EQ(LevelCheck::Main(folder.path(), out, err), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

struct Fault {
    const char* name;
    const char* from;
    const char* to;
    const char* reported;  // the object path and the words the one line names
};

TEST(LevelCheckTest, EachAuthoringFaultIsOneLineNamingFileObjectAndFault) {
    const Fault faults[] = {
        {"duplicated key", "\"LoopIsland_Fish_Slot1\"", "\"LoopIsland_Coconut_Slot1\"",
         "/FishStation/Slot1: GetProductPoint.keystring \"LoopIsland_Coconut_Slot1\" is also used by"},
        {"unsorted stars", "\"startLevel\": 5, \"targetLevel\": 10", "\"startLevel\": 5, \"targetLevel\": 3",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.stars are not sorted"},
        {"last star below top", "\"startLevel\": 15, \"targetLevel\": 20", "\"startLevel\": 15, \"targetLevel\": 19",
         "/CoconutStation/UpgradeMenu: ProductionUpgrade.stars: the last star targets level 19, below the top level 20"},
        {"wrong total", "\"totalUpgradesCount\": 38", "\"totalUpgradesCount\": 40",
         "/GameManager/Canvas/IslandProgress: MainProgression.totalUpgradesCount is 40 but the stations have 38"},
        {"first product locked", "\"isUnlocked\": true, \"isFirstProduct\": true", "\"isUnlocked\": false, \"isFirstProduct\": true",
         "/CoconutStation: ProductionPoint is the first-product station but isUnlocked is false"},
        {"no open point", "\"customerManager\": \"/Shop\", \"isUnlocked\": true", "\"customerManager\": \"/Shop\", \"isUnlocked\": false",
         "/Shop: CustomerManager.customerPoints has no point authored unlocked"},
        {"small ground", "\"size\": [40, 28]", "\"size\": [40, 4]", "/CoconutStation/Slot1/Wait: wait point at"},
        {"game key", "\"LoopIsland_Worker2\"", "\"currentCoin\"", "UnlockWorkerBox.keystring \"currentCoin\" is one of the game's own"},
        {"unresolved reference", "\"Worker\": \"/Worker2\"", "\"Worker\": \"/NoSuchWorker\"", "NoSuchWorker"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        IslandFolder folder(fault.from, fault.to);
        std::ostringstream out, err;
        EXPECT_EQ(LevelCheck::Main(folder.path(), out, err), 1);
        EXPECT_NE(out.str().find(folder.path().filename().string() + "/scenes/Island.json: "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(fault.reported), std::string::npos) << out.str();
    }
}

TEST(LevelCheckTest, KeysAreUniqueAcrossLevels) {
    IslandFolder folder("", "", true);
    const std::string report = Joined(LevelCheck(folder.path()).Run());
    EXPECT_NE(report.find("Island2.json: /CoconutStation: ProductionPoint.keystring \"LoopIsland_Coconut\" is also used by " +
                          folder.path().filename().string() + "/scenes/Island.json: /CoconutStation"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Island.json: /CoconutStation: ProductionPoint.keystring"), std::string::npos);
}

TEST(LevelCheckTest, AMissingAssetFolderIsABadArgument) {
    std::ostringstream out, err;
    EXPECT_EQ(LevelCheck::Main("/no/such/assets", out, err), 2);
    EXPECT_NE(err.str().find("/no/such/assets"), std::string::npos);
}

}  // namespace
