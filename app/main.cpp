// The `island` executable: the game and its tools on the command line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "app/CaptureRun.h"
#include "app/HeadlessRun.h"
#include "app/LevelCheck.h"
#include "app/OptionChecks.h"
#include "app/RecordRun.h"
#include "app/SaveCommands.h"
#include "app/SaveExport.h"
#include "app/SimRun.h"
#include "app/WindowRun.h"
#include "engine/prefs/SaveLocation.h"
#include "engine/scene/SceneLoader.h"

namespace {

// A subcommand and what runs it once the command line has been read; returns the exit code.
using Command = std::pair<CLI::App*, std::function<int()>>;

// "WxH" in pixels, each side 1 to 16384.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"(([0-9]{1,5})[xX]([0-9]{1,5}))"))) return std::nullopt;
    const glm::ivec2 size{std::stoi(m[1]), std::stoi(m[2])};
    if (size.x < 1 || size.y < 1 || size.x > 16384 || size.y > 16384) return std::nullopt;
    return size;
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseWindowSize(text) ? std::string()
                                         : "expected a size in pixels WxH, each side 1 to 16384 (e.g. 540x960), got " +
                                               text.substr(0, 24);
        },
        "WxH");
}

// The longest stretch of game time one run plays: a day.
constexpr double kDayMinutes = 24 * 60;

CLI::Validator Seed() { return WholeIn("", 0, std::numeric_limits<std::uint64_t>::max()); }

std::filesystem::path SaveDirOr(const std::string& given) {
    return given.empty() ? engine::DefaultSaveDir() : std::filesystem::path(given);
}

// The player's save unless another is named; but a scene outside the build list (a test island or
// an advert demo) plays on a fresh save in memory, so that it never touches the player's progress.
std::optional<std::filesystem::path> PlaySaveDir(const std::string& given, const std::filesystem::path& assetDir,
                                                 const std::optional<std::string>& scene) {
    if (!given.empty()) return std::filesystem::path(given);
    std::vector<std::string> levels;
    engine::ReadBuildList(assetDir, levels);
    if (scene && std::find(levels.begin(), levels.end(), *scene) == levels.end()) {
        std::fprintf(stderr, "island: %s is not one of the game's levels; it plays on a fresh save in memory "
                             "(--save-dir DIR to play it on a saved game)\n", scene->c_str());
        return std::nullopt;
    }
    return engine::DefaultSaveDir();
}

