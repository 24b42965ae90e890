// The `island` command line read into settings, and each kind of mistake refused with its message.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Tables of argument lists go through ReadLine, which parses each with a fresh CommandLine and
// hands back the exit code, both output texts and the settings. A good line must give no exit code
// and leave its values in the settings of its command; a mistake must give 2 and say why on
// standard error; help and version give 0. One test goes on from Parse to Run on the same object,
// since Run takes no arguments and works from what was parsed. The cases share only fixed paths
// such as this script, which has to exist because a missing one is itself refused.
const std::string kScript = ISLAND_ASSET_DIR "/demo-scripts/DemoQueue.txt";

// What one parse leaves behind. An empty `exit` means the line was good and the command may run; a
// number means the program should stop with it, so 0 and empty are different answers.
struct Read {
    std::optional<int> exit;
    std::string out, err;
    CommandSettings settings;
};

// The arguments go in without the program's name. The version given here is the one the version
// test expects back, and the asset folder is the default that `--assets` replaces.
Read ReadLine(const std::vector<std::string>& args) {
    CommandLine line(ISLAND_ASSET_DIR, "1.2.3");
    std::ostringstream out, err;
    Read read;
    read.exit = line.Parse(args, out, err);
    read.out = out.str();
    read.err = err.str();
    // Taken after Parse, which fills the settings, and kept in `read` because `line` ends with
    // this function.
    read.settings = line.settings();
    return read;
}

// Only for failure messages: nothing is quoted, so an argument holding a space, such as "/tmp/a
// save", looks like two words here though it was passed as one.
std::string Joined(const std::vector<std::string>& args) {
    std::string line = "island";
    for (const std::string& arg : args) line += " " + arg;
    return line;
}

