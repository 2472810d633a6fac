// Speed of the trick game's rules: whole games with the computer's choices on both sides.
//   build/bin/bench_trick --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "table/EngineRandomSource.h"
#include "trickgame/TrickReferee.h"

namespace {

void BM_TrickRefereeGame(benchmark::State& state) {
    zc::Random random(7);
    zc::EngineRandomSource source(random);
    long long tricks = 0;
    for (auto _ : state) {
        const zc::trick::TrickRefereeGame game = zc::trick::playTrickRefereeGame(source);
        if (game.violation) {
            state.SkipWithError(game.violation->c_str());
            break;
        }
        tricks += game.tricks;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tricks/s"] = benchmark::Counter(static_cast<double>(tricks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrickRefereeGame);

}  // namespace
