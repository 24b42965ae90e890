// Where two JSON documents differ, entry by entry, for tests that compare a whole report.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/JsonValue.h"

namespace testing_support {

// Every place where `got` differs from `expected`, in the order of `expected` (then what only
// `got` has), each as "path: expected X, got Y" with the path as in "events[3].coins" and the
// values as compact JSON, cut short when long. Members named in `leftOut` are skipped at any depth.
// Only the first `shown` are spelled out; `total` counts them all.
struct JsonDifferences {
    std::vector<std::string> shown;
    std::size_t total = 0;

    bool none() const { return total == 0; }
    // The shown lines, one a line, and how many more there are.
    std::string Text() const;
};

JsonDifferences CompareJson(const engine::JsonValue& expected, const engine::JsonValue& got,
                            const std::set<std::string>& leftOut, std::size_t shown = 8);

}  // namespace testing_support
