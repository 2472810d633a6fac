// Speed of whole matches between in-process devices: N devices on the hub, on virtual time,
// every device's controller handling every event and its auto-player playing its seat through
// the input path, exactly as zento-sim plays them. One complete match per item.
//   build/bin/bench_match --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include "sim/Simulator.h"

namespace {

// Devices (and bots) of a random match; a different seed for every match, the same sequence of
// seeds on every run.
void BM_HubMatch(benchmark::State& state) {
    zc::sim::SimulatorOptions options;
    options.matches = 1;
    options.devices = static_cast<int>(state.range(0));
    options.threads = 1;
    std::uint64_t seed = 1;
    long long events = 0;
    double gameSeconds = 0;
    long long framesRun = 0;
    long long framesSkipped = 0;
    for (auto _ : state) {
        options.seed = seed++;
        const zc::sim::SimTotals totals = zc::sim::runSimulation(options);
        if (totals.completed != 1 || totals.diverged != 0) {
            state.SkipWithError("a match did not complete with equal tables; run zento-sim with this seed");
            break;
        }
        events += totals.events;
        gameSeconds += totals.gameSeconds;
        framesRun += totals.framesRun;
        framesSkipped += totals.framesSkipped;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    state.counters["game s/match"] =
        benchmark::Counter(gameSeconds / double(std::max<long long>(state.iterations(), 1)));
    // Frames of the run's loop per match: those run, and those left out as idle.
    const double matches = double(std::max<long long>(state.iterations(), 1));
    state.counters["frames run/match"] = benchmark::Counter(double(framesRun) / matches);
    state.counters["frames skipped/match"] = benchmark::Counter(double(framesSkipped) / matches);
}

}  // namespace

BENCHMARK(BM_HubMatch)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
