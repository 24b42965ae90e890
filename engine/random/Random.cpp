// The game's random numbers: values, integer and float ranges, seeded and queued for tests.
#include "engine/random/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/object/Fault.h"

namespace engine {

namespace {

// Draws bounded integers and floats from a 64-bit generator, with a queue of preset values that
// takes precedence. The public draws look at the queue first, and a queued value is popped before
// it is checked, so a rejected one is already gone when Fault is thrown. With an empty queue,
// Below is where the generator advances; the float Range reaches it through Value.
constexpr std::uint64_t kValueSteps = std::uint64_t{1} << 24;

[[noreturn]] void RejectQueued(double value, const std::string& draw) {
    std::ostringstream message;
    message.precision(std::numeric_limits<double>::max_digits10);
    message << "Random: queued value " << value << " cannot be returned by " << draw;
    throw Fault(message.str());
}

std::string FloatRangeName(float low, float high) {
    std::ostringstream name;
    name.precision(std::numeric_limits<float>::max_digits10);
    name << "Range(" << low << "f, " << high << "f)";
    return name.str();
}

// The queued value as a float, or none when no float holds it.
std::optional<float> AsFloat(double value) {
    // Written as a negated comparison so that NaN is refused too; casting a double beyond float's
    // range would be undefined.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

double Random::TakeQueued() {
    const double value = queued_.front();
    queued_.pop_front();
    return value;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Draws below `threshold` would make the low residues more likely than the others.
    const std::uint64_t threshold = (std::uint64_t{0} - bound) % bound;
    // The threshold is 2^64 mod bound, because the unsigned subtraction wraps. For bound 10 it is
    // 6: draws 0 to 5 are repeated, and the accepted count divides evenly by 10. One call may
    // therefore advance the generator more than once.
    for (;;) {
        const std::uint64_t bits = generator_();
        if (bits >= threshold) return bits % bound;
    }
}

float Random::Value() {
    if (!queued_.empty()) {
        const double queued = TakeQueued();
        const std::optional<float> value = AsFloat(queued);
        if (!value || !(*value >= 0.0f && *value <= 1.0f)) RejectQueued(queued, "Value() [0, 1]");
        return *value;
    }
    // A float holds every integer up to 2^24 exactly, so neither conversion rounds. The extra step
    // lets 1.0 come out.
    return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

int Random::Range(int min, int max) {
    if (!queued_.empty()) {
        const double queued = TakeQueued();
        // Range(0, 3) takes a queued 0, 1 or 2; 3 and 1.5 raise.
        const bool inside = max <= min ? queued == min : (queued >= min && queued < max);
        if (!inside || queued != std::trunc(queued)) {
            RejectQueued(queued, "Range(" + std::to_string(min) + ", " + std::to_string(max) + ")");
        }
        return static_cast<int>(queued);
    }
    if (max <= min) return min;
    // Widened first, since the distance between two ints can exceed int's maximum.
    const auto span = static_cast<std::uint64_t>(std::int64_t{max} - std::int64_t{min});
    return static_cast<int>(std::int64_t{min} + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float a, float b) {
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    if (!std::isfinite(a) || !std::isfinite(b)) {
        throw Fault("Random: " + FloatRangeName(a, b) + " needs finite bounds");
    }
    if (!queued_.empty()) {
        const double queued = TakeQueued();
        const std::optional<float> value = AsFloat(queued);
        // Compared after rounding to float, so a queued 0.1 satisfies a bound of 0.1f although the
        // two differ as doubles.
        if (!value || !(*value >= low && *value <= high))
            RejectQueued(queued, FloatRangeName(low, high));
        return *value;
    }
    const float t = Value();
    // Returns the bound itself, free of rounding in the sum below.
    if (t == 1.0f) return high;
    // In double so that wide ranges neither overflow nor round past the upper bound.
    const double spread = static_cast<double>(high) - static_cast<double>(low);
    const auto value =
        static_cast<float>(static_cast<double>(low) + spread * static_cast<double>(t));
    return std::clamp(value, low, high);
}

}  // namespace engine
