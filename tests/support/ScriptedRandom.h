// Random numbers for rule tests: a scripted list, or a generator under a fixed seed. Engine-free, so
// the rules' tests link the rules alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/RandomSource.h"
#include "rules/SeededRandomSource.h"

namespace zc::test {

// Answers a fixed list of numbers in order (each clamped into the asked range), then the lower bound;
// records every range asked for.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    int range(int minInclusive, int maxExclusive) override {
        calls.emplace_back(minInclusive, maxExclusive);
        int v = next_ < answers_.size() ? answers_[next_++] : minInclusive;
        if (maxExclusive <= minInclusive) return minInclusive;
        if (v < minInclusive) v = minInclusive;
        if (v >= maxExclusive) v = maxExclusive - 1;
        return v;
    }
    std::vector<std::pair<int, int>> calls;

private:
    std::vector<int> answers_;
    std::size_t next_ = 0;
};

// The seeded generator (the engine's sequence for the same seed), counting its draws.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : random_(seed) {}
    int range(int minInclusive, int maxExclusive) override {
        ++draws;
        return random_.range(minInclusive, maxExclusive);
    }
    int draws = 0;

private:
    SeededRandomSource random_;
};

}  // namespace zc::test
