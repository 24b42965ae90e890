// The balance sweep: seed ranges, percentiles, the runs read and summed up, and the children run.
#include "app/Sweep.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "app/ChildProcess.h"
#include "engine/scene/JsonValue.h"

namespace {

// The digit check refuses an empty text, signs and spaces. A number too large for 64 bits passes
// it but makes from_chars report an error, so it is refused rather than wrapped.
bool ParseSeed(std::string_view text, std::uint64_t& seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Splits at the first dash: "1-200" gives 1 and 200, and a lone "7" is read into both ends. In
// "1-2-3" the second part is "2-3", which ParseSeed refuses, as it does the empty first part of
// "-5".
std::optional<SeedRange> ParseSeedRange(std::string_view text, std::string& error) {
    // Cut to 40 characters, so that a long argument cannot swamp the error message.
    const std::string typed(text.substr(0, 40));
    const std::size_t dash = text.find('-');
    SeedRange range;
    const bool parsed = dash == std::string_view::npos
                            ? ParseSeed(text, range.first) && ParseSeed(text, range.last)
                            : ParseSeed(text.substr(0, dash), range.first) &&
                                  ParseSeed(text.substr(dash + 1), range.last);
    if (!parsed) {
        error =
            "expected seeds A-B (whole numbers from 0 to 18446744073709551615, e.g. 1-200) or one "
            "seed, got " +
            typed;
        return std::nullopt;
    }
    // Equal ends are a range of one seed. PlaySweep counts up until it meets the last seed, so it
    // depends on the first not being greater.
    if (range.last < range.first) {
        error = "the range " + typed + " runs backwards; the first seed comes first (e.g. 1-200)";
        return std::nullopt;
    }
    return range;
}

// Takes the values by copy because it sorts them. An empty value means the run never got there; it
// still counts in `runs`, but not in `reached`.
Spread SpreadOf(std::vector<std::optional<double>> values, Worse worse) {
    // Ranked from the best: the missing go last, as the worst.
    std::sort(values.begin(), values.end(),
              [worse](const std::optional<double>& a, const std::optional<double>& b) {
                  // A present value goes before a missing one, and two missing ones are equal,
                  // which keeps the ordering consistent, as std::sort requires.
                  if (!a || !b) return a.has_value() && !b.has_value();
                  return worse == Worse::Later ? *a < *b : *a > *b;
              });
    Spread spread;
    spread.runs = values.size();
    spread.reached = static_cast<std::size_t>(
        std::count_if(values.begin(), values.end(), [](auto& v) { return v.has_value(); }));
    // With no values the percentiles stay unset; the ranks and back() below need at least one
    // element.
    if (values.empty()) return spread;
    // Nearest rank counts from the low end: the best-first order for a time, its reverse for a
    // rate.
    const auto at = [&](std::size_t percent) -> std::optional<double> {
        // The percentage of the count, rounded up, as a rank from 1. For 15 values p10 is rank 2,
        // p50 rank 8 and p90 rank 14.
        const std::size_t rank = std::max<std::size_t>(1, (percent * values.size() + 99) / 100);
        // For a time, rank 9 of 10 is index 8: if only 8 runs reached the milestone, p90 is empty,
        // which means not reached. For a rate the order is best first, so the rank counts from the
        // back: rank 2 of 15 is index 13, the second lowest.
        return values[worse == Worse::Later ? rank - 1 : values.size() - rank];
    };
    spread.p10 = at(10);
    spread.p50 = at(50);
    spread.p90 = at(90);
    // The last in either order: the latest time or the lowest rate, or empty when some run never
    // got there.
    spread.worst = values.back();
    return spread;
}

namespace {

// The milestones of a run's timeline: the first of some events, each of the others numbered
// (the stations and stars over the whole run, the islands one each).
const struct {
    // Compared whole with the event names in the simulator's report. The order of these rows is
    // also the order PlayOrder gives the kinds.
    const char* event;
    // The full name, or for a numbered row the prefix before the number. No prefix may be the
    // start of another numbered one, since PlayOrder takes the first that fits.
    const char* milestone;
    bool numbered;
    // Sorted by island number first and by kind second, so that an island's completion stands
    // beside the purchase that follows it.
    bool perIsland;
} kMilestones[] = {
    {"station_unlocked", "station_", true, false},
    {"level_bought", "first_level", false, false},
    {"island_upgrade_bought", "first_island_upgrade", false, false},
    {"star_reached", "star_", true, false},
    {"island_completed", "island_completed_", true, true},
    {"next_island_bought", "next_island_", true, true},
};

}  // namespace

namespace {

// What a report must hold, or the reason it cannot be read.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lookup the other readers go through. It throws rather than returning null, so ReadRun needs
// no checks of its own; the reference points into the report passed in.
const engine::JsonValue& Member(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue* member = object.isObject() ? object.Find(key) : nullptr;
    if (!member) throw Unreadable("no \"" + std::string(key) + "\"");
    return *member;
}

double Number(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue& value = Member(object, key);
    if (!value.isNumber())
        throw Unreadable("\"" + std::string(key) + "\" is " + value.Describe() + ", not a number");
    return value.number();
}

// Takes only values of kind Int, so a fraction is refused instead of cut down. A value of kind
// Unsigned is refused too, which is why ReadRun handles the seed itself.
std::int64_t Whole(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue& value = Member(object, key);
    if (value.kind() != engine::JsonValue::Kind::Int)
        throw Unreadable("\"" + std::string(key) + "\" is " + value.Describe() +
                         ", not a whole number");
    return value.integer();
}

const std::vector<engine::JsonValue>& Items(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue& value = Member(object, key);
    if (!value.isArray())
        throw Unreadable("\"" + std::string(key) + "\" is " + value.Describe() + ", not an array");
    return value.items();
}

// Gives a complete run or throws Unreadable at the first field that does not fit; ReadSimReport
// turns that into an error text.
SweepRun ReadRun(const engine::JsonValue& report) {
    SweepRun run;
    const engine::JsonValue& seed = Member(report, "seed");
    // A seed may use all 64 bits, and the upper half of that range does not fit a signed integer,
    // so an unsigned value is read directly.
    run.seed = seed.kind() == engine::JsonValue::Kind::Unsigned
                   ? seed.unsignedInteger()
                   : static_cast<std::uint64_t>(Whole(report, "seed"));
    run.gameSeconds = Number(report, "game_seconds");
    run.coinsEarned = Whole(report, "coins_earned");
    run.faults = Whole(report, "faults");
    run.violations = Whole(Member(report, "invariant_violations"), "total");
    for (const engine::JsonValue& coins : Items(report, "coins_earned_by_minute")) {
        if (coins.kind() != engine::JsonValue::Kind::Int)
            throw Unreadable("\"coins_earned_by_minute\" holds " + coins.Describe());
        // These are running totals from the start of the run; Summarize takes the differences.
        run.coinsByMinute.push_back(coins.integer());
    }
    std::map<std::string_view, int> seen;
    for (const engine::JsonValue& event : Items(report, "events")) {
        const engine::JsonValue& name = Member(event, "event");
        // An event with no row in the table is passed over.
        for (const auto& m : kMilestones) {
            if (name.string() != m.event) continue;
            // Counted for unnumbered rows as well, because only the first of those is recorded. A
            // third "star_reached" at 95 s adds "star_3" at 95, while a second "level_bought" adds
            // nothing.
            const int count = ++seen[m.event];
            if (m.numbered || count == 1)
                run.milestones.emplace_back(
                    m.numbered ? m.milestone + std::to_string(count) : m.milestone,
                    Number(event, "t"));
        }
    }
    return run;
}

}  // namespace

// The one place where Unreadable is caught: the caller gets either a run or a message, and `error`
// is written only on failure.
std::optional<SweepRun> ReadSimReport(std::string_view report, std::string& error) {
    std::vector<std::string> problems;
    const std::optional<engine::JsonValue> json = engine::JsonValue::Parse(report, problems);
    try {
        // Thrown inside the try so that text that does not parse gets the same message prefix as a
        // missing field; the parser's first complaint is quoted if it has one.
        if (!json) throw Unreadable(problems.empty() ? "not JSON" : problems.front());
        return ReadRun(*json);
    } catch (const Unreadable& e) {
        error = std::string("the simulator's report cannot be read: ") + e.what();
        return std::nullopt;
    }
}

namespace {

// A milestone's place in play order: kind by kind as listed, each numbered kind by number, but
// each island's completion and its next island island by island, after all the rest.
std::tuple<int, int, int> PlayOrder(const std::string& milestone) {
    for (int kind = 0; kind < static_cast<int>(std::size(kMilestones)); ++kind) {
        const auto& m = kMilestones[kind];
        if (!m.numbered) {
            if (milestone == m.milestone) return {0, kind, 0};
        } else if (milestone.rfind(m.milestone, 0) == 0) {
            // The rest after the prefix must start with a number, or stoi throws; ReadRun and
            // Summarize build the names that way. Comparing numbers rather than text puts
            // "station_10" after "station_9".
            const int n = std::stoi(milestone.substr(std::strlen(m.milestone)));
            // "star_2" becomes (0, 3, 2). "island_completed_2" becomes (1, 2, 4) and
            // "next_island_2" (1, 2, 5), both ahead of "island_completed_3" with (1, 3, 4).
            return m.perIsland ? std::tuple(1, n, kind) : std::tuple(0, kind, n);
        }
    }
    // A name that fits no row sorts behind all the others.
    return {2, 0, 0};
}

// Empty when the run never reached the milestone, which SpreadOf ranks as the worst time.
std::optional<double> TimeTo(const SweepRun& run, const std::string& milestone) {
    for (const auto& [name, t] : run.milestones)
        if (name == milestone) return t;
    return std::nullopt;
}

}  // namespace

// The figures behind both SweepJson and SweepText, so the two forms agree.
SweepSummary Summarize(const std::vector<SweepRun>& runs, int untilIslands) {
    std::vector<std::string> names;
    // The islands asked for are listed up front, so that each has a row even when no run bought
    // it; that row then shows 0 reached.
    for (int island = 1; island <= untilIslands; ++island)
        names.push_back("next_island_" + std::to_string(island));
    for (const SweepRun& run : runs)
        for (const auto& [name, t] : run.milestones)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Stable, so that names PlayOrder cannot tell apart keep the order in which they were found.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return PlayOrder(a) < PlayOrder(b);
    });

