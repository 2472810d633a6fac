// Speed of the rules: whole bot-only games played by the referee, one complete game per item.
//   build/bin/bench_rules --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Random.h"
#include "rules/Referee.h"
#include "table/EngineRandomSource.h"

// Every heap allocation of the process is counted, so that each benchmark can report its own per game:
// the rules' hot path is meant to reach the heap only a few times per game.
namespace {
std::atomic<std::int64_t> gAllocations{0};
}  // namespace

// The pair below is malloc and free by design; GCC cannot tell a replaced operator from the library's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // A load and a store rather than a locked add: the benchmarks allocate on one thread, and a locked
    // add would cost the decoding benchmark a visible share of its time.
    gAllocations.store(gAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

void runGames(benchmark::State& state, bool checkInvariants) {
    zc::Random generator(42);
    zc::EngineRandomSource random(generator);
    zc::RefereeOptions options;
    options.seats = static_cast<int>(state.range(0));
    options.checkInvariants = checkInvariants;
    std::int64_t steps = 0;
    const std::int64_t allocationsBefore = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        zc::RefereeGame game = zc::playRefereeGame(zc::CardTable::standard(), random, options);
        steps += game.steps;
        benchmark::DoNotOptimize(game.winner);
    }
    const std::int64_t allocations = gAllocations.load(std::memory_order_relaxed) - allocationsBefore;
    const auto games = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
    state.counters["events/game"] = benchmark::Counter(static_cast<double>(steps) / games);
    state.counters["allocs/game"] = benchmark::Counter(static_cast<double>(allocations) / games);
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
