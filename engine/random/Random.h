// The game's random numbers: values, integer and float ranges, seeded and queued for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

// The game's random numbers.
//
// - Value() is uniform in [0, 1], both ends included: an integer drawn from [0, 2^24] divided by
// 2^24.
// - Range(int min, int max) is uniform in [min, max), max excluded; it returns min when max <= min.
// - Range(float a, float b) is uniform between the smaller and the larger bound, both included, in
//   either order.
//
// The sequence for a seed is the same on every platform and compiler: the generator is
// std::mt19937_64 (its output is fixed by the C++ standard) and the range reductions are our own,
// unbiased by rejection, never std::uniform_*_distribution.
//
// Tests queue exact values: the next draw of any kind takes the oldest queued value instead of the
// generator (as a float for Value and the float Range, as an int for the int Range). A queued value
// the draw could never return (outside its range, or not a whole number for the int Range) raises
// engine::Fault, and is used up, so a broken test fails loudly at the draw that went wrong. Queued
// values do not advance the generator; Seed leaves the queue alone. A draw over an empty int range
// still takes a queued value (which must then equal min) but does not advance the generator.
// Non-finite float bounds raise engine::Fault. An unseeded Random starts from a fixed seed.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x15'1A'4D'00'5E'ED'00'01ull;

    explicit Random(std::uint64_t seed = kDefaultSeed) : generator_(seed) {}

    void Seed(std::uint64_t seed) { generator_.seed(seed); }

    float Value();
    int Range(int min, int max);
    float Range(float a, float b);

    void Queue(double value) { queued_.push_back(value); }
    std::size_t QueuedCount() const { return queued_.size(); }
    void ClearQueue() { queued_.clear(); }

private:
    // Uniform in [0, bound), unbiased; bound must be at least 1.
    std::uint64_t Below(std::uint64_t bound);
    double TakeQueued();

    std::mt19937_64 generator_;
    std::deque<double> queued_;
};

}  // namespace engine
