// The rank index against a brute-force board: random saves over a few tables, sources and players,
// a clock that crosses midnights, passes seven days and once goes back, and after every few saves
// every count, some pages and some players' rows of every mode in both directions compared with a
// board sorted from scratch. A second index loaded from the same records at checkpoints must agree
// too, so loading and keeping in step are checked against the same reference.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "services/leaderboard/RankIndex.h"
#include "tests/services/leaderboard/BoardTestSupport.h"

namespace zc::board {
namespace {

using testing::kMidnight;

struct RefRecord {
    BoardKey key;
    IndexedRecord rec;
};

// Every record in a plain map, each board sorted from scratch on every question.
class Reference {
public:
    const IndexedRecord* find(const BoardKey& key) const {
        const auto it = records_.find(tie(key));
        return it == records_.end() ? nullptr : &it->second.rec;
    }
    void put(const BoardKey& key, const IndexedRecord& rec) { records_[tie(key)] = RefRecord{key, rec}; }

    // The whole board in list order, with competition ranks.
    std::vector<std::pair<const RefRecord*, std::int64_t>> board(const BoardScope& scope,
                                                                 std::int64_t nowMs) const {
        const std::int64_t since = windowStartMs(scope.mode, nowMs);
        std::vector<const RefRecord*> in;
        for (const auto& [k, r] : records_) {
            if (r.key.game != scope.game || r.key.table != scope.table) continue;
            if (scope.source && r.key.source != *scope.source) continue;
            if (r.rec.savedAtMs < since) continue;
            in.push_back(&r);
        }
        std::sort(in.begin(), in.end(), [&](const RefRecord* a, const RefRecord* b) {
            if (a->rec.points != b->rec.points)
                return scope.highest ? a->rec.points > b->rec.points : a->rec.points < b->rec.points;
            return std::tie(a->rec.reachedAtMs, a->key.playerId, a->key.source) <
                   std::tie(b->rec.reachedAtMs, b->key.playerId, b->key.source);
        });
        std::vector<std::pair<const RefRecord*, std::int64_t>> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const bool tied = i > 0 && in[i]->rec.points == in[i - 1]->rec.points;
            out.emplace_back(in[i], tied ? out.back().second : static_cast<std::int64_t>(i) + 1);
        }
        return out;
    }

