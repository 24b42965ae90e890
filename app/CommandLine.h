// The `island` command line: its subcommands, their options, and what each of them runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/CaptureRun.h"
#include "app/HeadlessRun.h"
#include "app/RecordRun.h"
#include "app/SimRun.h"
#include "app/Sweep.h"
#include "app/WindowRun.h"

// To add a subcommand: give what it reads a member of CommandSettings; in CommandLine.cpp write an
// `Add<Name>(CLI::App& app, CommandSettings& settings)` that declares it with app.add_subcommand,
// takes the shared options with AddCommonOptions and checks its own with OptionChecks.h, and
// returns its Subcommand; list it in CommandLine's constructor; add its good and bad lines to the
// tables of tests/app/CommandLineTest.cpp.

// The options the subcommands share. Each has one name, one help text, one check and one default,
// whichever subcommand takes it.
struct CommonOptions {
    std::filesystem::path
        assetDir;            // --assets (`check`: its ASSETS_DIR); the game's own unless given
    std::string saveDir;     // --save-dir; empty: the subcommand's own default
    std::string scene;       // --scene; empty: the saved level
    std::uint64_t seed = 0;  // --seed; 0: from the clock, a new game each time
};

// How a subcommand words the shared options it takes. A null text leaves that option out.
struct CommonOptionTexts {
    const char* scene = nullptr;
    bool sceneRequired = false;
    const char* saveDir = nullptr;
    bool assetsAndSeed = true;  // the subcommand plays a scene: --assets and --seed
    bool oneSeed = true;        // false: no --seed, as in a sweep, which takes --seeds
};

void AddCommonOptions(CLI::App& command, CommonOptions& into, const CommonOptionTexts& texts);

// What `island save ...` was asked to do (the subcommand is CommandSettings::command).
struct SaveSettings {
    std::string file;
    bool yes = false;
    bool replaceDamaged = false;
};

// What the command line asked for, read without running anything: the shared options and, for
// the subcommand given, its run's options built from them. Only `command`'s member is filled in.
struct CommandSettings {
    std::string command;  // the subcommand's words: "play", "sim", "save export", ...
    CommonOptions common;
    // The window, a headless run or captured frames; the save folder is picked when it runs,
    // since a scene outside the build list plays on a fresh save.
    std::variant<WindowOptions, HeadlessOptions, CaptureOptions> play;
    SimOptions sim;
    SweepOptions sweep;
    SaveSettings save;
    RecordOptions record;
};

// A subcommand as the command line holds it.
struct Subcommand {
    CLI::App* app = nullptr;
    // Once the line is read: fills the subcommand's settings and says on `err` what the options
    // alone cannot; false after a mistake. Empty when the options bind the settings themselves.
    std::function<bool(std::ostream& err)> finish;
    std::function<int()> run;  // returns the process exit code
};

class CommandLine {
public:
    // `assetDir`: the game's own assets, the default of --assets.
    CommandLine(const std::filesystem::path& assetDir, const std::string& version);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Reads the arguments (without the program's name). Returns the exit code when there is
    // nothing to run: 0 after --help or --version (written on `out`), 2 after a mistake (named on
    // `err`, with what is wrong and where). None when settings() holds a subcommand to Run.
    std::optional<int> Parse(std::vector<std::string> args, std::ostream& out, std::ostream& err);

    const CommandSettings& settings() const { return settings_; }

    // Runs the parsed subcommand; returns the process exit code.
    int Run();

private:
    CLI::App app_;
    CommandSettings settings_;
    std::vector<Subcommand> subcommands_;
};
