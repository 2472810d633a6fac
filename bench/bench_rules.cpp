// Speed of the rules: whole bot-only games played by the referee, one complete game per item.
//   build/bin/bench_rules --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "rules/Referee.h"
#include "table/EngineRandomSource.h"

namespace {

void runGames(benchmark::State& state, bool checkInvariants) {
    zc::Random generator(42);
    zc::EngineRandomSource random(generator);
    zc::RefereeOptions options;
    options.seats = static_cast<int>(state.range(0));
    options.checkInvariants = checkInvariants;
    std::int64_t steps = 0;
    for (auto _ : state) {
        zc::RefereeGame game = zc::playRefereeGame(zc::CardTable::standard(), random, options);
        steps += game.steps;
        benchmark::DoNotOptimize(game.winner);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["events/game"] = benchmark::Counter(
        static_cast<double>(steps) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)));
}

// Complete games per second, as the master plays them.
void BM_RefereeGame(benchmark::State& state) {
    runGames(state, false);
}
// The same with every invariant checked after every event, as the soak test runs.
void BM_RefereeGameChecked(benchmark::State& state) {
    runGames(state, true);
}

}  // namespace

BENCHMARK(BM_RefereeGame)->Arg(2)->Arg(4);
BENCHMARK(BM_RefereeGameChecked)->Arg(2)->Arg(4);
