// The simulator: a scene played headless by a player bot, or by nobody, and its report.
#include "app/SimRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "app/BotInput.h"
#include "app/GreedyPolicy.h"
#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "app/PeakMemory.h"
#include "app/RunEnd.h"
#include "app/SimObserver.h"
#include "economy/MoneyManager.h"
#include "engine/clock/ProfileClock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "state/SaveKeys.h"

namespace {

// In game seconds; times the frame rate it gives the frame after which the first memory peak is
// read.
constexpr double kHour = 3600;
// The loading screen takes a few seconds; a purchase that opens no island within this long stops
// the run anyway.
constexpr double kLandingSeconds = 30;

// What a run measured beside the game's own state.
struct Measures {
    // Covers the frame loop alone: the clock starts once the game has been launched and stops
    // before the run is finished and the report built.
    double wallSeconds = 0;
    double simulatorSeconds =
        0;  // the observer's checks and the player bot: the simulator, not the game
    double peakMiBAfterHour1 = 0;             // 0 when the run was shorter
    std::vector<std::int64_t> coinsByMinute;  // coins earned by the end of each whole game minute
};

// Builds the report both output forms come from. Text looks its figures up here again by key, and
// the sweep's ReadRun reads the same keys from a child's JSON, so a renamed key must change in all
// three places.
engine::JsonValue Report(const SimOptions& options, engine::World& world,
                         const SimObserver& observer, const Measures& measures) {
    std::int64_t coins = 0, gems = 0;
    // A scene without a wallet reports 0 coins and 0 gems; with several wallets the first one
    // found counts.
    auto wallets = world.FindComponents<MoneyManager>();
    if (!wallets.empty()) {
        coins = wallets.front()->currentCoin;
        gems = wallets.front()->currentGem;
    }
    engine::JsonValue violations = engine::JsonValue::Object();
    std::int64_t total = 0;
    // The kinds are listed rather than taken from the map, so that each appears in the report even
    // at 0. A kind new to the observer must be added here, or it is missing from both the list and
    // the total.
    for (const char* kind :
         {"task_held_twice", "slot_held_twice", "point_with_two_customers", "agent_off_mesh"}) {
        auto it = observer.violations.find(kind);
        const std::int64_t count = it == observer.violations.end() ? 0 : it->second;
        violations.Set(kind, count);
        total += count;
    }
    violations.Set("total", total);
    engine::JsonValue events = engine::JsonValue::Array();
    for (const SimObserver::Event& e : observer.events) {
        engine::JsonValue event = engine::JsonValue::Object();
        event.Set("t", e.t).Set("event", e.event);
        // An event that paid nothing carries no "coins" key at all.
        if (e.coins != 0) event.Set("coins", e.coins);
        events.Push(std::move(event));
    }
    engine::JsonValue coinsByMinute = engine::JsonValue::Array();
    for (std::int64_t earned : measures.coinsByMinute) coinsByMinute.Push(earned);
    // What this machine took to play the run: it differs from machine to machine and run to run,
    // so a comparison of reports leaves it out.
    engine::JsonValue machine = engine::JsonValue::Object();
    machine.Set("wall_seconds", measures.wallSeconds)
        .Set("navigation_wall_seconds", world.profiledSeconds())
        .Set("save_flush_wall_seconds", world.prefsFlushSeconds())
        .Set("simulator_wall_seconds", measures.simulatorSeconds)
        .Set("peak_memory_mib_after_hour_1", measures.peakMiBAfterHour1)
        .Set("peak_memory_mib", PeakResidentMiB());

    engine::JsonValue report = engine::JsonValue::Object();
    report.Set("scene", options.scene)
        .Set("seed", world.settings().seed)
        .Set("policy", options.policy);
    // The file name alone, so the same script gives the same report from another directory.
    if (options.script) report.Set("script", options.script->filename().string());
    report.Set("game_seconds", world.time().time())
        .Set("frames", world.time().frameCount())
        .Set("machine", std::move(machine))
        .Set("customers_spawned", observer.customersSpawned)
        .Set("customers_served", observer.customersServed)
        .Set("units_delivered", observer.unitsDelivered)
        .Set("coins_earned", observer.coinsEarned)
        .Set("coins_earned_by_minute", std::move(coinsByMinute))
        .Set("station_levels_bought", observer.stationLevelsBought)
        .Set("island_upgrades_bought", observer.islandUpgradesBought)
        .Set("islands_bought", observer.islandsBought)
        .Set("coins", coins)
        .Set("gems", gems)
        .Set("final_scene", world.scenes().activeSceneName())
        .Set("saved_keys", world.prefs().values().size())
        .Set("tutorials_done", save_keys::kMainUpgradeTutorial.Read(world.prefs()) == 1 &&
                                   save_keys::kNextLevelTutorial.Read(world.prefs()) == 1)
        .Set("faults", world.faults().size())
        .Set("invariant_violations", std::move(violations))
        .Set("events", std::move(events));
    return report;
}

// The key must be present, because the result of Find is dereferenced as it is; Text uses this
// only on what Report has just built.
double Number(const engine::JsonValue& object, std::string_view key) {
    return object.Find(key)->number();
}

// Works from the finished report rather than the measurements, so the line and the JSON cannot
// disagree.
std::string Text(const engine::JsonValue& r) {
    const engine::JsonValue& machine = *r.Find("machine");
    // The floor of a nanosecond here and on the navigation time keeps the ratios below from
    // dividing by zero, as when no navigation time was measured.
    const double wall = std::max(1e-9, Number(machine, "wall_seconds"));
    const double navigation = std::max(1e-9, Number(machine, "navigation_wall_seconds"));
    const double saving = Number(machine, "save_flush_wall_seconds");
    // What is left for the game itself. With 2 s of wall time, 0.5 s of navigation, 0.1 s of
    // saving and 0.2 s of simulator work, the rest is 1.2 s: navigation is shown as 25%, the rest
    // as 2.40x and saving as 0.20x.
    const double rest = wall - navigation - saving - Number(machine, "simulator_wall_seconds");
    const double gameSeconds = Number(r, "game_seconds");
    char line[640];
    std::snprintf(
        line, sizeof line,
        "%s: %.0f game seconds in %.2f wall seconds (%.0fx real time; navigation %.0f%% of the "
        "wall time, "
        "the rest of the game %.2fx navigation, saving to disk %.2fx), %lld customers served, "
        "%lld coins earned, %lld faults, %lld invariant violations, peak memory %.1f MiB\n",
        r.Find("scene")->string().c_str(), gameSeconds, wall, gameSeconds / wall,
        100.0 * navigation / wall, rest / navigation, saving / navigation,
        static_cast<long long>(r.Find("customers_served")->integer()),
        static_cast<long long>(r.Find("coins_earned")->integer()),
        static_cast<long long>(r.Find("faults")->integer()),
        static_cast<long long>(r.Find("invariant_violations")->Find("total")->integer()),
        Number(machine, "peak_memory_mib"));
    return line;
}

}  // namespace