    SweepSummary summary;
    for (const std::string& name : names) {
        std::vector<std::optional<double>> times;
        times.reserve(runs.size());
        // One entry for each run, with the missing ones kept: leaving them out would make a
        // milestone that few runs reach look quick.
        for (const SweepRun& run : runs) times.push_back(TimeTo(run, name));
        summary.milestones.emplace_back(name, SpreadOf(std::move(times), Worse::Later));
    }
    std::vector<std::optional<double>> rates;
    std::size_t minutes = 0;
    for (const SweepRun& run : runs) {
        // A run with no game time has no rate and is left out, which also avoids dividing by zero.
        // 300 coins in 120 s make 150 a minute.
        if (run.gameSeconds > 0)
            rates.emplace_back(static_cast<double>(run.coinsEarned) * 60 / run.gameSeconds);
        minutes = std::max(minutes, run.coinsByMinute.size());
        summary.faults += run.faults;
        summary.violations += run.violations;
    }
    summary.coinsPerMinute = SpreadOf(std::move(rates), Worse::Lower);
    // Turns the running totals into coins per minute: totals of 40, 100 and 180 become 40, 60 and
    // 80. A run that ended earlier is left out of the later minutes, not counted as 0, so the
    // number of runs can shrink from minute to minute.
    for (std::size_t m = 0; m < minutes; ++m) {
        std::vector<std::optional<double>> earned;
        for (const SweepRun& run : runs)
            if (m < run.coinsByMinute.size())
                earned.emplace_back(static_cast<double>(run.coinsByMinute[m] -
                                                        (m > 0 ? run.coinsByMinute[m - 1] : 0)));
        summary.coinsInMinute.push_back(SpreadOf(std::move(earned), Worse::Lower));
    }
    return summary;
}

