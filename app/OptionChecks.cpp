// The checks every `island` option value goes through, with one message for each mistake.
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string_view>
#include <system_error>

namespace {

// A value quoted back in a message: what was typed, cut short when it is long (a 309-digit number
// says nothing more than its first digits do).
std::string AsTyped(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    // The cut keeps the first 20 characters and adds three dots, so a shortened value is 23 long;
    // exactly 24 still passes whole.
    if (text.size() <= kLongest) return std::string(text);
    return std::string(text.substr(0, kLongest - 4)) + "...";
}

// %.10g drops trailing zeros, so 86400.0 reads "86400" and 0.5 reads "0.5"; past ten significant
// digits the text is rounded.
std::string Bound(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The leading space belongs to the result, so the sentence also reads right with no unit: "a
// number of seconds from" or "a number from".
std::string Of(const std::string& unit) { return unit.empty() ? std::string() : " of " + unit; }

// An empty result lets the value through to the option's own checks. Only a double dash is
// refused, so -5 still reaches the number checks.
std::string MissingValue(const std::string& text) {
    if (text.rfind("--", 0) != 0) return {};
    return "a value is missing (" + AsTyped(text) + " is an option, not a value)";
}

// True means parsing stopped at the end of the text, not that `value` is usable: a number too
// large for T also returns true, with result_out_of_range in `error` and `value` untouched. Empty
// text returns true with invalid_argument, so callers must test `error` as well.
template <typename T>
bool ParsesWhole(std::string_view text, T& value, std::errc& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    error = ec;
    return end == text.data() + text.size();
}

}  // namespace

CLI::Validator DecimalIn(const std::string& unit, double least, double most, bool aboveLeast) {
    const std::string range =
        (aboveLeast ? "above " + Bound(least) + ", up to " : "from " + Bound(least) + " to ") +
        Bound(most);
    const std::string expected = "expected a number" + Of(unit) + " " + range;
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            std::errc error{};
            if (!ParsesWhole(text, value, error))
                return AsTyped(text) + " is not a number; " + expected;
            // from_chars reads "nan" and "inf" as numbers, hence isfinite. 1e999 parses whole but
            // sets `error`, so it gets the range message.
            const bool inRange = error == std::errc() && std::isfinite(value) &&
                                 (aboveLeast ? value > least : value >= least) && value <= most;
            return inRange ? std::string() : expected + ", got " + AsTyped(text);
        },
        range);
}

// Negative text is parsed as signed and the rest as unsigned, because no single integer type holds
// both a negative `least` and a `most` up to 2^64-1.
CLI::Validator WholeIn(const std::string& unit, std::int64_t least, std::uint64_t most) {
    const std::string range = "from " + std::to_string(least) + " to " + std::to_string(most);
    const std::string expected = "expected a whole number" + Of(unit) + " " + range;
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::errc error{};
            bool inRange = false;
            if (!text.empty() && text.front() == '-') {
                std::int64_t value = 0;
                if (ParsesWhole(text, value, error))
                    inRange = error == std::errc() && value >= least;
            } else {
                std::uint64_t value = 0;
                // `least` is cast only when positive: -1 would become 18446744073709551615 and
                // refuse every value.
                if (ParsesWhole(text, value, error))
                    inRange = error == std::errc() && value <= most &&
                              (least <= 0 || value >= static_cast<std::uint64_t>(least));
            }
            if (inRange) return {};
            // Picks the message: 99999999999999999999 overflows and is told the range, 1.5 is "not
            // a whole number", abc is "not a number".
            const bool digits = error == std::errc::result_out_of_range ||
                                text.find_first_not_of("-0123456789") == std::string::npos;
            if (digits && !text.empty() && text != "-") return expected + ", got " + AsTyped(text);
            double number = 0;
            std::errc ignored{};
            if (ParsesWhole(text, number, ignored))
                return AsTyped(text) + " is not a whole number; " + expected;
            return AsTyped(text) + " is not a number; " + expected;
        },
        range);
}

namespace {

// Flags have type size 0 and are skipped. The empty filter makes get_subcommands list every
// declared subcommand, not just the parsed ones.
void RefuseOptionsAsValues(CLI::App& app, const CLI::Validator& given) {
    for (CLI::Option* option : app.get_options())
        if (option->get_type_size() > 0)
            option->transform(given);  // first, before the option's own checks
    for (CLI::App* command : app.get_subcommands({})) RefuseOptionsAsValues(*command, given);
}

}  // namespace

void CheckOptionValues(CLI::App& app) {
    RefuseOptionsAsValues(app,
                          CLI::Validator([](std::string& text) { return MissingValue(text); }, ""));
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        // Turns "--seconds: 1 required FLOAT missing" into "--seconds: a value is missing"; other
        // messages pass unchanged.
        static const std::regex kMissing(R"((\S+): \d+ required .* missing)");
        std::string message = error.what();
        std::smatch m;
        if (std::regex_match(message, m, kMissing)) message = m[1].str() + ": a value is missing";
        return message + "\nRun with --help for more information.\n";
    });
}
