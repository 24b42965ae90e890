// The subcommands of `island`, each declared on CLI11 with what it runs.
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <regex>

#include "app/LevelCheck.h"
#include "app/OptionChecks.h"
#include "app/SaveCommands.h"
#include "app/SaveExport.h"
#include "engine/prefs/SaveLocation.h"
#include "engine/scene/SceneLoader.h"

namespace {

// "WxH" in pixels, each side 1 to 16384.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    // The whole text must match, and five digits at most keep std::stoi in range. "99999x960"
    // passes the pattern and is turned down by the 16384 limit; "0x960" fails the lower one.
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"(([0-9]{1,5})[xX]([0-9]{1,5}))")))
        return std::nullopt;
    const glm::ivec2 size{std::stoi(m[1]), std::stoi(m[2])};
    if (size.x < 1 || size.y < 1 || size.x > 16384 || size.y > 16384) return std::nullopt;
    return size;
}

// An empty string tells CLI11 the value is accepted; other text becomes the error. The quoted
// value is cut to 24 characters so a long argument cannot flood the message.
CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseWindowSize(text) ? std::string()
                                         : "expected a size in pixels WxH, each side 1 to 16384 "
                                           "(e.g. 540x960), got " +
                                               text.substr(0, 24);
        },
        "WxH");
}

// The longest stretch of game time one run plays: a day.
constexpr double kDayMinutes = 24 * 60;

std::filesystem::path SaveDirOr(const std::string& given) {
    return given.empty() ? engine::DefaultSaveDir() : std::filesystem::path(given);
}

// CLI11 leaves the bound string empty when the option is absent, so empty is turned into "none"
// here.
std::optional<std::filesystem::path> PathOrNone(const std::string& given) {
    if (given.empty()) return std::nullopt;
    return std::filesystem::path(given);
}

std::optional<std::string> SceneOrNone(const std::string& given) {
    if (given.empty()) return std::nullopt;
    return given;
}

// The player's save unless another is named; but a scene outside the build list (a test island or
// an advert demo) plays on a fresh save in memory, so that it never touches the player's progress.
std::optional<std::filesystem::path> PlaySaveDir(const std::string& given,
                                                 const std::filesystem::path& assetDir,
                                                 const std::optional<std::string>& scene) {
    // A named folder wins even for a scene outside the build list, so the check below applies only
    // when --save-dir is absent. With no scene given either, the default save is used.
    if (!given.empty()) return std::filesystem::path(given);
    std::vector<std::string> levels;
    engine::ReadBuildList(assetDir, levels);
    if (scene && std::find(levels.begin(), levels.end(), *scene) == levels.end()) {
        std::fprintf(
            stderr,
            "island: %s is not one of the game's levels; it plays on a fresh save in memory "
            "(--save-dir DIR to play it on a saved game)\n",
            scene->c_str());
        return std::nullopt;
    }
    return engine::DefaultSaveDir();
}