// The command line of one child, the program itself first. The bot's policy and --json are fixed,
// since ReadSimReport can read nothing but the JSON report.
std::vector<std::string> SimArguments(const SweepOptions& options, std::uint64_t seed) {
    char hours[32];
    // Written without trailing zeros: 0.5 stays "0.5" and 2 becomes "2".
    std::snprintf(hours, sizeof hours, "%.10g", options.hours);
    std::vector<std::string> args{options.island.string(),
                                  "sim",
                                  "--scene",
                                  options.scene,
                                  "--seed",
                                  std::to_string(seed),
                                  "--policy",
                                  "greedy",
                                  "--hours",
                                  hours,
                                  "--json"};
    // Options that are not set are not passed, which leaves them to the child.
    if (options.untilIslands > 0)
        args.insert(args.end(), {"--until-islands", std::to_string(options.untilIslands)});
    if (!options.assetDir.empty()) args.insert(args.end(), {"--assets", options.assetDir.string()});
    return args;
}

namespace {

// A missing figure becomes a JSON null, so the key is present either way.
engine::JsonValue OrNull(const std::optional<double>& value) {
    return value ? engine::JsonValue(*value) : engine::JsonValue();
}

// `withReached` is set for milestones only: the coin rates hold no missing values, so there the
// number reached would merely repeat the number of runs.
engine::JsonValue SpreadJson(const Spread& spread, bool withReached) {
    engine::JsonValue json = engine::JsonValue::Object();
    json.Set("runs", spread.runs);
    if (withReached) json.Set("reached", spread.reached);
    return json.Set("p10", OrNull(spread.p10))
        .Set("p50", OrNull(spread.p50))
        .Set("p90", OrNull(spread.p90))
        .Set("worst", OrNull(spread.worst));
}

}  // namespace

