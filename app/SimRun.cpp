#include "app/SimRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotInput.h"
#include "app/GreedyPolicy.h"
#include "app/Launch.h"
#include "app/PeakMemory.h"
#include "app/RunEnd.h"
#include "app/SimObserver.h"
#include "economy/MoneyManager.h"
#include "engine/clock/ProfileClock.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "state/SaveKeys.h"

namespace {

constexpr double kHour = 3600;
// The loading screen takes a few seconds; a purchase that opens no island within this long stops the run anyway.
constexpr double kLandingSeconds = 30;

// What a run measured beside the game's own state.
struct Measures {
    double wallSeconds = 0;
    double simulatorSeconds = 0;  // the observer's checks and the player bot: the simulator, not the game
    double peakMiBAfterHour1 = 0;  // 0 when the run was shorter
    std::vector<std::int64_t> coinsByMinute;  // coins earned by the end of each whole game minute
};

nlohmann::ordered_json Report(const SimOptions& options, engine::World& world, const SimObserver& observer,
                              const Measures& measures) {
    std::int64_t coins = 0, gems = 0;
    auto wallets = world.FindComponents<MoneyManager>();
    if (!wallets.empty()) {
        coins = wallets.front()->currentCoin;
        gems = wallets.front()->currentGem;
    }
    nlohmann::ordered_json violations = nlohmann::ordered_json::object();
    std::int64_t total = 0;
    for (const char* kind : {"task_held_twice", "slot_held_twice", "point_with_two_customers", "agent_off_mesh"}) {
        auto it = observer.violations.find(kind);
        const std::int64_t count = it == observer.violations.end() ? 0 : it->second;
        violations[kind] = count;
        total += count;
    }
    violations["total"] = total;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const SimObserver::Event& e : observer.events) {
        nlohmann::ordered_json event{{"t", e.t}, {"event", e.event}};
        if (e.coins != 0) event["coins"] = e.coins;
        events.push_back(std::move(event));
    }

    nlohmann::ordered_json report;
    report["scene"] = options.scene;
    report["seed"] = options.seed;
    report["policy"] = options.policy;
    report["game_seconds"] = world.time().time();
    report["frames"] = world.time().frameCount();
    report["wall_seconds"] = measures.wallSeconds;
    report["navigation_wall_seconds"] = world.profiledSeconds();
    report["save_flush_wall_seconds"] = world.prefsFlushSeconds();
    report["simulator_wall_seconds"] = measures.simulatorSeconds;
    report["peak_memory_mib_after_hour_1"] = measures.peakMiBAfterHour1;
    report["peak_memory_mib"] = PeakResidentMiB();
    report["customers_spawned"] = observer.customersSpawned;
    report["customers_served"] = observer.customersServed;
    report["units_delivered"] = observer.unitsDelivered;
    report["coins_earned"] = observer.coinsEarned;
    report["coins_earned_by_minute"] = measures.coinsByMinute;
    report["station_levels_bought"] = observer.stationLevelsBought;
    report["island_upgrades_bought"] = observer.islandUpgradesBought;
    report["islands_bought"] = observer.islandsBought;
    report["coins"] = coins;
    report["gems"] = gems;
    report["final_scene"] = world.scenes().activeSceneName();
    report["saved_keys"] = world.prefs().values().size();
    report["tutorials_done"] = world.prefs().GetInt(save_keys::kMainUpgradeTutorial, 0) == 1 &&
                               world.prefs().GetInt(save_keys::kNextLevelTutorial, 0) == 1;
    report["faults"] = world.faults().size();
    report["invariant_violations"] = violations;
    report["events"] = events;
    return report;
}

