// How many preference writes per second the file store sustains. Every write rewrites and
// renames the whole file; with SyncToDisk it also waits for the disk twice.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "services/prefs/FilePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

void runSetIntWrites(benchmark::State& state, zc::Durability durability) {
    std::string pattern = (fs::temp_directory_path() / "zc-bench-prefs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const fs::path dir = pattern;
    {
        zc::Log log;
        log.setMaxLevel(zc::LogLevel::Warn);
        auto store = zc::FilePreferenceStore::open(dir / "prefs.json", log, durability);
        // A file the size a real player's store reaches, so each write costs what it will in the game.
        for (const char* key : {"xp", "level", "avatar", "audio", "vibrate", "no_ad", "last_day"})
            store->setInt(key, 1);
        store->setString("name", "Guest4821");

        std::int32_t coins = 0;
        for (auto _ : state) store->setInt("coins", ++coins);  // a new value each time: never skipped
        state.counters["writes_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        if (!log.lines().empty()) state.SkipWithError(log.lines().back().text.c_str());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_PrefsSetIntDurable(benchmark::State& state) {
    runSetIntWrites(state, zc::Durability::SyncToDisk);
}
BENCHMARK(BM_PrefsSetIntDurable)->UseRealTime();

void BM_PrefsSetIntNoSync(benchmark::State& state) {
    runSetIntWrites(state, zc::Durability::NoSync);
}
BENCHMARK(BM_PrefsSetIntNoSync)->UseRealTime();

}  // namespace