std::string SweepJson(const SweepOptions& options, const std::vector<SweepRun>& runs,
                      double wallSeconds) {
    const SweepSummary summary = Summarize(runs, options.untilIslands);
    engine::JsonValue milestones = engine::JsonValue::Object();
    for (const auto& [name, spread] : summary.milestones)
        milestones.Set(name, SpreadJson(spread, true));
    engine::JsonValue byMinute = engine::JsonValue::Array();
    for (std::size_t m = 0; m < summary.coinsInMinute.size(); ++m) {
        engine::JsonValue minute = SpreadJson(summary.coinsInMinute[m], false);
        // Inserted at the front so that the minute leads its object. Minutes count from 1, so
        // index 0 is minute 1.
        minute.members().insert(minute.members().begin(), {"minute", engine::JsonValue(m + 1)});
        byMinute.Push(std::move(minute));
    }
    engine::JsonValue played = engine::JsonValue::Array();
    for (const SweepRun& run : runs) {
        // Holds only the milestones this run reached; the summary above is where the others show
        // up.
        engine::JsonValue reached = engine::JsonValue::Object();
        for (const auto& [name, t] : run.milestones) reached.Set(name, t);
        played.Push(engine::JsonValue::Object()
                        .Set("seed", run.seed)
                        .Set("game_seconds", run.gameSeconds)
                        .Set("coins_earned", run.coinsEarned)
                        .Set("faults", run.faults)
                        .Set("invariant_violations", run.violations)
                        .Set("milestones", std::move(reached)));
    }
    engine::JsonValue report = engine::JsonValue::Object();
    report.Set("scene", options.scene)
        .Set("policy", "greedy")
        .Set("seeds", engine::JsonValue::Object()
                          .Set("first", options.seeds.first)
                          .Set("last", options.seeds.last))
        .Set("until_islands", options.untilIslands)
        .Set("hours", options.hours)
        .Set("runs", runs.size())
        .Set("faults", summary.faults)
        .Set("invariant_violations", summary.violations)
        .Set("milestones", std::move(milestones))
        .Set("coins_per_minute", SpreadJson(summary.coinsPerMinute, false))
        .Set("coins_per_minute_by_minute", std::move(byMinute))
        .Set("seeds_played", std::move(played))
        // What this machine took, apart, as in the simulator's own report.
        .Set(
            "machine",
            engine::JsonValue::Object().Set("jobs", options.jobs).Set("wall_seconds", wallSeconds));
    return report.Dump(2);
}

namespace {

// In seconds when `inSeconds` (a milestone whose median comes within two minutes), else in minutes:
// one unit a row.
std::string Time(const std::optional<double>& seconds, bool inSeconds) {
    if (!seconds) return "not reached";
    char text[32];
    // 95 seconds are written as "95.0 s", or as "1.6 min" in a row kept in minutes.
    if (inSeconds) std::snprintf(text, sizeof text, "%.1f s", *seconds);
    else std::snprintf(text, sizeof text, "%.1f min", *seconds / 60);
    return text;
}

std::string Coins(const std::optional<double>& coins) {
    // Empty when no run gave a rate.
    if (!coins) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", *coins);
    return text;
}

}  // namespace