// Declares one command with three ways to run: window, headless and capture. The options are
// gathered in one local struct; finish picks the mode and stores the matching options type in
// settings.play, and run dispatches on the type it finds there.
Subcommand AddPlay(CLI::App& app, CommandSettings& settings) {
    struct Options {
        HeadlessOptions headless;
        WindowOptions windowed;
        std::string size, script, captureDir;
        int captureFrames = 1;
        bool headlessRun = false;
    };
    // CLI11 keeps references to these fields and writes them during parsing, after this function
    // has returned. The finish lambda holds a copy of the pointer, which keeps them alive.
    auto o = std::make_shared<Options>();
    CLI::App* play = app.add_subcommand("play", "Play the game");
    play->add_flag("--headless", o->headlessRun,
                   "Run without a window, at the fixed step, as fast as possible");
    AddCommonOptions(*play, settings.common,
                     {.scene = "Start this scene instead of the saved level",
                      .saveDir = "Folder of the saved game"});
    // The upper limit of 86400 seconds is one day, the same bound as kDayMinutes.
    play->add_option("--seconds", o->headless.seconds, "Game time to run headless, in seconds")
        ->check(DecimalIn("seconds", 0, 86400));
    // Bound to the headless options only; finish copies it to whichever mode is chosen.
    play->add_flag("--debug", o->headless.debug,
                   "Show the debug panel (coins, resets, levels, game speed)");
    play->add_option("--size", o->size,
                     "Window (or captured frame) size in pixels, WxH (default 540x960)")
        ->check(WindowSize());
    CLI::Option* fullscreen =
        play->add_flag("--fullscreen", o->windowed.fullscreen, "Play full screen");
    play->add_option("--speed", o->windowed.speed,
                     "Game frames per shown frame in the window (2: twice as fast)")
        ->check(WholeIn("game frames per shown frame", 1, 100));
    play->add_option("--script", o->script, "Input script for --headless or --capture")
        ->check(CLI::ExistingFile);
    CLI::Option* capture =
        play->add_option("--capture", o->captureDir,
                         "Render frames offscreen (no display needed) to DIR/frame_00001.png ...");
    // needs() makes --frames without --capture a parse error instead of a value that is silently
    // ignored.
    play->add_option("--frames", o->captureFrames, "Frames to capture")
        ->check(WholeIn("frames", 1, 100000))
        ->needs(capture);
    // CLI11 looks the name up among the options already added, so --headless must be declared
    // before this line.
    capture->excludes("--headless");
    // With both other modes excluded, --fullscreen can only be combined with the window.
    fullscreen->excludes("--headless")->excludes(capture);

    // Runs once parsing has succeeded. It holds `settings` by reference, so the settings must
    // outlive the returned Subcommand; CommandLine keeps both as members.
    auto finish = [o, &settings](std::ostream& err) {
        // A script has two modes that accept it, which a single needs() cannot express, so the
        // rule is tested here. Returning false makes Parse return 2.
        if (!o->script.empty() && !o->headlessRun && o->captureDir.empty()) {
            err << "island: --script plays with --headless or --capture DIR\n";
            return false;
        }
        // The headless options serve as the common base: the shared values are filled in once and
        // then copied to the capture or window options.
        HeadlessOptions headless = o->headless;
        headless.assetDir = settings.common.assetDir;
        headless.scene = SceneOrNone(settings.common.scene);
        headless.script = PathOrNone(o->script);
        headless.seed = settings.common.seed;
        // Without --size, capture takes the window's default size too. The dereference relies on
        // the WindowSize check having already accepted the same text.
        const glm::ivec2 size = o->size.empty() ? o->windowed.size : *ParseWindowSize(o->size);
        if (!o->captureDir.empty()) {
            // The values are matched to the fields of CaptureOptions by position, so reordering
            // that struct means reordering this list. The save folder stays empty until run fills
            // it in.
            settings.play = CaptureOptions{headless.assetDir, std::nullopt,     headless.scene,
                                           headless.script,   headless.seed,    headless.debug,
                                           o->captureDir,     o->captureFrames, size};
        } else if (o->headlessRun) {
            settings.play = headless;
        } else {
            WindowOptions windowed = o->windowed;
            windowed.assetDir = headless.assetDir;
            windowed.scene = headless.scene;
            windowed.seed = headless.seed;
            windowed.debug = headless.debug;
            windowed.size = size;
            settings.play = windowed;
        }
        return true;
    };
    auto run = [&settings] {
        // The save folder is chosen at run time, so parsing alone neither reads the build list nor
        // prints the notice about a fresh save. The generic lambda requires every options type in
        // the variant to have saveDir, assetDir and scene.
        std::visit(
            [&](auto& options) {
                options.saveDir =
                    PlaySaveDir(settings.common.saveDir, options.assetDir, options.scene);
            },
            settings.play);
        if (const auto* capture = std::get_if<CaptureOptions>(&settings.play))
            return RunCapture(*capture);
        if (const auto* headless = std::get_if<HeadlessOptions>(&settings.play))
            return RunHeadless(*headless);
        // The window is what remains once the other two are ruled out; std::get throws if a new
        // type is added to the variant without a branch above.
        return RunWindow(std::get<WindowOptions>(settings.play));
    };
    return {play, finish, run};
}

