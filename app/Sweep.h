// The balance sweep: the greedy bot on many seeds of one island, summed up as percentiles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The seeds a sweep plays, from `first` to `last`, both included.
struct SeedRange {
    std::uint64_t first = 1;
    std::uint64_t last = 1;
};

// "A-B" with A <= B, or one seed "A", in decimal digits; none, with `error` saying what is wrong.
std::optional<SeedRange> ParseSeedRange(std::string_view text, std::string& error);

// How one figure spreads over the runs, by nearest rank: pN is the value of the run ranked
// ceil(N% of the runs) from the best, so it is always a figure some run had.
// A missing value (a milestone a run never reached before its hours ran out) ranks worse than
// every value: the runs that never got there took longer than the run lasted. The percentiles
// stay those of all the runs, and one that falls among the missing is none ("not reached"): when
// 30 of 200 seeds never buy the next island, its p90 is not reached, rather than the p90 of the
// 170 quick ones; `worst` is none as soon as one run is missing.
struct Spread {
    std::size_t runs = 0;
    std::size_t reached = 0;  // runs with a value
    std::optional<double> p10, p50, p90, worst;
};

// Which way is worse: a time is worse later, a rate of coins lower.
enum class Worse { Later, Lower };

// The spread of one value a run (none: missing).
Spread SpreadOf(std::vector<std::optional<double>> values, Worse worse);

// What the sweep keeps of one run's report.
struct SweepRun {
    std::uint64_t seed = 0;
    double gameSeconds = 0;
    std::int64_t coinsEarned = 0;
    std::int64_t faults = 0;
    std::int64_t violations = 0;
    // Game seconds to each milestone the run reached, in the order reached: "station_1" ... (each
    // station unlocked), "first_level", "first_island_upgrade", "star_1" ... (the stars in the
    // order the stations reached them), "island_completed_1", "next_island_1" ... (each island).
    std::vector<std::pair<std::string, double>> milestones;
    std::vector<std::int64_t> coinsByMinute;  // coins earned by the end of each whole game minute
};

// Reads a report of `island sim --json`; none, with `error` saying what is wrong.
std::optional<SweepRun> ReadSimReport(std::string_view report, std::string& error);

// The sweep's figures over all its runs.
struct SweepSummary {
    std::vector<std::pair<std::string, Spread>>
        milestones;         // every milestone any run reached, in play order
    Spread coinsPerMinute;  // over each whole run
    std::vector<Spread>
        coinsInMinute;  // [m]: coins earned in minute m + 1, over the runs still playing then
    std::int64_t faults = 0;
    std::int64_t violations = 0;
};

// `untilIslands` islands count as milestones even when no run bought them.
SweepSummary Summarize(const std::vector<SweepRun>& runs, int untilIslands);

struct SweepOptions {
    std::filesystem::path island;  // the executable whose `sim` plays each seed
    std::filesystem::path assetDir;
    std::string scene;
    SeedRange seeds;
    unsigned jobs = 0;  // runs at a time; 0: one a core
    int untilIslands = 1;
    double hours = 3;  // the most game time one run plays
    bool json = false;
};

// The command line of the simulator run of one seed.
std::vector<std::string> SimArguments(const SweepOptions& options, std::uint64_t seed);

// The summary as `island sweep --json` prints it, the runs listed by seed with their milestones.
std::string SweepJson(const SweepOptions& options, const std::vector<SweepRun>& runs,
                      double wallSeconds);
// The same as a table in minutes, for reading on a terminal.
std::string SweepText(const SweepOptions& options, const std::vector<SweepRun>& runs);

// Plays every seed, `jobs` children at a time, with a progress line on stderr when it is a
// terminal: the runs by seed. A failed run stops the sweep (the runs under way are ended) and
// gives none, after printing why, with `exitCode` 2 when the run could not start its scene, else 1.
std::optional<std::vector<SweepRun>> PlaySweep(const SweepOptions& options, int& exitCode);

// The command: plays the sweep (one simulator child process a seed) and prints its report of the
// times to the milestones and the coins per minute; returns 0, or PlaySweep's exit code.
int RunSweep(const SweepOptions& given);