std::string SweepText(const SweepOptions& options, const std::vector<SweepRun>& runs) {
    const SweepSummary summary = Summarize(runs, options.untilIslands);
    std::string text;
    // Reused for each line of the report. snprintf cuts a longer line to fit, so a long scene name
    // cannot overrun it.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s, greedy, seeds %llu-%llu: %zu runs of at most %g hours, %lld faults, %lld "
                  "invariant violations\n",
                  options.scene.c_str(), static_cast<unsigned long long>(options.seeds.first),
                  static_cast<unsigned long long>(options.seeds.last), runs.size(), options.hours,
                  static_cast<long long>(summary.faults),
                  static_cast<long long>(summary.violations));
    text += line;
    std::snprintf(line, sizeof line, "%-22s %9s %12s %12s %12s %12s\n", "time to", "reached", "p10",
                  "p50", "p90", "worst");
    text += line;
    for (const auto& [name, s] : summary.milestones) {
        const std::string reached = std::to_string(s.reached) + "/" + std::to_string(s.runs);
        // The median picks the unit for the whole row: with a p50 of 100 s, a worst time of 300 s
        // is still written in seconds. If fewer than half the runs got there the median is
        // missing, and the row uses minutes.
        const bool seconds = s.p50 && *s.p50 < 120;
        std::snprintf(line, sizeof line, "%-22s %9s %12s %12s %12s %12s\n", name.c_str(),
                      reached.c_str(), Time(s.p10, seconds).c_str(), Time(s.p50, seconds).c_str(),
                      Time(s.p90, seconds).c_str(), Time(s.worst, seconds).c_str());
        text += line;
    }
    const Spread& rate = summary.coinsPerMinute;
    // The label's 32 columns equal the name (22), a space and "reached" (9) in the rows above, so
    // the four figures stand under their headings.
    std::snprintf(line, sizeof line, "%-32s %12s %12s %12s %12s\n",
                  "coins per minute (worst: lowest)", Coins(rate.p10).c_str(),
                  Coins(rate.p50).c_str(), Coins(rate.p90).c_str(), Coins(rate.worst).c_str());
    text += line;
    return text;
}