// Most options write straight into settings.sim. Hours and the script path go through shared
// storage first, because finish has to convert them. Unlike play, an absent --save-dir here means
// a fresh save in memory for any scene, game levels included.
Subcommand AddSim(CLI::App& app, CommandSettings& settings) {
    auto hours = std::make_shared<double>(0);
    auto script = std::make_shared<std::string>();
    SimOptions& sim = settings.sim;
    CLI::App* simulate =
        app.add_subcommand("sim", "Play a scene headless with no player and report what happened");
    AddCommonOptions(*simulate, settings.common,
                     {.scene = "The scene to play (instead of the saved level)",
                      .sceneRequired = true,
                      .saveDir = "Folder of the saved game (default: a fresh save in memory)"});
    CLI::Option* minutes =
        simulate->add_option("--minutes", sim.minutes, "Game time to play, in minutes (default 10)")
            ->check(DecimalIn("minutes", 0, kDayMinutes, true));
    CLI::Option* inHours =
        simulate
            ->add_option("--hours", *hours, "Game time to play, in hours (instead of --minutes)")
            ->check(DecimalIn("hours", 0, kDayMinutes / 60, true))
            ->excludes(minutes);
    simulate->add_flag("--debug", sim.debug, "Load the debug panel active");
    simulate->add_option("--fps", sim.framesPerSecond, "Frames per game second")
        ->check(WholeIn("frames per second", 1, 1000));
    simulate->add_flag("--json", sim.json, "Print the report as JSON");
    // The script option below excludes this one, so the input comes from a policy or a script but
    // not from both.
    CLI::Option* policy = simulate
                              ->add_option("--policy", sim.policy,
                                           "Who plays: idle (nobody) or greedy (a player bot)")
                              ->check(CLI::IsMember({"idle", "greedy"}));
    simulate
        ->add_option("--script", *script,
                     "Play the input from this script (an advert's, say) instead of a bot")
        ->check(CLI::ExistingFile)
        ->excludes(policy);
    // The Option pointer is kept because finish needs to know whether the option was typed, which
    // the value alone does not tell.
    CLI::Option* untilIslands = simulate
                                    ->add_option("--until-islands", sim.untilIslands,
                                                 "Stop after this many next islands are bought "
                                                 "(alone: for at most a day of game time)")
                                    ->check(WholeIn("islands", 0, 1000));

    auto finish = [hours, script, minutes, inHours, untilIslands, &settings](std::ostream& err) {
        SimOptions& sim = settings.sim;
        sim.assetDir = settings.common.assetDir;
        sim.saveDir = PathOrNone(settings.common.saveDir);
        sim.script = PathOrNone(*script);
        sim.scene = settings.common.scene;
        sim.seed = settings.common.seed;
        // Hours start at 0, which here means "not given". For --hours 1.5 the run gets 90 minutes;
        // the exclusion above ensures no typed --minutes is overwritten.
        if (*hours > 0) sim.minutes = *hours * 60;
        // The short default length would cut off a run meant to reach an island count. So
        // --until-islands 2 alone raises the limit to 1440 minutes, while --until-islands 2
        // --minutes 30 keeps 30. A count of 0 leaves the default length.
        if (sim.untilIslands > 0 && untilIslands->count() > 0 && minutes->count() == 0 &&
            inHours->count() == 0) {
            sim.minutes = kDayMinutes;
            err << "island sim: --until-islands " << sim.untilIslands
                << " alone plays until then, for at most a day of game time\n";
        }
        return true;
    };
    auto run = [&settings] { return RunSim(settings.sim); };
    return {simulate, finish, run};
}

// Parses only to test the text and drops the result. Using the same parser as AddSweep's finish
// guarantees that the later parse succeeds.
CLI::Validator SeedRange() {
    return CLI::Validator(
        [](std::string& text) {
            std::string error;
            return ParseSeedRange(text, error) ? std::string() : error;
        },
        "A-B");
}

