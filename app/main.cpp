// The `island` executable: the game and its tools on the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <regex>

#include "app/CaptureRun.h"
#include "app/HeadlessRun.h"
#include "app/LevelCheck.h"
#include "app/RecordRun.h"
#include "app/SaveCommands.h"
#include "app/SimRun.h"
#include "app/WindowRun.h"
#include "engine/prefs/SaveLocation.h"

namespace {

// "WxH" in pixels, each side 1 to 16384.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"(([0-9]{1,5})[xX]([0-9]{1,5}))"))) return std::nullopt;
    const glm::ivec2 size{std::stoi(m[1]), std::stoi(m[2])};
    if (size.x < 1 || size.y < 1 || size.x > 16384 || size.y > 16384) return std::nullopt;
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Island Shop: an idle island-management game"};
    app.set_version_flag("--version", std::string("island ") + ISLAND_VERSION);
    app.require_subcommand(1);

    HeadlessOptions headless;
    headless.assetDir = ISLAND_ASSET_DIR;
    std::string scene, saveDir, assetDir;
    bool runHeadless = false;

    CLI::App* play = app.add_subcommand("play", "Play the game");
    play->add_flag("--headless", runHeadless, "Run without a window, at the fixed step, as fast as possible");
    play->add_option("--scene", scene, "Start this scene instead of the saved level");
    play->add_option("--seconds", headless.seconds, "Game time to run headless, in seconds")
        ->check(CLI::PositiveNumber);
    play->add_option("--seed", headless.seed, "Seed of the random numbers (0: from the clock)");
    play->add_option("--save-dir", saveDir, "Folder of the saved game");
    play->add_option("--assets", assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    std::string playSize, playScript, captureDir;
    WindowOptions windowed;
    int captureFrames = 1;
    play->add_option("--size", playSize, "Window (or captured frame) size in pixels, WxH (default 540x960)")
        ->check(CLI::Validator([](std::string& text) { return ParseWindowSize(text) ? "" : "expected WxH, e.g. 540x960"; },
                               "WxH"));
    CLI::Option* fullscreen = play->add_flag("--fullscreen", windowed.fullscreen, "Play full screen");
    play->add_option("--speed", windowed.speed, "Game frames per shown frame in the window (2: twice as fast)")
        ->check(CLI::Range(1, 100));
    play->add_option("--script", playScript, "Input script for --headless or --capture")->check(CLI::ExistingFile);
    CLI::Option* capture =
        play->add_option("--capture", captureDir, "Render frames offscreen (no display needed) to DIR/frame_00001.png ...");
    play->add_option("--frames", captureFrames, "Frames to capture")->check(CLI::PositiveNumber)->needs(capture);
    capture->excludes("--headless");
    fullscreen->excludes("--headless")->excludes(capture);

    SimOptions sim;
    sim.assetDir = ISLAND_ASSET_DIR;
    std::string simSaveDir;
    CLI::App* simulate = app.add_subcommand("sim", "Play a scene headless with no player and report what happened");
    simulate->add_option("--scene", sim.scene, "The scene to play (instead of the saved level)")->required();
    double simHours = 0;
    CLI::Option* minutes =
        simulate->add_option("--minutes", sim.minutes, "Game time to play, in minutes")->check(CLI::PositiveNumber);
    simulate->add_option("--hours", simHours, "Game time to play, in hours (instead of --minutes)")
        ->check(CLI::PositiveNumber)
        ->excludes(minutes);
    simulate->add_option("--seed", sim.seed, "Seed of the random numbers");
    simulate->add_option("--fps", sim.framesPerSecond, "Frames per game second")->check(CLI::Range(1, 1000));
    simulate->add_option("--save-dir", simSaveDir, "Folder of the saved game (default: a fresh save in memory)");
    simulate->add_option("--assets", assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    simulate->add_flag("--json", sim.json, "Print the report as JSON");
    simulate->add_option("--policy", sim.policy, "Who plays: idle (nobody) or greedy (a player bot)")
        ->check(CLI::IsMember({"idle", "greedy"}));
    simulate->add_option("--until-islands", sim.untilIslands, "Stop after this many next islands are bought")
        ->check(CLI::NonNegativeNumber);

    std::string saveToolDir, saveFile;
    bool resetYes = false;
    CLI::App* save = app.add_subcommand("save", "Look at, back up, restore or erase the saved game");
    save->require_subcommand(1);
    CLI::App* saveShow = save->add_subcommand("show", "Print every saved key with its type and value");
    CLI::App* saveExport = save->add_subcommand("export", "Write the saved game to a file (- for standard output)");
    saveExport->add_option("FILE", saveFile, "The file to write")->required();
    CLI::App* saveImport = save->add_subcommand("import", "Replace the saved game with a file's (checked first)");
    saveImport->add_option("FILE", saveFile, "The file to read")->required();
    CLI::App* saveReset = save->add_subcommand("reset", "Erase the saved game (asks first)");
    saveReset->add_flag("--yes", resetYes, "Do not ask for confirmation");
    for (CLI::App* command : {saveShow, saveExport, saveImport, saveReset})
        command->add_option("--save-dir", saveToolDir, "Folder of the saved game (default: the game's own)");

    std::string checkAssets = ISLAND_ASSET_DIR;
    CLI::App* check = app.add_subcommand("check", "Report every authoring error in the game's scenes");
    check->add_option("ASSETS_DIR", checkAssets, "Folder of the game's assets");

    RecordOptions record;
    record.assetDir = ISLAND_ASSET_DIR;
    std::string recordScript, recordSize, recordSaveDir, recordOut;
    CLI::App* recorder = app.add_subcommand("record", "Record a scene offscreen as an MP4 video or PNG frames");
    recorder->add_option("--scene", record.scene, "The scene to record")->required();
    recorder->add_option("--script", recordScript, "Input script of keys and pointer steps")->check(CLI::ExistingFile);
    recorder->add_option("--seconds", record.seconds, "Game time to record, in seconds")->check(CLI::PositiveNumber);
    recorder->add_option("--out", recordOut, "A .mp4 video, or a folder for frame_00001.png ...")->required();
    recorder->add_option("--size", recordSize, "Frame size in pixels, WxH (default 540x960)")
        ->check(CLI::Validator([](std::string& text) { return ParseWindowSize(text) ? "" : "expected WxH, e.g. 540x960"; },
                               "WxH"));
    recorder->add_option("--fps", record.fps, "Frames per second of game time (default 30)")->check(CLI::Range(1, 240));
    recorder->add_option("--seed", record.seed, "Seed of the random numbers (0: from the clock)");
    recorder->add_option("--save-dir", recordSaveDir, "Folder of a saved game to play with (default: a fresh one in memory)");
    recorder->add_option("--assets", record.assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }

    if (!scene.empty()) headless.scene = scene;
    if (!assetDir.empty()) headless.assetDir = assetDir;
    headless.saveDir = saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(saveDir);
    if (simulate->parsed()) {
        if (!assetDir.empty()) sim.assetDir = assetDir;
        if (!simSaveDir.empty()) sim.saveDir = simSaveDir;
        if (simHours > 0) sim.minutes = simHours * 60;
        return RunSim(sim);
    }
    if (save->parsed()) {
        SaveCommands commands(saveToolDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(saveToolDir),
                              std::cin, std::cout, std::cerr);
        if (saveShow->parsed()) return commands.Show();
        if (saveExport->parsed()) return commands.Export(saveFile);
        if (saveImport->parsed()) return commands.Import(saveFile);
        return commands.Reset(resetYes);
    }
    if (check->parsed()) return LevelCheck::Main(checkAssets, std::cout, std::cerr);
    if (recorder->parsed()) {
        if (!recordScript.empty()) record.script = recordScript;
        if (!recordSize.empty()) record.size = *ParseWindowSize(recordSize);
        if (!recordSaveDir.empty()) record.saveDir = recordSaveDir;
        record.out = recordOut;
        return RunRecord(record);
    }
    if (play->parsed()) {
        if (!playScript.empty() && !runHeadless && captureDir.empty()) {
            std::fprintf(stderr, "island: --script plays with --headless or --capture DIR\n");
            return 2;
        }
        if (!playScript.empty()) headless.script = playScript;
        const glm::ivec2 size = playSize.empty() ? windowed.size : *ParseWindowSize(playSize);
        if (!captureDir.empty()) {
            return RunCapture({headless.assetDir, headless.saveDir, headless.scene, headless.script, headless.seed,
                               captureDir, captureFrames, size});
        }
        if (runHeadless) return RunHeadless(headless);
        windowed.assetDir = headless.assetDir;
        windowed.saveDir = headless.saveDir;
        windowed.scene = headless.scene;
        windowed.seed = headless.seed;
        windowed.size = size;
        return RunWindow(windowed);
    }
    return 0;
}