namespace {

// The sweep's progress, one line rewritten in place, only on a terminal (a log gets the report
// alone).
class Progress {
public:
    Progress(const SweepOptions& options, std::uint64_t total)
        : shown_(isatty(STDERR_FILENO) == 1), scene_(options.scene), total_(total) {}
    // Returns to the start of the line and erases it, so that what is printed next does not run
    // into the progress text.
    void Clear() const {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }
    void Show(std::size_t done, std::size_t running) const {
        if (!shown_) return;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start_)
                                 .count();
        // Erases before it writes, so that a shorter line leaves nothing of a longer one behind,
        // and ends without a newline so that the next call lands on the same line.
        std::fprintf(stderr,
                     "\r\033[Kisland sweep: %s, %zu of %llu seeds done, %zu running, %lld:%02lld",
                     scene_.c_str(), done, static_cast<unsigned long long>(total_), running,
                     static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    }

private:
    bool shown_;
    std::string scene_;
    std::uint64_t total_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

unsigned JobsAtATime(const SweepOptions& options) {
    // hardware_concurrency may return 0 when the number is unknown; at least one job must run, or
    // the sweep would never get on.
    return options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

// A seed and the process playing it. PlaySweep keeps each behind a pointer, so a running child
// stays at its address while the list grows and shrinks.
struct Job {
    std::uint64_t seed = 0;
    ChildProcess child;
};

// Reads a finished run: 0 when it gave a report, else the sweep's exit code, with `failed` saying
// why.
int Collect(Job& job, int exitCode, std::vector<SweepRun>& runs, std::string& failed) {
    std::string error;
    // An exit status of 0 is not enough: if the output cannot be read as a report, the run still
    // counts as failed.
    if (exitCode == 0) {
        if (std::optional<SweepRun> run = ReadSimReport(job.child.out(), error)) {
            runs.push_back(std::move(*run));
            return 0;
        }
    } else {
        error = "island sim ended with exit status " + std::to_string(exitCode);
    }
    // The child's own stderr follows the reason, since it usually says what went wrong.
    failed =
        "island sweep: seed " + std::to_string(job.seed) + ": " + error + "\n" + job.child.err();
    // Status 2, the simulator's sign that it has no report to give, is passed on; any other
    // failure, an unreadable report included, becomes 1.
    return exitCode == 2 ? 2 : 1;
}

}  // namespace

// Keeps up to `jobs` children running, one seed each: it fills the free places, waits for output,
// collects those that finished, and repeats. The first failure stops the whole sweep, and
// `exitCode` then holds the code to end with; on success it is 0.
std::optional<std::vector<SweepRun>> PlaySweep(const SweepOptions& options, int& exitCode) {
    const unsigned jobs = JobsAtATime(options);
    Progress progress(options, options.seeds.last - options.seeds.first + 1);
    std::vector<SweepRun> runs;
    std::vector<std::unique_ptr<Job>> running;
    std::uint64_t next = options.seeds.first;
    // A flag of its own, because comparing `next` with the last seed by size could never end a
    // range that reaches the largest 64-bit number.
    bool more = true;
    exitCode = 0;
    std::string failed;  // printed once the progress line is gone
    while (exitCode == 0 && (more || !running.empty())) {
        while (more && running.size() < jobs) {
            auto job = std::make_unique<Job>();
            job->seed = next;
            if (!job->child.Start(SimArguments(options, next), failed)) {
                failed = "island sweep: " + failed + "\n";
                exitCode = 1;
                break;
            }
            // Added only after a successful start, so every job in the list has a child to drain
            // and wait for.
            running.push_back(std::move(job));
            // Decided before the increment, so that after the largest seed `next` may wrap to 0
            // without being used.
            more = next != options.seeds.last;
            ++next;
        }
        // Built anew on each pass, since children come and go between passes.
        std::vector<pollfd> pipes;
        for (const auto& job : running) job->child.AddPipes(pipes);
        // Wakes on output or after a second at the latest, so that the elapsed time shown keeps
        // moving. The result is not needed: the loop below tries every child anyway.
        if (!pipes.empty()) poll(pipes.data(), pipes.size(), 1000);
        for (auto it = running.begin(); exitCode == 0 && it != running.end();) {
            // The pipes must be emptied before Wait: a child blocked on a full pipe would never
            // exit. False means this child is not done yet, so the loop goes on to the next.
            if (!(*it)->child.Drain()) {
                ++it;
                continue;
            }
            // Must come before the erase, which destroys the job together with the output being
            // read. After a failure the loop condition stops further collecting.
            exitCode = Collect(**it, (*it)->child.Wait(), runs, failed);
            it = running.erase(it);
        }
        progress.Show(runs.size(), running.size());
    }
    running.clear();  // after a failure, the runs still under way end with it
    progress.Clear();
    if (exitCode != 0) {
        std::fputs(failed.c_str(), stderr);
        return std::nullopt;
    }
    // Runs arrive in the order they finish; sorting by seed makes their order in the report
    // independent of timing and of the number of jobs.
    std::sort(runs.begin(), runs.end(),
              [](const SweepRun& a, const SweepRun& b) { return a.seed < b.seed; });
    return runs;
}

int RunSweep(const SweepOptions& given) {
    SweepOptions options = given;
    // Settled here so that the report names the number of jobs used, not the 0 that asks for a
    // default.
    options.jobs = JobsAtATime(options);
    const auto start = std::chrono::steady_clock::now();
    int exitCode = 0;
    const std::optional<std::vector<SweepRun>> runs = PlaySweep(options, exitCode);
    // PlaySweep has already printed the reason.
    if (!runs) return exitCode;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string report =
        options.json ? SweepJson(options, *runs, wall) : SweepText(options, *runs);
    // The text form ends its own last line, so only the JSON gets a newline here. The report is
    // passed as an argument, not as the format, so a percent sign in it is printed as it stands.
    std::printf(options.json ? "%s\n" : "%s", report.c_str());
    return 0;
}