// Takes a range of seeds in place of the single --seed, which oneSeed = false leaves out. No
// --save-dir is offered either, as no text is given for it.
Subcommand AddSweep(CLI::App& app, CommandSettings& settings) {
    auto seeds = std::make_shared<std::string>();
    SweepOptions& sweep = settings.sweep;
    CLI::App* command = app.add_subcommand(
        "sweep", "Play an island with the greedy bot on many seeds and report the spread");
    AddCommonOptions(*command, settings.common,
                     {.scene = "The island to play", .sceneRequired = true, .oneSeed = false});
    command->add_option("--seeds", *seeds, "The seeds, A-B (e.g. 1-200): one simulator run each")
        ->required()
        ->check(SeedRange());
    command->add_option("--jobs", sweep.jobs, "Runs at a time (default: one a core)")
        ->check(WholeIn("runs", 1, 1024));
    command
        ->add_option("--until-islands", sweep.untilIslands,
                     "Each run stops after this many next islands (default 1)")
        ->check(WholeIn("islands", 0, 1000));
    command
        ->add_option("--hours", sweep.hours,
                     "The most game time one run plays, in hours (default 3)")
        ->check(DecimalIn("hours", 0, kDayMinutes / 60, true));
    command->add_flag("--json", sweep.json, "Print the report as JSON");
    auto finish = [seeds, &settings](std::ostream&) {
        SweepOptions& sweep = settings.sweep;
        sweep.assetDir = settings.common.assetDir;
        sweep.scene = settings.common.scene;
        std::string error;
        // The range is known to be valid from the SeedRange check, so the result is dereferenced
        // and `error` goes unread.
        sweep.seeds = *ParseSeedRange(*seeds, error);
        return true;
    };
    auto run = [&settings] {
        // Each seed is played by this same program.
        SweepOptions sweep = settings.sweep;
        // The link gives the full path of the running program, so it does not depend on the
        // working directory or on how the command was typed. It is set on a copy, leaving the
        // parsed settings unchanged.
        sweep.island = std::filesystem::read_symlink("/proc/self/exe");
        return RunSweep(sweep);
    };
    return {command, finish, run};
}

// The only command with a second level. Its four subcommands share one SaveSettings, and run finds
// out which was parsed by asking each in turn.
Subcommand AddSave(CLI::App& app, CommandSettings& settings) {
    SaveSettings& o = settings.save;
    CLI::App* save =
        app.add_subcommand("save", "Look at, back up, restore or erase the saved game");
    // Exactly one nested command must be given. This is also what lets export and import bind FILE
    // to the same string: only one of them is parsed in a run.
    save->require_subcommand(1);
    CLI::App* show = save->add_subcommand("show", "Print every saved key with its type and value");
    CLI::App* exporter =
        save->add_subcommand("export", "Write the saved game to a file (- for standard output)");
    exporter->add_option("FILE", o.file, "The file to write")->required();
    CLI::App* importer =
        save->add_subcommand("import", "Replace the saved game with a file's (checked first)");
    // Shifting right by 20 divides bytes by 1048576, so a limit of 16777216 bytes would be shown
    // as 16 MiB. Building the text from the constants keeps the help in step with the limits.
    importer
        ->add_option("FILE", o.file,
                     "The file to read (at most " + std::to_string(kMaxSaveFileBytes >> 20) +
                         " MiB; a string value at most " +
                         std::to_string(kMaxSaveValueBytes >> 20) + " MiB)")
        ->required();
    importer->add_flag("--replace-damaged", o.replaceDamaged,
                       "Over a damaged save: move it aside (as the game does) and import");
    CLI::App* reset = save->add_subcommand("reset", "Erase the saved game (asks first)");
    reset->add_flag("--yes", o.yes, "Do not ask for confirmation (a damaged save is moved aside)");
    // The options go on each nested command, not on `save`, so they are written after the inner
    // word. All four write to the same common.saveDir.
    for (CLI::App* command : {show, exporter, importer, reset})
        AddCommonOptions(*command, settings.common,
                         {.saveDir = "Folder of the saved game (default: the game's own)",
                          .assetsAndSeed = false});
    // The captured pointers belong to the CLI11 app, so they stay valid as long as it does.
    auto run = [&settings, show, exporter, importer] {
        const SaveSettings& o = settings.save;
        SaveCommands commands(SaveDirOr(settings.common.saveDir), std::cin, std::cout, std::cerr);
        if (show->parsed()) return commands.Show();
        if (exporter->parsed()) return commands.Export(o.file);
        if (importer->parsed()) return commands.Import(o.file, o.replaceDamaged);
        // No test is needed for reset: one of four commands is required and the other three have
        // returned.
        return commands.Reset(o.yes);
    };
    // The empty finish means there is nothing to convert after parsing; Parse tests for it before
    // calling.
    return {save, {}, run};
}

