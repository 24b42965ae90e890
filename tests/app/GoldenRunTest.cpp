// The simulator's reports of a few fixed runs, kept under tests/fixtures/sim/ and played again:
// a change that moves any customer, coin or event shows here, entry by entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/JsonValue.h"
#include "tests/support/JsonDifferences.h"

namespace {

namespace fs = std::filesystem;

// Each line of runs.txt becomes one test case: its arguments are given to the real `island`
// program, and the JSON it prints is compared with the kept report of the same name. ReadRuns
// supplies the cases, SimReport plays one, and Parsed turns both texts into values for
// CompareJson. A last test checks the comparison itself on two small reports, since a comparison
// that missed differences would let every run pass.
const fs::path kRuns = fs::path(ISLAND_FIXTURE_DIR) / "sim";

struct GoldenRun {
    std::string name;       // the report is NAME.json
    std::string arguments;  // for `island sim`
};

// Lets the test framework print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const GoldenRun& run) { return os << run.name; }

// A line is a name, some space, then arguments to its end. Empty lines and those starting with #
// are skipped, and a line with only a name gets empty arguments.
std::vector<GoldenRun> ReadRuns() {
    std::vector<GoldenRun> runs;
    std::ifstream in(kRuns / "runs.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GoldenRun run;
        fields >> run.name;
        std::getline(fields >> std::ws, run.arguments);
        runs.push_back(run);
    }
    return runs;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What `island sim` prints, run from the top of the repository as the runs' paths expect.
std::string SimReport(const std::string& arguments) {
    // Two folders up from the fixtures, so .../tests/fixtures gives the top. A trailing slash in
    // the macro would use up one of the two steps.
    const fs::path top = fs::path(ISLAND_FIXTURE_DIR).parent_path().parent_path();
    // The paths are quoted for the shell but the arguments are not, because the shell has to split
    // them into words.
    const std::string command =
        "cd '" + top.string() + "' && '" ISLAND_BINARY "' sim " + arguments + " --json";
    std::string text;
    // Only standard output is read, so notices on standard error stay out of the JSON. If the pipe
    // cannot be opened the text stays empty, and Parsed then reports it as not JSON.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Records a failure and returns a default value rather than stopping, since a fatal assertion
// needs a function that returns nothing.
engine::JsonValue Parsed(const std::string& text, const std::string& what) {
    std::vector<std::string> problems;
    std::optional<engine::JsonValue> value = engine::JsonValue::Parse(text, problems);
    if (!value)
        ADD_FAILURE() << what << " is not JSON: " << (problems.empty() ? "" : problems.front());
    return value ? *value : engine::JsonValue();
}

class GoldenRunTest : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenRunTest, PlaysAgainAsItsReportSays) {
    const GoldenRun& run = GetParam();
    const fs::path golden = kRuns / (run.name + ".json");
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; tools/update-golden.sh writes it";
    const engine::JsonValue expected = Parsed(ReadFile(golden), golden.string());
    const engine::JsonValue got =
        Parsed(SimReport(run.arguments), "the report of island sim " + run.arguments);
    // "machine" is left out because it holds facts of the computer, such as the wall time, that
    // change between runs.
    const testing_support::JsonDifferences differences =
        testing_support::CompareJson(expected, got, {"machine"});
    EXPECT_TRUE(differences.none())
        << "island sim " << run.arguments << " no longer plays as " << golden.filename()
        << " says:\n"
        << differences.Text()
        << "If the change is meant to move it, run tools/update-golden.sh and say why "
           "in the commit.";
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenRunTest, ::testing::ValuesIn(ReadRuns()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                             // This becomes part of the test's name, so names in runs.txt must be
                             // unique and made of letters, digits and underscores.
                             return info.param.name;
                         });

// The comparison itself: a report that differs must say where, however deep, and no more than
// asked.
TEST(GoldenRunCompareTest, NamesThePathsWhereTheReportsDifferAndLeavesOutTheMachine) {
    const engine::JsonValue expected = Parsed(
        R"({"coins": 10, "machine": {"wall_seconds": 1.5}, "events": [{"t": 1.0, "event": "a"}, {"t": 2.0, "event": "b"}],
            "violations": {"total": 0}})",
        "expected");
    EXPECT_TRUE(testing_support::CompareJson(expected, expected, {"machine"}).none());

    const engine::JsonValue got = Parsed(
        R"({"coins": 11, "machine": {"wall_seconds": 9.0}, "events": [{"t": 1.0, "event": "a"}, {"t": 2.5, "event": "b"},
            {"t": 3.0, "event": "c"}], "violations": {}, "new": true})",
        "got");
    // The machine's times differ too, 1.5 against 9.0, and must not appear among the five
    // differences.
    const testing_support::JsonDifferences all =
        testing_support::CompareJson(expected, got, {"machine"});
    EXPECT_EQ(all.shown,
              (std::vector<std::string>{
                  "coins: expected 10, got 11", "events[1].t: expected 2.0, got 2.5",
                  "events[2]: expected nothing, got {\"t\":3.0,\"event\":\"c\"}",
                  "violations.total: expected 0, got nothing", "new: expected nothing, got true"}));
    // With a limit of 2, all five are still counted but two are shown, so the text ends with 5 - 2
    // = 3 more.
    const testing_support::JsonDifferences few =
        testing_support::CompareJson(expected, got, {"machine"}, 2);
    EXPECT_EQ(few.shown.size(), 2u);
    EXPECT_EQ(few.total, 5u);
    EXPECT_NE(few.Text().find("... and 3 more"), std::string::npos) << few.Text();
}

}  // namespace