TEST(CommandLineTest, GoodLinesAreReadIntoTheSettingsOfTheirCommand) {
    // Each row brings its own check because the commands fill different parts of the settings.
    // `command` is the full name, so a nested one reads "save export", not "export".
    const struct {
        std::vector<std::string> args;
        const char* command;
        std::function<void(const CommandSettings&)> expect;
    } cases[] = {
        {{"play"},
         "play",
         [](const CommandSettings& s) {
             // The kind of play is the alternative held by the variant: with neither `--headless`
             // nor `--capture` it must be a window. std::get throws on any other alternative,
             // which fails the test and skips the remaining rows.
             const WindowOptions& window = std::get<WindowOptions>(s.play);
             EXPECT_EQ(window.assetDir, ISLAND_ASSET_DIR);
             EXPECT_EQ(window.scene, std::nullopt);
             // Zero is also what a player can type; the help text says it takes the seed from the
             // clock.
             EXPECT_EQ(window.seed, 0u);
             EXPECT_EQ(window.size, glm::ivec2(540, 960));
             EXPECT_EQ(window.speed, 1);
             // A save folder that was not named is an empty path in the common settings, while
             // `sim` and `record` keep an optional of their own that stays unset.
             EXPECT_EQ(s.common.saveDir, "");
         }},
        {{"play", "--fullscreen", "--speed", "4", "--size", "1080X1920", "--save-dir",
          "/tmp/a save", "--debug"},
         "play",
         [](const CommandSettings& s) {
             const WindowOptions& window = std::get<WindowOptions>(s.play);
             EXPECT_TRUE(window.fullscreen);
             EXPECT_TRUE(window.debug);
             EXPECT_EQ(window.speed, 4);
             // The size was typed with a capital X, so either case must separate width from
             // height.
             EXPECT_EQ(window.size, glm::ivec2(1080, 1920));
             EXPECT_EQ(s.common.saveDir, "/tmp/a save");
         }},
        {{"play", "--headless", "--scene", "tests/LoopIsland", "--seconds", "120", "--seed",
          "18446744073709551615", "--script", kScript, "--assets", ISLAND_FIXTURE_DIR},
         "play",
         [](const CommandSettings& s) {
             // `--headless` switches the variant to this alternative, which counts its length in
             // seconds.
             const HeadlessOptions& headless = std::get<HeadlessOptions>(s.play);
             EXPECT_EQ(headless.scene, "tests/LoopIsland");
             EXPECT_EQ(headless.seconds, 120);
             // The largest unsigned 64-bit value, 2^64 - 1. It must survive digit for digit: a
             // signed type cannot hold it, and a double would round it up to 2^64.
             EXPECT_EQ(headless.seed, 18446744073709551615u);
             EXPECT_EQ(headless.script, kScript);
             EXPECT_EQ(headless.assetDir, ISLAND_FIXTURE_DIR);
         }},
        {{"play", "--capture", "/tmp/frames", "--frames", "3", "--size", "200x300", "--script",
          kScript},
         "play",
         [](const CommandSettings& s) {
             // `--capture` alone selects this alternative. It is also what allows `--frames`, and
             // it cannot be joined with `--headless`.
             const CaptureOptions& capture = std::get<CaptureOptions>(s.play);
             EXPECT_EQ(capture.outputDir, "/tmp/frames");
             EXPECT_EQ(capture.frames, 3);
             EXPECT_EQ(capture.size, glm::ivec2(200, 300));
             EXPECT_EQ(capture.script, kScript);
         }},
        {{"sim", "--scene", "GameScene"},
         "sim",
         [](const CommandSettings& s) {
             EXPECT_EQ(s.sim.scene, "GameScene");
             EXPECT_EQ(s.sim.seed, 0u);
             // The length when neither `--minutes`, `--hours` nor `--until-islands` is given.
             EXPECT_EQ(s.sim.minutes, 10);
             EXPECT_EQ(s.sim.saveDir, std::nullopt);
             EXPECT_EQ(s.sim.policy, "idle");
             EXPECT_EQ(s.sim.assetDir, ISLAND_ASSET_DIR);
         }},
        {{"sim", "--scene", "GameScene", "--hours", "2", "--policy", "greedy", "--json", "--seed",
          "3", "--fps", "30", "--save-dir", "/tmp/s", "--debug"},
         "sim",
         [](const CommandSettings& s) {
             // Hours and minutes end in the same field: `--hours 2` becomes 2 * 60 = 120. That is
             // why the two options exclude each other.
             EXPECT_EQ(s.sim.minutes, 120);
             EXPECT_EQ(s.sim.policy, "greedy");
             EXPECT_TRUE(s.sim.json);
             EXPECT_TRUE(s.sim.debug);
             EXPECT_EQ(s.sim.seed, 3u);
             EXPECT_EQ(s.sim.framesPerSecond, 30);
             EXPECT_EQ(s.sim.saveDir, "/tmp/s");
         }},
        {{"sim", "--scene", "GameScene", "--until-islands", "2"},
         "sim",
         [](const CommandSettings& s) {
             // A goal without a length also changes the default length, from 10 minutes to 24 * 60
             // = 1440, so that the goal has time to be reached. The next row shows that a length
             // typed beside the goal wins.
             EXPECT_EQ(s.sim.untilIslands, 2);
             EXPECT_EQ(s.sim.minutes, 24 * 60);  // alone: at most a day
         }},
        {{"sim", "--scene", "GameScene", "--until-islands", "2", "--minutes", "30"},
         "sim",
         [](const CommandSettings& s) { EXPECT_EQ(s.sim.minutes, 30); }},
        {{"sim", "--scene", "DemoUnlock", "--script", kScript, "--minutes", "1"},
         "sim",
         [](const CommandSettings& s) {
             EXPECT_EQ(s.sim.script, kScript);
             // `--policy` may not be typed beside `--script`, but its default still stands here:
             // the exclusion looks at what was typed, not at the value held.
             EXPECT_EQ(s.sim.policy, "idle");
         }},
        {{"record", "--scene", "DemoQueue", "--out", "/tmp/q.mp4", "--size", "540x960", "--fps",
          "60", "--seconds", "24", "--seed", "1", "--script", kScript},
         "record",
         [](const CommandSettings& s) {
             EXPECT_EQ(s.record.scene, "DemoQueue");
             EXPECT_EQ(s.record.out, "/tmp/q.mp4");
             EXPECT_EQ(s.record.size, glm::ivec2(540, 960));
             EXPECT_EQ(s.record.fps, 60);
             EXPECT_EQ(s.record.seconds, 24);
             EXPECT_EQ(s.record.seed, 1u);
             EXPECT_EQ(s.record.script, kScript);
             // Without `--save-dir` the field stays unset rather than becoming an empty path.
             EXPECT_EQ(s.record.saveDir, std::nullopt);
         }},
        {{"record", "--scene", "DemoQueue", "--out", "frames"},
         "record",
         [](const CommandSettings& s) {
             // The default for a recording is twice the play window's 540x960 on each side, so the
             // two defaults must not be merged.
             EXPECT_EQ(s.record.size, glm::ivec2(1080, 1920));
             EXPECT_EQ(s.record.seed, 0u);
             EXPECT_EQ(s.record.script, std::nullopt);
         }},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-200"},
         "sweep",
         [](const CommandSettings& s) {
             EXPECT_EQ(s.sweep.scene, "GameScene");
             EXPECT_EQ(s.sweep.seeds.first, 1u);
             EXPECT_EQ(s.sweep.seeds.last, 200u);
             // Typing `--jobs 0` is refused, as the table of mistakes shows, so zero can only mean
             // that the option was left out.
             EXPECT_EQ(s.sweep.jobs, 0u);  // one a core
             EXPECT_EQ(s.sweep.untilIslands, 1);
             // A sweep keeps its limit in hours, unlike `sim`, which turns hours into minutes.
             EXPECT_EQ(s.sweep.hours, 3);
             EXPECT_FALSE(s.sweep.json);
             EXPECT_EQ(s.sweep.assetDir, ISLAND_ASSET_DIR);
         }},
        {{"sweep", "--scene", "MarketScene", "--seeds", "7", "--jobs", "4", "--until-islands", "2",
          "--hours", "1.5", "--json", "--assets", ISLAND_FIXTURE_DIR},
         "sweep",
         [](const CommandSettings& s) {
             // A single seed is read as a range of one: "7" gives first = last = 7, so later code
             // needs no special case.
             EXPECT_EQ(s.sweep.seeds.first, 7u);
             EXPECT_EQ(s.sweep.seeds.last, 7u);
             EXPECT_EQ(s.sweep.jobs, 4u);
             EXPECT_EQ(s.sweep.untilIslands, 2);
             // Fractions of an hour are kept, so this field cannot be a whole number.
             EXPECT_EQ(s.sweep.hours, 1.5);
             EXPECT_TRUE(s.sweep.json);
             EXPECT_EQ(s.sweep.assetDir, ISLAND_FIXTURE_DIR);
         }},
        {{"save", "export", "-", "--save-dir", "/tmp/s"},
         "save export",
         [](const CommandSettings& s) {
             // A lone dash is taken as the file argument and not as the start of an option.
             EXPECT_EQ(s.save.file, "-");
             // The save commands find their folder in the common settings, not in `save`.
             EXPECT_EQ(s.common.saveDir, "/tmp/s");
         }},
        {{"save", "import", "backup.json", "--replace-damaged"},
         "save import",
         [](const CommandSettings& s) {
             EXPECT_EQ(s.save.file, "backup.json");
             EXPECT_TRUE(s.save.replaceDamaged);
         }},
        {{"save", "reset", "--yes"},
         "save reset",
         [](const CommandSettings& s) { EXPECT_TRUE(s.save.yes); }},
        {{"save", "show"},
         "save show",
         [](const CommandSettings& s) { EXPECT_EQ(s.common.saveDir, ""); }},
        {{"check"},
         "check",
         [](const CommandSettings& s) { EXPECT_EQ(s.common.assetDir, ISLAND_ASSET_DIR); }},
        {{"check", ISLAND_FIXTURE_DIR},
         "check",
         [](const CommandSettings& s) { EXPECT_EQ(s.common.assetDir, ISLAND_FIXTURE_DIR); }},
    };
    for (const auto& c : cases) {
        // Names the command line in every failure below, including those raised inside the row's
        // own `expect`.
        SCOPED_TRACE(Joined(c.args));
        const Read read = ReadLine(c.args);
        // An expectation rather than an assertion, so one bad row does not hide the rows after it.
        // The message the parser wrote is shown with the failure.
        EXPECT_EQ(read.exit, std::nullopt) << read.err;
        EXPECT_EQ(read.settings.command, c.command);
        c.expect(read.settings);
    }
}

