// The `island` executable: the game and its tools on the command line.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/HeadlessRun.h"
#include "app/SimRun.h"
#include "engine/prefs/SaveLocation.h"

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

    SimOptions sim;
    sim.assetDir = ISLAND_ASSET_DIR;
    std::string simSaveDir;
    CLI::App* simulate = app.add_subcommand("sim", "Play a scene headless with no player and report what happened");
    simulate->add_option("--scene", sim.scene, "The scene to play (instead of the saved level)")->required();
    simulate->add_option("--minutes", sim.minutes, "Game time to play, in minutes")->check(CLI::PositiveNumber);
    simulate->add_option("--seed", sim.seed, "Seed of the random numbers");
    simulate->add_option("--fps", sim.framesPerSecond, "Frames per game second")->check(CLI::Range(1, 1000));
    simulate->add_option("--save-dir", simSaveDir, "Folder of the saved game (default: a fresh save in memory)");
    simulate->add_option("--assets", assetDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    simulate->add_flag("--json", sim.json, "Print the report as JSON");
    simulate->add_option("--policy", sim.policy, "Who plays: idle (nobody) or greedy (a player bot)")
        ->check(CLI::IsMember({"idle", "greedy"}));
    simulate->add_option("--until-islands", sim.untilIslands, "Stop after this many next islands are bought")
        ->check(CLI::NonNegativeNumber);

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
        return RunSim(sim);
    }
    if (play->parsed()) {
        if (!runHeadless) {
            std::fprintf(stderr, "island: this build has no window yet; run `island play --headless`\n");
            return 2;
        }
        return RunHeadless(headless);
    }
    return 0;
}