    const std::map<std::tuple<std::string, std::string, std::string, std::string>, RefRecord>& all() const {
        return records_;
    }

private:
    static std::tuple<std::string, std::string, std::string, std::string> tie(const BoardKey& k) {
        return {k.game, k.table, k.source, k.playerId};
    }
    std::map<std::tuple<std::string, std::string, std::string, std::string>, RefRecord> records_;
};

struct ModelShape {
    const char* name;
    std::uint32_t seed;
    int saves;
    int tables;
    int sources;
    int players;
    int pointRange;  // small ranges make many ties
    int checkEvery;
    int hoursPerMille;  // how often the clock moves on by up to three hours
    int daysPerMille;   // and how often by one to three days
    int hotPerMille;    // how many saves go to three busy players; the rest are spread over all
};

class RankIndexModel : public ::testing::TestWithParam<ModelShape> {};

TEST_P(RankIndexModel, AgreesWithABoardSortedFromScratch) {
    const ModelShape shape = GetParam();
    std::mt19937_64 rng(shape.seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };

    // Some texts share prefixes or differ only in bytes above 0x7f, so their order is byte order.
    const std::vector<std::string> tables = {"highscores", "weekly", "high"};
    const std::vector<std::string> sources = {"zento-corvels", "web", "\xC3\xA9t\xC3\xA9", "", "web2"};
    auto playerName = [](int i) {
        return "p" + std::to_string(i % 7) + (i % 3 == 0 ? "\xFF" : "") + std::to_string(i);
    };

    Reference ref;
    RankIndex index;
    std::int64_t now = kMidnight - 3 * kMsPerDay + 5000;
    std::int64_t nextRowId = 1;
    bool wentBack = false;
    BoardKey lastKey;
    std::int64_t lastPoints = 0;

    auto pointsFor = [&]() -> std::int64_t {
        const int r = pick(100);
        if (r == 0) return std::numeric_limits<std::int64_t>::max();
        if (r == 1) return std::numeric_limits<std::int64_t>::min();
        return pick(shape.pointRange) - shape.pointRange / 4;
    };

    // Compares every board of every mode and direction; `other` is an index loaded from the file.
    auto compare = [&](RankIndex& idx, const char* which) {
        for (int t = 0; t < shape.tables; ++t) {
            for (int s = -1; s < shape.sources; ++s) {
                for (Mode mode : {Mode::AllTime, Mode::Today, Mode::Last7Days}) {
                    for (bool highest : {true, false}) {
                        BoardScope scope{"zc", tables[t], mode, highest, std::nullopt};
                        if (s >= 0) scope.source = sources[s];
                        SCOPED_TRACE(::testing::Message()
                                     << which << " table " << t << " source " << s << " mode "
                                     << modeName(mode) << (highest ? " highest" : " lowest") << " now "
                                     << now);
                        const auto board = ref.board(scope, now);
                        const auto n = static_cast<std::int64_t>(board.size());
                        ASSERT_EQ(idx.count(scope, now), n);

                        auto expectPage = [&](std::int64_t offset, std::int64_t limit) {
                            std::vector<RankedRow> want;
                            for (std::int64_t i = offset; i < std::min(n, offset + limit); ++i)
                                want.push_back({board[static_cast<std::size_t>(i)].first->rec.rowId,
                                                board[static_cast<std::size_t>(i)].second});
                            ASSERT_EQ(idx.page(scope, offset, limit, now), want)
                                << "offset " << offset << " limit " << limit;
                        };
                        expectPage(0, 7);
                        expectPage(0, n + 1);
                        if (n > 0) expectPage(pick(static_cast<int>(n)), 1 + pick(40));
                        expectPage(n, 5);

                        for (int k = 0; k < 3; ++k) {
                            const std::string player = playerName(pick(shape.players));
                            std::vector<RankedRow> want;
                            for (const auto& [r, rank] : board)
                                if (r->key.playerId == player) want.push_back({r->rec.rowId, rank});
                            ASSERT_EQ(idx.playerRows(scope, player, now), want) << player;
                        }
                    }
                }
            }
        }
        // A board or source that never had a record is empty, not an error.
        BoardScope none{"zc", "no-such-table", Mode::AllTime, true, std::nullopt};
        EXPECT_EQ(idx.count(none, now), 0);
        none.table = tables[0];
        none.source = "no-such-source";
        EXPECT_TRUE(idx.page(none, 0, 10, now).empty());
        EXPECT_TRUE(idx.playerRows(none, playerName(0), now).empty());
    };

    auto loadedFromReference = [&](RankIndex& fresh) {
        for (const auto& [k, r] : ref.all())
            fresh.preload(r.key.game, r.key.table, r.key.source, r.key.playerId, r.rec);
        fresh.finishLoading(now);
    };

    for (int i = 1; i <= shape.saves; ++i) {
        // Mostly small steps, some hours, now and then whole days; once, two days back.
        const int step = pick(1000);
        bool goingBack = false;
        if (!wentBack && i == shape.saves / 2) {
            now -= 2 * kMsPerDay + pick(3600 * 1000);
            wentBack = goingBack = true;
        } else if (step < shape.hoursPerMille) {
            now += pick(3 * 3600 * 1000);
        } else if (step < shape.hoursPerMille + shape.daysPerMille) {
            now += kMsPerDay + pick(2 * static_cast<int>(kMsPerDay));
        } else {
            now += pick(3);
        }

        BoardKey key{"zc", tables[static_cast<std::size_t>(pick(shape.tables))],
                     sources[static_cast<std::size_t>(pick(shape.sources))],
                     playerName(pick(1000) < shape.hotPerMille ? pick(3) : pick(shape.players))};
        IndexedRecord rec;
        rec.points = pointsFor();
        // Now and then the player just saved saves the same points from another source in the same
        // millisecond, so only the source can order the two.
        if (i > 1 && pick(4) == 0) {
            key.table = lastKey.table;
            key.playerId = lastKey.playerId;
            rec.points = lastPoints;
        }
        // Records saved again often keep their points, which must keep their place among ties.
        const IndexedRecord* old = ref.find(key);
        if (old != nullptr && pick(3) == 0) rec.points = old->points;
        rec.savedAtMs = now;
        rec.reachedAtMs = old != nullptr && old->points == rec.points ? old->reachedAtMs : now;
        rec.rowId = old != nullptr ? old->rowId : nextRowId++;
        ref.put(key, rec);
        index.put(key, rec, now);
        lastKey = key;
        lastPoints = rec.points;

        if (i % shape.checkEvery == 0 || i == shape.saves || goingBack) {
            ASSERT_NO_FATAL_FAILURE(compare(index, "kept in step"));
            ASSERT_EQ(index.records(), ref.all().size());
        }
        if (i % (shape.checkEvery * 10) == 0 || i == shape.saves) {
            RankIndex loaded;
            loadedFromReference(loaded);
            ASSERT_NO_FATAL_FAILURE(compare(loaded, "loaded"));
        }
    }
    EXPECT_TRUE(wentBack);

    // Questions alone move the windows on: a week later with no save, every window is empty.
    now += 8 * kMsPerDay;
    ASSERT_NO_FATAL_FAILURE(compare(index, "a week later"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RankIndexModel,
                         ::testing::Values(
                             // Few players and points: ties everywhere, records saved again and again.
                             ModelShape{"Crowded", 7, 3000, 2, 3, 25, 6, 20, 350, 45, 0},
                             ModelShape{"CrowdedOtherSeed", 1234567, 3000, 3, 5, 40, 10, 25, 350, 45, 0},
                             // A slow clock and a few busy players: thousands of saves of the same records
                             // within each window, which leave stale entries behind for the window to drop,
                             // while the others' records must still leave the windows in time.
                             ModelShape{"CrowdedSlowClock", 31, 8000, 1, 2, 200, 8, 50, 4, 1, 900},
                             // Enough records in one board that its sets split into many blocks and merge
                             // back as records leave the windows.
                             ModelShape{"ManyRecords", 99, 15000, 1, 2, 5000, 400, 500, 10, 2, 0}),
                         [](const ::testing::TestParamInfo<ModelShape>& shape) {
                             return std::string(shape.param.name);
                         });

}  // namespace
}  // namespace zc::board
