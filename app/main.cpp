// The `island` executable: the game and its tools on the command line.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/HeadlessRun.h"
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), 2);
    }

    if (!scene.empty()) headless.scene = scene;
    if (!assetDir.empty()) headless.assetDir = assetDir;
    headless.saveDir = saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(saveDir);
    if (play->parsed()) {
        if (!runHeadless) {
            std::fprintf(stderr, "island: this build has no window yet; run `island play --headless`\n");
            return 2;
        }
        return RunHeadless(headless);
    }
    return 0;
}
