// RandomSource over one of the engine's generators. It lives here, in the game code that links both
// the engine and the rules, because rules/ includes nothing of the engine; the two controllers and
// the benchmarks take it from here.
#pragma once

#include "engine/Random.h"
#include "rules/RandomSource.h"

namespace zc {

class EngineRandomSource final : public RandomSource {
public:
    explicit EngineRandomSource(Random& random) : random_(random) {}
    int range(int minInclusive, int maxExclusive) override {
        return random_.range(minInclusive, maxExclusive);
    }
    void fill(int minInclusive, int maxExclusive, std::span<int> out) override {
        for (int& v : out) v = random_.range(minInclusive, maxExclusive);
    }

private:
    Random& random_;
};

}  // namespace zc
