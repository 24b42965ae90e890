// Tests of option checks: bad values refused naming the option and range, good ones converted.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "app/OptionChecks.h"

namespace {

// Feeds whole command lines to a small CLI11 app that uses the option checks, and looks at what a
// player would get. Parse declares the options, runs one line and returns either the first line of
// the error or the converted values. The tests then compare refusals with the expected wording and
// accepted lines with exact numbers.
struct Parsed {
    std::string error;  // what the player reads, empty when the line was accepted
    // The -1 here and in fps lies outside the accepted ranges, so a value that never arrived
    // cannot pass for a parsed one.
    double seconds = -1;
    int fps = -1;
    std::uint64_t seed = 0;
    std::string saveDir;
};

Parsed Parse(const std::string& line) {
    Parsed parsed;
    CLI::App app;
    CLI::App* play = app.add_subcommand("play");
    play->add_option("--seconds", parsed.seconds)->check(DecimalIn("seconds", 0, 86400));
    // The last argument shuts out the lower bound: 0 is refused as not "above 0", while 0.001 is
    // accepted. It shares its target with --seconds and does no conversion, so a line should use
    // only one of them.
    play->add_option("--minutes", parsed.seconds)->check(DecimalIn("minutes", 0, 1440, true));
    play->add_option("--fps", parsed.fps)->check(WholeIn("frames per second", 1, 240));
    play->add_option("--seed", parsed.seed)
        ->check(WholeIn("", 0, std::numeric_limits<std::uint64_t>::max()));
    play->add_option("--save-dir", parsed.saveDir);
    play->add_option("--size", parsed.saveDir)->check(CLI::IsMember({"540x960"}));
    // Called once all the options are declared and before the line is parsed.
    CheckOptionValues(app);
    try {
        app.parse(line, false);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // CLI11's exit prints the message to the given streams and returns a code instead of
        // ending the process.
        app.exit(e, out, err);
        // Keeps the first line; without a newline, find returns npos and substr keeps everything.
        parsed.error = err.str().substr(0, err.str().find('\n'));
    }
    return parsed;
}

TEST(OptionChecksTest, BadValuesAreRefusedInWordsThatNameTheOptionAndTheRange) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"play --seconds nan", "--seconds: expected a number of seconds from 0 to 86400, got nan"},
        {"play --seconds inf", "--seconds: expected a number of seconds from 0 to 86400, got inf"},
        {"play --seconds -0.5",
         "--seconds: expected a number of seconds from 0 to 86400, got -0.5"},
        {"play --seconds 1e400",
         "--seconds: expected a number of seconds from 0 to 86400, got 1e400"},
        {"play --seconds 123456789012345678901234567890",
         "--seconds: expected a number of seconds from 0 to 86400, got 12345678901234567890..."},
        {"play --seconds abc",
         "--seconds: abc is not a number; expected a number of seconds from 0 to 86400"},
        {"play --seconds 5s", "--seconds: 5s is not a number"},
        {"play --minutes 0", "--minutes: expected a number of minutes above 0, up to 1440, got 0"},
        {"play --fps 0",
         "--fps: expected a whole number of frames per second from 1 to 240, got 0"},
        {"play --fps 2.5",
         "--fps: 2.5 is not a whole number; expected a whole number of frames per second from 1 to "
         "240"},
        {"play --fps 99999999999999999999",
         "--fps: expected a whole number of frames per second from 1 to 240, got"},
        {"play --fps x", "--fps: x is not a number"},
        {"play --seed -1",
         "--seed: expected a whole number from 0 to 18446744073709551615, got -1"},
        {"play --seconds", "--seconds: a value is missing"},
        {"play --seconds --save-dir x",
         "--seconds: a value is missing (--save-dir is an option, not a value)"},
        {"play --save-dir --seconds 5",
         "--save-dir: a value is missing (--seconds is an option, not a value)"},
        {"play --save-dir", "--save-dir: a value is missing"},
        {"play --size --seconds 5",
         "--size: a value is missing (--seconds is an option, not a value)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = Parse(c.line);
        // A prefix test, so a case may stop early, as the 20-digit --fps one does after "got".
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
        // Keeps messages short whatever was typed: the 30-digit value is cut to 20 digits and
        // "...".
        EXPECT_LT(parsed.error.size(), 160u) << parsed.error;
    }
}

TEST(OptionChecksTest, ValuesInRangeArriveConverted) {
    // Both upper limits are inclusive. The seed is the largest 64-bit value, which a double cannot
    // hold exactly, so a detour through one would show. A lone "-" counts as a value, not an
    // option.
    const Parsed parsed =
        Parse("play --seconds 86400 --fps 240 --seed 18446744073709551615 --save-dir -");
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.seconds, 86400);
    EXPECT_EQ(parsed.fps, 240);
    EXPECT_EQ(parsed.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(parsed.saveDir, "-");
    EXPECT_EQ(Parse("play --seconds 0").seconds, 0);
    EXPECT_EQ(Parse("play --minutes 0.001").error, "");
}

}  // namespace