// The day's limit is not something the player typed, so it is announced. The whole text is
// compared, which also proves that nothing else is said, and a typed `--hours` leaves standard
// error empty.
TEST(CommandLineTest, UntilIslandsAloneSaysHowLongItMayPlay) {
    EXPECT_EQ(
        ReadLine({"sim", "--scene", "GameScene", "--until-islands", "2"}).err,
        "island sim: --until-islands 2 alone plays until then, for at most a day of game time\n");
    EXPECT_EQ(ReadLine({"sim", "--scene", "GameScene", "--until-islands", "2", "--hours", "1"}).err,
              "");
}

// The seed is chosen at run time, so the test cannot know it: it reads the number from the notice
// and looks for the same number in the report.
TEST(CommandLineTest, ASimSeededFromTheClockNamesItsSeedSoThatItCanBePlayedAgain) {
    CommandLine line(ISLAND_ASSET_DIR, "1.2.3");
    std::ostringstream out, err;
    // Run is only reached when Parse gave no exit code. The run is kept to 0.02 minutes, which is
    // 1.2 seconds of game time.
    ASSERT_EQ(
        line.Parse({"sim", "--scene", "tests/LoopIsland", "--minutes", "0.02", "--json"}, out, err),
        std::nullopt);
    // Parse wrote to the streams it was given, but Run takes none and writes to the process's own
    // output, so that has to be captured around the call.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exit = line.Run();
    // Both captures are ended before anything is checked, so that a failing check cannot leave the
    // output redirected.
    const std::string report = testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit, 0) << said;
    // The matches point into `said`, which therefore has to be a named string that outlives them.
    std::smatch seed;
    // The \1 in the pattern demands the number already matched, so the advice must repeat the very
    // seed that was used.
    ASSERT_TRUE(std::regex_search(
        said, seed, std::regex(R"(island sim: seed (\d+), from the clock \(--seed \1 plays)")))
        << said;
    // Naming 0 would be useless: typed back, it would ask for the clock again.
    EXPECT_NE(seed[1], "0");
    // The comma closes the number. Without it, seed 12 would also be found in a report that says
    // 123.
    EXPECT_NE(report.find("\"seed\": " + seed[1].str() + ","), std::string::npos) << report;
}