Subcommand AddCheck(CLI::App& app, CommandSettings& settings) {
    CLI::App* check =
        app.add_subcommand("check", "Report every authoring error in the game's scenes");
    // Writes over the asset folder set in the constructor, so that folder remains the default when
    // the argument is left out.
    check->add_option("ASSETS_DIR", settings.common.assetDir, "Folder of the game's assets");
    auto run = [&settings] {
        return LevelCheck::Main(settings.common.assetDir, std::cout, std::cerr);
    };
    return {check, {}, run};
}

// The numeric options and --debug go straight into settings.record; the text ones wait in the
// shared struct until finish converts them. Like sim, it plays on a fresh save in memory unless a
// folder is named.
Subcommand AddRecord(CLI::App& app, CommandSettings& settings) {
    struct Options {
        std::string script, size, out;
    };
    auto o = std::make_shared<Options>();
    RecordOptions& record = settings.record;
    CLI::App* recorder =
        app.add_subcommand("record", "Record a scene offscreen as an MP4 video or PNG frames");
    AddCommonOptions(
        *recorder, settings.common,
        {.scene = "The scene to record",
         .sceneRequired = true,
         .saveDir = "Folder of a saved game to play with (default: a fresh one in memory)"});
    recorder->add_option("--script", o->script, "Input script of keys and pointer steps")
        ->check(CLI::ExistingFile);
    recorder->add_option("--seconds", record.seconds, "Game time to record, in seconds")
        ->check(DecimalIn("seconds", 0, 3600, true));
    recorder->add_option("--out", o->out, "A .mp4 video, or a folder for frame_00001.png ...")
        ->required();
    recorder->add_option("--size", o->size, "Frame size in pixels, WxH (default 1080x1920)")
        ->check(WindowSize());
    recorder->add_option("--fps", record.fps, "Frames per second of game time (default 30)")
        ->check(WholeIn("frames per second", 1, 240));
    recorder->add_flag("--debug", record.debug, "Show the debug panel in the clip");
    auto finish = [o, &settings](std::ostream&) {
        RecordOptions& record = settings.record;
        record.assetDir = settings.common.assetDir;
        record.saveDir = PathOrNone(settings.common.saveDir);
        record.scene = settings.common.scene;
        record.seed = settings.common.seed;
        record.script = PathOrNone(o->script);
        // Assigned only when given, so that the default size held in RecordOptions survives.
        if (!o->size.empty()) record.size = *ParseWindowSize(o->size);
        record.out = o->out;
        return true;
    };
    return {recorder, finish, [&settings] { return RunRecord(settings.record); }};
}

// The subcommand the line chose, each level's parsed subcommand in turn, and its words ("save
// export").
struct Chosen {
    // Points into the CLI11 app and is not owned; for a line with no valid command it is the app
    // itself.
    const CLI::App* command;
    std::string words;
};

Chosen ChosenCommand(const CLI::App& app) {
    Chosen chosen{&app, ""};
    // Called without a filter, get_subcommands returns only those parsed. Each level allows one,
    // so front() is the whole choice. "save export" takes two turns: first "save", then "save
    // export".
    while (!chosen.command->get_subcommands().empty()) {
        chosen.command = chosen.command->get_subcommands().front();
        chosen.words += (chosen.words.empty() ? "" : " ") + chosen.command->get_name();
    }
    return chosen;
}