std::string Text(const nlohmann::ordered_json& r) {
    const double wall = std::max(1e-9, r["wall_seconds"].get<double>());
    const double navigation = std::max(1e-9, r["navigation_wall_seconds"].get<double>());
    const double saving = r["save_flush_wall_seconds"].get<double>();
    const double rest = wall - navigation - saving - r["simulator_wall_seconds"].get<double>();
    char line[640];
    std::snprintf(line, sizeof line,
                  "%s: %.0f game seconds in %.2f wall seconds (%.0fx real time; navigation %.0f%% of the wall time, "
                  "the rest of the game %.2fx navigation, saving to disk %.2fx), %lld customers served, "
                  "%lld coins earned, %zu faults, %lld invariant violations, peak memory %.1f MiB\n",
                  r["scene"].get<std::string>().c_str(), r["game_seconds"].get<double>(), wall,
                  r["game_seconds"].get<double>() / wall, 100.0 * navigation / wall, rest / navigation,
                  saving / navigation, static_cast<long long>(r["customers_served"].get<std::int64_t>()),
                  static_cast<long long>(r["coins_earned"].get<std::int64_t>()), r["faults"].get<std::size_t>(),
                  static_cast<long long>(r["invariant_violations"]["total"].get<std::int64_t>()),
                  r["peak_memory_mib"].get<double>());
    return line;
}

}  // namespace

std::optional<std::string> Simulate(const SimOptions& options) {
    std::unique_ptr<engine::World> world =
        Launch({options.assetDir, options.saveDir, options.scene, options.seed, options.debug});
    if (!world) return std::nullopt;
    world->log().SetEchoToStderr(!options.json);
    world->ProfileService<engine::Navigation>();
    world->time().SetTargetFrameRate(options.framesPerSecond);

    SimObserver observer(*world);
    BotInput bot;
    std::optional<GreedyPolicy> greedy;
    if (options.policy == "greedy") {
        greedy.emplace();
        world->SetInputSource(&bot);
    }
    const double step = 1.0 / options.framesPerSecond;
    const auto frames = std::llround(options.minutes * 60.0 * options.framesPerSecond);
    const long long hourFrames = static_cast<long long>(kHour) * options.framesPerSecond;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t watchingTicks = 0;  // the simulator's own work, not the game's
    Measures measures;
    struct Purchased {
        double at;
        int loads;
    };
    std::optional<Purchased> purchasedAt;
    RunEnd end(*world);
    for (long long i = 0; i < frames && !end.Due(); ++i) {
        world->Step(step);
        if (end.levelFailed()) break;
        const std::uint64_t looked = engine::ProfileClock::Now();
        observer.AfterFrame();
        if (greedy) greedy->AfterFrame(*world, bot);
        watchingTicks += engine::ProfileClock::Now() - looked;
        if (i + 1 == hourFrames) measures.peakMiBAfterHour1 = PeakResidentMiB();
        if (world->time().time() >= 60.0 * static_cast<double>(measures.coinsByMinute.size() + 1))
            measures.coinsByMinute.push_back(observer.coinsEarned);
        if (options.untilIslands > 0 && observer.islandsBought >= options.untilIslands) {
            // Play on until the island the last purchase opens has loaded, to show where the game lands.
            if (!purchasedAt) purchasedAt = {world->time().realtimeSinceStartup(), world->scenes().loadCount()};
            const bool landed = world->scenes().loadCount() > purchasedAt->loads && world->scenes().activeSceneBuildIndex() > 0;
            if (landed || world->time().realtimeSinceStartup() - purchasedAt->at > kLandingSeconds) break;
        }
    }
    measures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measures.simulatorSeconds = engine::ProfileClock::Seconds(watchingTicks);
    if (end.Finish() != 0) return std::nullopt;
    if (observer.islandsBought < options.untilIslands)
        std::fprintf(stderr, "island sim: stopped at the end of %g minutes of game time with %lld of the %d next islands bought\n",
                     options.minutes, static_cast<long long>(observer.islandsBought), options.untilIslands);

    nlohmann::ordered_json report = Report(options, *world, observer, measures);
    return options.json ? report.dump(2) : Text(report);
}

int RunSim(const SimOptions& options) {
    std::optional<std::string> report = Simulate(options);
    if (!report) return 2;
    std::printf("%s\n", report->c_str());
    return 0;
}