TEST(CommandLineTest, HelpAndVersionExitZeroOnStandardOutput) {
    const Read version = ReadLine({"--version"});
    // An empty optional never equals 0, so this also fails if the parser wanted to go on and run
    // something.
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "island 1.2.3\n");
    // `sim` needs `--scene`, yet asking for help without it is no mistake: help comes before the
    // check for required options.
    const Read help = ReadLine({"sim", "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--until-islands"), std::string::npos);
    EXPECT_NE(help.out.find("Seed of the random numbers (0: from the clock)"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// The rows hold exact texts, so rewording a message means changing its row. Leftover arguments are
// listed in reverse: `--assets .` is reported as ". --assets".
TEST(CommandLineTest, EachKindOfMistakeExitsTwoNamingWhatIsWrongOnStandardError) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // the first line on standard error
    } cases[] = {
        // Unknown or missing subcommands, and options where a subcommand belongs.
        {{"fly"},
         "island: fly is not a command; the commands are play, sim, sweep, save, check or record"},
        {{},
         "island: a command is missing; the commands are play, sim, sweep, save, check or record"},
        {{"--seed", "3"},
         "island: --seed is not an option here; the commands are play, sim, sweep, save, check or "
         "record"},
        {{"save"},
         "island save: a command is missing; the commands are show, export, import or reset"},
        {{"save", "bogus"},
         "island save: bogus is not a command; the commands are show, export, import or reset"},
        // Unknown options, and shared options a subcommand does not take.
        {{"play", "--bogus"}, "The following argument was not expected: --bogus"},
        {{"save", "show", "--assets", "."},
         "The following arguments were not expected: . --assets"},
        // Missing values.
        {{"sim", "--scene"}, "--scene: a value is missing"},
        {{"play", "--save-dir", "--headless"},
         "--save-dir: a value is missing (--headless is an option, not a value)"},
        // Bad numbers and sizes, and numbers out of range.
        {{"play", "--seconds", "abc"},
         "--seconds: abc is not a number; expected a number of seconds from 0 to 86400"},
        {{"sim", "--scene", "GameScene", "--fps", "2.5"},
         "--fps: 2.5 is not a whole number; expected a whole number of frames per second from 1 to "
         "1000"},
        {{"play", "--seed", "-1"},
         "--seed: expected a whole number from 0 to 18446744073709551615, got -1"},
        {{"sim", "--scene", "GameScene", "--hours", "25"},
         "--hours: expected a number of hours above 0, up to 24, got 25"},
        {{"record", "--scene", "DemoQueue", "--out", "o", "--seconds", "4000"},
         "--seconds: expected a number of seconds above 0, up to 3600, got 4000"},
        {{"play", "--speed", "0"},
         "--speed: expected a whole number of game frames per shown frame from 1 to 100, got 0"},
        {{"play", "--size", "0x5"},
         "--size: expected a size in pixels WxH, each side 1 to 16384 (e.g. 540x960), got 0x5"},
        {{"record", "--scene", "DemoQueue", "--out", "o", "--size", "big"},
         "--size: expected a size in pixels WxH, each side 1 to 16384 (e.g. 540x960), got big"},
        {{"sim", "--scene", "GameScene", "--policy", "lazy"},
         "--policy: lazy not in {idle,greedy}"},
        {{"sweep", "--scene", "GameScene", "--seeds", "9-3"},
         "--seeds: the range 9-3 runs backwards; the first seed comes first (e.g. 1-200)"},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-x"},
         "--seeds: expected seeds A-B (whole numbers from 0 to 18446744073709551615, e.g. 1-200) "
         "or one seed, got 1-x"},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-9", "--jobs", "0"},
         "--jobs: expected a whole number of runs from 1 to 1024, got 0"},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-9", "--hours", "0"},
         "--hours: expected a number of hours above 0, up to 24, got 0"},
        {{"sweep", "--scene", "GameScene"}, "--seeds is required"},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-9", "--seed", "3"},
         "The following arguments were not expected: 3 --seed"},
        {{"sweep", "--scene", "GameScene", "--seeds", "1-9", "--save-dir", "s"},
         "The following arguments were not expected: s --save-dir"},
        // Missing required options and arguments.
        {{"sim"}, "--scene is required"},
        {{"record", "--scene", "DemoQueue"}, "--out is required"},
        {{"save", "export"}, "FILE is required"},
        // Files and folders that do not exist.
        {{"play", "--headless", "--script", "/no/such/script.txt"},
         "--script: File does not exist: /no/such/script.txt"},
        {{"sim", "--scene", "GameScene", "--assets", "/no/such/assets"},
         "--assets: Directory does not exist: /no/such/assets"},
        // Options that do not go together.
        {{"sim", "--scene", "GameScene", "--minutes", "5", "--hours", "1"},
         "--minutes excludes --hours"},
        {{"play", "--capture", "frames", "--headless"}, "--headless excludes --capture"},
        {{"sim", "--scene", "DemoUnlock", "--script", kScript, "--policy", "greedy"},
         "--policy excludes --script"},
        {{"play", "--frames", "3"}, "--frames requires --capture"},
        {{"play", "--script", kScript}, "island: --script plays with --headless or --capture DIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const Read read = ReadLine(c.args);
        EXPECT_EQ(read.exit, 2);
        // Only the first line is compared, so more text may follow it. If there is no line break,
        // find gives npos and the whole text is taken.
        EXPECT_EQ(read.err.substr(0, read.err.find('\n')), c.error);
        // A refused line leaves standard output empty, so a program reading results from there
        // gets no error text mixed in.
        EXPECT_EQ(read.out, "");
    }
}

}  // namespace