Command AddPlay(CLI::App& app) {
    struct Options {
        Options() { headless.assetDir = ISLAND_ASSET_DIR; }
        HeadlessOptions headless;
        WindowOptions windowed;
        std::string scene, saveDir, size, script, captureDir;
        int captureFrames = 1;
        bool headlessRun = false;
    };
    auto o = std::make_shared<Options>();
    CLI::App* play = app.add_subcommand("play", "Play the game");
    play->add_flag("--headless", o->headlessRun, "Run without a window, at the fixed step, as fast as possible");
    play->add_option("--scene", o->scene, "Start this scene instead of the saved level");
    play->add_option("--seconds", o->headless.seconds, "Game time to run headless, in seconds")
        ->check(DecimalIn("seconds", 0, 86400));
    play->add_option("--seed", o->headless.seed, "Seed of the random numbers (0: from the clock)")->check(Seed());
    play->add_flag("--debug", o->headless.debug, "Show the debug panel (coins, resets, levels, game speed)");
    play->add_option("--save-dir", o->saveDir, "Folder of the saved game");
    play->add_option("--assets", o->headless.assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    play->add_option("--size", o->size, "Window (or captured frame) size in pixels, WxH (default 540x960)")
        ->check(WindowSize());
    CLI::Option* fullscreen = play->add_flag("--fullscreen", o->windowed.fullscreen, "Play full screen");
    play->add_option("--speed", o->windowed.speed, "Game frames per shown frame in the window (2: twice as fast)")
        ->check(WholeIn("game frames per shown frame", 1, 100));
    play->add_option("--script", o->script, "Input script for --headless or --capture")->check(CLI::ExistingFile);
    CLI::Option* capture = play->add_option("--capture", o->captureDir,
                                            "Render frames offscreen (no display needed) to DIR/frame_00001.png ...");
    play->add_option("--frames", o->captureFrames, "Frames to capture")
        ->check(WholeIn("frames", 1, 100000))->needs(capture);
    capture->excludes("--headless");
    fullscreen->excludes("--headless")->excludes(capture);

    return {play, [o] {
                HeadlessOptions& headless = o->headless;
                if (!o->script.empty() && !o->headlessRun && o->captureDir.empty()) {
                    std::fprintf(stderr, "island: --script plays with --headless or --capture DIR\n");
                    return 2;
                }
                if (!o->scene.empty()) headless.scene = o->scene;
                if (!o->script.empty()) headless.script = o->script;
                headless.saveDir = PlaySaveDir(o->saveDir, headless.assetDir, headless.scene);
                const glm::ivec2 size = o->size.empty() ? o->windowed.size : *ParseWindowSize(o->size);
                if (!o->captureDir.empty())
                    return RunCapture({headless.assetDir, headless.saveDir, headless.scene, headless.script,
                                       headless.seed, headless.debug, o->captureDir, o->captureFrames, size});
                if (o->headlessRun) return RunHeadless(headless);
                WindowOptions& windowed = o->windowed;
                windowed.assetDir = headless.assetDir;
                windowed.saveDir = headless.saveDir;
                windowed.scene = headless.scene;
                windowed.seed = headless.seed;
                windowed.debug = headless.debug;
                windowed.size = size;
                return RunWindow(windowed);
            }};
}

Command AddSim(CLI::App& app) {
    struct Options {
        Options() { sim.assetDir = ISLAND_ASSET_DIR; }
        SimOptions sim;
        std::string saveDir;
        double hours = 0;
    };
    auto o = std::make_shared<Options>();
    SimOptions& sim = o->sim;
    CLI::App* simulate = app.add_subcommand("sim", "Play a scene headless with no player and report what happened");
    simulate->add_option("--scene", sim.scene, "The scene to play (instead of the saved level)")->required();
    CLI::Option* minutes = simulate->add_option("--minutes", sim.minutes, "Game time to play, in minutes (default 10)")
                               ->check(DecimalIn("minutes", 0, kDayMinutes, true));
    CLI::Option* hours = simulate->add_option("--hours", o->hours, "Game time to play, in hours (instead of --minutes)")
                             ->check(DecimalIn("hours", 0, kDayMinutes / 60, true))
                             ->excludes(minutes);
    simulate->add_option("--seed", sim.seed, "Seed of the random numbers")->check(Seed());
    simulate->add_flag("--debug", sim.debug, "Load the debug panel active");
    simulate->add_option("--fps", sim.framesPerSecond, "Frames per game second")
        ->check(WholeIn("frames per second", 1, 1000));
    simulate->add_option("--save-dir", o->saveDir, "Folder of the saved game (default: a fresh save in memory)");
    simulate->add_option("--assets", sim.assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    simulate->add_flag("--json", sim.json, "Print the report as JSON");
    simulate->add_option("--policy", sim.policy, "Who plays: idle (nobody) or greedy (a player bot)")
        ->check(CLI::IsMember({"idle", "greedy"}));
    CLI::Option* untilIslands =
        simulate->add_option("--until-islands", sim.untilIslands,
                             "Stop after this many next islands are bought (alone: for at most a day of game time)")
            ->check(WholeIn("islands", 0, 1000));
    return {simulate, [o, minutes, hours, untilIslands] {
                if (!o->saveDir.empty()) o->sim.saveDir = o->saveDir;
                if (o->hours > 0) o->sim.minutes = o->hours * 60;
                if (o->sim.untilIslands > 0 && untilIslands->count() > 0 && minutes->count() == 0 && hours->count() == 0) {
                    o->sim.minutes = kDayMinutes;
                    std::fprintf(stderr, "island sim: --until-islands %d alone plays until then, for at most a day of game time\n",
                                 o->sim.untilIslands);
                }
                return RunSim(o->sim);
            }};
}

Command AddSave(CLI::App& app) {
    struct Options {
        std::string saveDir, file;
        bool yes = false, replaceDamaged = false;
    };
    auto o = std::make_shared<Options>();
    CLI::App* save = app.add_subcommand("save", "Look at, back up, restore or erase the saved game");
    save->require_subcommand(1);
    CLI::App* show = save->add_subcommand("show", "Print every saved key with its type and value");
    CLI::App* exporter = save->add_subcommand("export", "Write the saved game to a file (- for standard output)");
    exporter->add_option("FILE", o->file, "The file to write")->required();
    CLI::App* importer = save->add_subcommand("import", "Replace the saved game with a file's (checked first)");
    importer
        ->add_option("FILE", o->file,
                     "The file to read (at most " + std::to_string(kMaxSaveFileBytes >> 20) +
                         " MiB; a string value at most " + std::to_string(kMaxSaveValueBytes >> 20) + " MiB)")
        ->required();
    importer->add_flag("--replace-damaged", o->replaceDamaged,
                       "Over a damaged save: move it aside (as the game does) and import");
    CLI::App* reset = save->add_subcommand("reset", "Erase the saved game (asks first)");
    reset->add_flag("--yes", o->yes, "Do not ask for confirmation (a damaged save is moved aside)");
    for (CLI::App* command : {show, exporter, importer, reset})
        command->add_option("--save-dir", o->saveDir, "Folder of the saved game (default: the game's own)");
    return {save, [o, show, exporter, importer] {
                SaveCommands commands(SaveDirOr(o->saveDir), std::cin, std::cout, std::cerr);
                if (show->parsed()) return commands.Show();
                if (exporter->parsed()) return commands.Export(o->file);
                if (importer->parsed()) return commands.Import(o->file, o->replaceDamaged);
                return commands.Reset(o->yes);
            }};
}

Command AddCheck(CLI::App& app) {
    auto assets = std::make_shared<std::string>(ISLAND_ASSET_DIR);
    CLI::App* check = app.add_subcommand("check", "Report every authoring error in the game's scenes");
    check->add_option("ASSETS_DIR", *assets, "Folder of the game's assets");
    return {check, [assets] { return LevelCheck::Main(*assets, std::cout, std::cerr); }};
}

Command AddRecord(CLI::App& app) {
    struct Options {
        Options() { record.assetDir = ISLAND_ASSET_DIR; }
        RecordOptions record;
        std::string script, size, saveDir, out;
    };
    auto o = std::make_shared<Options>();
    RecordOptions& record = o->record;
    CLI::App* recorder = app.add_subcommand("record", "Record a scene offscreen as an MP4 video or PNG frames");
    recorder->add_option("--scene", record.scene, "The scene to record")->required();
    recorder->add_option("--script", o->script, "Input script of keys and pointer steps")->check(CLI::ExistingFile);
    recorder->add_option("--seconds", record.seconds, "Game time to record, in seconds")
        ->check(DecimalIn("seconds", 0, 3600, true));
    recorder->add_option("--out", o->out, "A .mp4 video, or a folder for frame_00001.png ...")->required();
    recorder->add_option("--size", o->size, "Frame size in pixels, WxH (default 1080x1920)")->check(WindowSize());
    recorder->add_option("--fps", record.fps, "Frames per second of game time (default 30)")->check(WholeIn("frames per second", 1, 240));
    recorder->add_option("--seed", record.seed, "Seed of the random numbers (0: from the clock)")->check(Seed());
    recorder->add_flag("--debug", record.debug, "Show the debug panel in the clip");
    recorder->add_option("--save-dir", o->saveDir, "Folder of a saved game to play with (default: a fresh one in memory)");
    recorder->add_option("--assets", record.assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    return {recorder, [o] {
                RecordOptions& record = o->record;
                if (!o->script.empty()) record.script = o->script;
                if (!o->size.empty()) record.size = *ParseWindowSize(o->size);
                if (!o->saveDir.empty()) record.saveDir = o->saveDir;
                record.out = o->out;
                return RunRecord(record);
            }};
}

}  // namespace

// An exception that gets past a subcommand is a fault of ours: it ends the program, with its text.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app{"Island Shop: an idle island-management game"};
    app.set_version_flag("--version", std::string("island ") + ISLAND_VERSION);
    app.require_subcommand(1);
    const std::vector<Command> commands{AddPlay(app), AddSim(app), AddSave(app), AddCheck(app), AddRecord(app)};
    CheckOptionValues(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }
    for (const auto& [command, run] : commands)
        if (command->parsed()) return run();
    return 0;
}
