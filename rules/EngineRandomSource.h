// RandomSource over the engine's generator. Header-only so that zc_rules itself never links the engine:
// whoever includes this (the controller, tests) links zc_engine.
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

private:
    Random& random_;
};

}  // namespace zc
