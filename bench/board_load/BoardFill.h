// Fills a leaderboard store with many records at once, for the load benchmark: one statement in
// one transaction straight into the store's tables, since a million saves through the service
// would take longer than the measurement. The store is opened once first (so its schema exists)
// and must be opened again afterwards, so whatever it builds when it opens sees every row.
//
// Record i is player "p-i" ("Player i") on kBenchTable from kBenchSource, with points spread
// over a million values, so ranks and pages fall everywhere on the board.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zc::bench {

inline constexpr const char* kBenchGame = "zento-corvels";
inline constexpr const char* kBenchTable = "highscores";
inline constexpr const char* kBenchSource = "zento-corvels";

std::string benchPlayerId(std::int64_t index);

// Each answers false, with the reason in *error, when the rows could not be written.
bool fillSqliteBoard(const std::filesystem::path& file, std::int64_t records, std::int64_t nowMs,
                     std::string* error);
bool fillPostgresBoard(const std::string& url, std::int64_t records, std::int64_t nowMs, std::string* error);

}  // namespace zc::bench