// CLI11 says only "A subcommand is required" when the word where a subcommand belongs is not one:
// this names the word and the subcommands there are. None for every other mistake.
std::optional<std::string> NotACommand(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 throws the same RequiredError type for a missing required option, so the start of the
    // message is what tells the two apart. Those other errors keep CLI11's own text.
    if (!dynamic_cast<const CLI::RequiredError*>(&error) ||
        std::string(error.what()).rfind("A subcommand", 0) != 0)
        return std::nullopt;
    const auto [at, words] = ChosenCommand(app);
    const std::string where = words.empty() ? "island" : "island " + words;
    std::string commands;
    // Passing a filter makes CLI11 list the declared subcommands, not just the parsed ones; this
    // filter accepts them all.
    const std::vector<const CLI::App*> all =
        at->get_subcommands([](const CLI::App*) { return true; });
    // Joins the names as a sentence would. For the four save commands the separators are none, ",
    // ", ", " and " or ", giving "show, export, import or reset".
    for (std::size_t i = 0; i < all.size(); ++i)
        commands += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i]->get_name();
    // The words this level could not place. For "island sav" that is "sav", reported as not a
    // command; for "island save" it is empty, reported as a missing command; a leading dash is
    // reported as an unknown option.
    const std::vector<std::string> rest = at->remaining();
    const std::string what = rest.empty() ? "a command is missing"
                             : rest.front().rfind('-', 0) == 0
                                 ? rest.front() + " is not an option here"
                                 : rest.front() + " is not a command";
    return where + ": " + what + "; the commands are " + commands +
           "\nRun with --help for more information.\n";
}

}  // namespace

// Adds only what the caller asks for: a null text leaves out --scene or --save-dir, and
// assetsAndSeed = false drops --assets and --seed together. The values land in the shared
// CommonOptions, from which the finish and run functions take them.
void AddCommonOptions(CLI::App& command, CommonOptions& into, const CommonOptionTexts& texts) {
    if (texts.scene) {
        CLI::Option* scene = command.add_option("--scene", into.scene, texts.scene);
        if (texts.sceneRequired) scene->required();
    }
    // The seed needs both flags, so sweep can keep --assets while dropping --seed.
    if (texts.assetsAndSeed && texts.oneSeed)
        command.add_option("--seed", into.seed, "Seed of the random numbers (0: from the clock)")
            ->check(WholeIn("", 0, std::numeric_limits<std::uint64_t>::max()));
    if (texts.saveDir) command.add_option("--save-dir", into.saveDir, texts.saveDir);
    if (texts.assetsAndSeed)
        command.add_option("--assets", into.assetDir, "Folder of the game's assets")
            ->check(CLI::ExistingDirectory);
}

// The asset folder is stored before the subcommands are built and stays in force unless --assets
// or check's argument replaces it. The Add functions keep references to settings_, so it must stay
// at the same address from here on.
CommandLine::CommandLine(const std::filesystem::path& assetDir, const std::string& version)
    : app_("Island Shop: an idle island-management game") {
    settings_.common.assetDir = assetDir;
    app_.set_version_flag("--version", "island " + version);
    app_.require_subcommand(1);
    subcommands_ = {AddPlay(app_, settings_),  AddSim(app_, settings_),
                    AddSweep(app_, settings_), AddSave(app_, settings_),
                    AddCheck(app_, settings_), AddRecord(app_, settings_)};
    // Comes last, when the subcommands and their options have all been declared.
    CheckOptionValues(app_);
}

// Returns an exit code when the program should stop here, or none when Run should follow. Parsing
// fills the settings but plays nothing.
std::optional<int> CommandLine::Parse(std::vector<std::string> args, std::ostream& out,
                                      std::ostream& err) {
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    try {
        app_.parse(args);
    } catch (const CLI::ParseError& e) {
        if (const std::optional<std::string> notACommand = NotACommand(app_, e)) {
            err << *notACommand;
            return 2;
        }
        // Help and version requests also arrive as a ParseError: exit prints them and returns 0.
        // CLI11's various non-zero codes are folded into 2.
        const int code = app_.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    settings_.command = ChosenCommand(app_).words;
    // Only the chosen command's finish is called, so the others leave their settings alone. A
    // false result means it has already written its message to `err`.
    for (const Subcommand& subcommand : subcommands_)
        if (subcommand.app->parsed() && subcommand.finish && !subcommand.finish(err)) return 2;
    return std::nullopt;
}

// Call after Parse has returned none, since run reads settings that finish has filled in. The
// final return is reached only if no subcommand was parsed, which a successful Parse rules out.
int CommandLine::Run() {
    for (const Subcommand& subcommand : subcommands_)
        if (subcommand.app->parsed()) return subcommand.run();
    return 0;
}