// Launches the game, steps it frame by frame while the observer counts and the bot plays, then
// turns the tallies into a report. The world is read up to the last line, so the game must stay
// alive until the report is built.
std::optional<std::string> Simulate(const SimOptions& options) {
    // Refused before the launch, so that a script and the bot never compete for the input.
    if (options.script && options.policy != "idle") {
        std::fprintf(stderr,
                     "island sim: a script plays the input, so the policy must be idle, not %s\n",
                     options.policy.c_str());
        return std::nullopt;
    }
    std::optional<ScriptedGame> game = LaunchScripted(
        {options.assetDir, options.saveDir, options.scene, options.seed, options.debug},
        options.script);
    if (!game) return std::nullopt;
    // Borrowed: the game owns the world, and is declared before the observer and the run's end,
    // which refer to it, so it is destroyed after them.
    engine::World* world = game->world.get();
    // The report names its seed, so that a run drawn from the clock can be played again.
    if (options.seed == 0)
        std::fprintf(stderr,
                     "island sim: seed %llu, from the clock (--seed %llu plays this run again)\n",
                     static_cast<unsigned long long>(world->settings().seed),
                     static_cast<unsigned long long>(world->settings().seed));
    world->log().SetEchoToStderr(!options.json);
    // Asked for before the first step, so that the navigation time in the report covers every
    // frame.
    world->ProfileService<engine::Navigation>();
    world->time().SetTargetFrameRate(options.framesPerSecond);

    SimObserver observer(*world);
    BotInput bot;
    // Stays empty under "idle"; the bot is then never connected to the world.
    std::optional<GreedyPolicy> greedy;
    if (options.policy == "greedy") {
        greedy.emplace();
        // The world keeps using this local object as its input, so it must live past the last
        // step.
        world->SetInputSource(&bot);
    }
    const double step = 1.0 / options.framesPerSecond;
    // Counted in whole frames: 10 minutes at 60 frames a second are 36000 steps, and an hour is
    // 216000.
    const auto frames = std::llround(options.minutes * 60.0 * options.framesPerSecond);
    const long long hourFrames = static_cast<long long>(kHour) * options.framesPerSecond;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t watchingTicks = 0;  // the simulator's own work, not the game's
    Measures measures;
    // The moment the island target was met, and how many scene loads there had been by then.
    struct Purchased {
        double at;
        int loads;
    };
    std::optional<Purchased> purchasedAt;
    RunEnd end(*world);
    // The order matters: the step comes first, then the observer looks at the finished frame, then
    // the bot sets input from it, which the next step is the first to see.
    for (long long i = 0; i < frames && !end.Due(); ++i) {
        world->Step(step);
        if (game->input) LogScriptErrors(*game->input, *world);
        // Leaves before the observer looks, so the frame in which the level fails is not counted.
        if (end.levelFailed()) break;
        const std::uint64_t looked = engine::ProfileClock::Now();
        observer.AfterFrame();
        if (greedy) greedy->AfterFrame(*world, bot);
        watchingTicks += engine::ProfileClock::Now() - looked;
        // The index starts at 0, so i + 1 frames have been played here. Equality makes this one
        // reading, at the end of the first hour.
        if (i + 1 == hourFrames) measures.peakMiBAfterHour1 = PeakResidentMiB();
        // Half a step early: game time is a sum of steps, and 3600 of 1/60 s fall short of 60 s.
        if (world->time().time() + step / 2 >=
            60.0 * static_cast<double>(measures.coinsByMinute.size() + 1))
            measures.coinsByMinute.push_back(observer.coinsEarned);
        if (options.untilIslands > 0 && observer.islandsBought >= options.untilIslands) {
            // Play on until the island the last purchase opens has loaded, to show where the game
            // lands.
            if (!purchasedAt)
                purchasedAt = {world->time().realtimeSinceStartup(), world->scenes().loadCount()};
            // A new load alone is not enough: the active scene must also have a build index above
            // 0, else the run plays on.
            const bool landed = world->scenes().loadCount() > purchasedAt->loads &&
                                world->scenes().activeSceneBuildIndex() > 0;
            if (landed || world->time().realtimeSinceStartup() - purchasedAt->at > kLandingSeconds)
                break;
        }
    }
    // Taken before Finish, so that what the ending costs stays out of the run's wall time.
    measures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measures.simulatorSeconds = engine::ProfileClock::Seconds(watchingTicks);
    // A non-zero result drops the report, and RunSim then returns 2.
    if (end.Finish() != 0) return std::nullopt;
    // Only a note: the report is still returned. With no island target the count cannot be below
    // 0, so nothing is printed.
    if (observer.islandsBought < options.untilIslands)
        std::fprintf(stderr,
                     "island sim: stopped at the end of %g minutes of game time with %lld of the "
                     "%d next islands bought\n",
                     options.minutes, static_cast<long long>(observer.islandsBought),
                     options.untilIslands);

    const engine::JsonValue report = Report(options, *world, observer, measures);
    return options.json ? report.Dump(2) : Text(report);
}

// Only the report goes to standard output, while notes go to stderr; the sweep relies on this when
// it parses a child's output as JSON. It also passes exit code 2 on as its own.
int RunSim(const SimOptions& options) {
    std::optional<std::string> report = Simulate(options);
    if (!report) return 2;
    std::printf("%s\n", report->c_str());
    return 0;
}
