// The checks every `island` option value goes through, with one message for each mistake.
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

// The checks every `island` option value goes through, so that each command says the same thing
// the same way: the range of a number is written once, shown in --help and in the error, and a
// bad value is named as the player typed it ("--seconds: expected a number of seconds from 0 to
// 86400, got nan"; "--seconds: abc is not a number; ..."), shortened when it is long.
//
// CLI11 takes the next argument as an option's value even when it is another option, so
// `--save-dir --seconds 5` would save into a folder named "--seconds": CheckOptionValues makes
// every option refuse a value that starts with "--" as a missing value, before its own checks.

// A decimal number from `least` to `most` (above `least` when `aboveLeast`); `unit` names what it
// counts ("seconds"), or is empty for a bare number. Refuses NaN, infinities and what is not a
// number.
CLI::Validator DecimalIn(const std::string& unit, double least, double most,
                         bool aboveLeast = false);

// A whole number from `least` to `most`, written in decimal digits with an optional minus sign.
CLI::Validator WholeIn(const std::string& unit, std::int64_t least, std::uint64_t most);

// Adds the missing-value check to every option of `app` and its subcommands that takes a value,
// and words CLI11's own "1 required TYPE missing" as "a value is missing". Call it once every
// option is declared.
void CheckOptionValues(CLI::App& app);
