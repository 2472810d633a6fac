// What only the PostgreSQL backend has: several stores (several zento-boardd processes) on one
// database at once, a server restart under an open store, passwords kept out of every message,
// the nonce registry shared through the database, and the factory that picks a backend.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "services/leaderboard/BoardStoreFactory.h"
#include "services/leaderboard/PgBoardStore.h"
#include "tests/services/leaderboard/BoardTestSupport.h"

namespace zc::board {
namespace {

using testing::kMidnight;

class PgTest : public ::testing::Test {
public:
    static RecordToSave record(const std::string& playerId, std::int64_t points,
                               std::map<std::string, std::string> fields = {}) {
        RecordToSave r;
        r.key = BoardKey{"zc", "highscores", "zento-corvels", playerId};
        r.playerName = "name of " + playerId;
        r.points = points;
        r.fields = std::move(fields);
        return r;
    }

protected:
    void SetUp() override {
        testing::usePostgres(server);
        if (server == nullptr) return;
        database = testing::freshDatabase(*server);
        ASSERT_FALSE(database.empty());
        url = server->url(database);
    }

    std::unique_ptr<PgBoardStore> openStore() {
        auto opened = PgBoardStore::open(url, [this] { return now.load(); });
        EXPECT_TRUE(opened.ok()) << opened.message;
        return std::move(opened.value);
    }
    std::unique_ptr<PgNonceRegistry> openRegistry() {
        auto opened = PgNonceRegistry::open(url);
        EXPECT_TRUE(opened.ok()) << opened.message;
        return std::move(opened.value);
    }
    std::string sql(const std::string& statement) {
        const auto answer = server->execute(database, statement);
        EXPECT_EQ(answer.error, "") << statement;
        return answer.firstValue;
    }

    static ListQuery everything() {
        ListQuery q;
        q.game = "zc";
        q.table = "highscores";
        q.perPage = kMaxPerPage;
        return q;
    }

    zc::testing::PrivatePostgres* server = nullptr;
    std::string database;
    std::string url;
    std::atomic<std::int64_t> now = kMidnight + 3600 * 1000;
};

TEST_F(PgTest, StoresOpeningAndSavingAtOnceOnOneDatabaseGiveExactEqualRanks) {
    // Four processes starting together all create the schema without tripping over each other.
    constexpr int kStores = 4;
    std::vector<std::unique_ptr<PgBoardStore>> stores(kStores);
    {
        std::vector<std::thread> starting;
        for (int s = 0; s < kStores; ++s) starting.emplace_back([&, s] { stores[s] = openStore(); });
        for (auto& t : starting) t.join();
    }
    for (const auto& s : stores) ASSERT_NE(s, nullptr);

    // Each store saves its own players from two threads, with many equal scores across stores, and
    // every thread saves the same shared players too (one key written by all of them at once).
    std::map<std::string, std::int64_t> expectedPoints;
    std::vector<std::vector<RecordToSave>> work(kStores * 2);
    for (int s = 0; s < kStores; ++s)
        for (int t = 0; t < 2; ++t) {
            auto& mine = work[s * 2 + t];
            for (int i = 0; i < 20; ++i) {
                const std::string id =
                    "p" + std::to_string(s) + "-" + std::to_string(t) + "-" + std::to_string(i);
                mine.push_back(record(id, (i * 7 + s) % 10 * 100, {{"coins", std::to_string(i)}}));
                expectedPoints[id] = mine.back().points;
            }
            for (int i = 0; i < 8; ++i) {
                mine.push_back(record("shared-" + std::to_string(i), i * 150));
                expectedPoints["shared-" + std::to_string(i)] = i * 150;
            }
        }
    std::atomic<int> failures = 0;
    {
        std::vector<std::thread> saving;
        for (std::size_t w = 0; w < work.size(); ++w)
            saving.emplace_back([&, w] {
                for (const auto& r : work[w])
                    if (!stores[w / 2]->save(r).ok()) ++failures;
            });
        for (auto& t : saving) t.join();
    }
    EXPECT_EQ(failures.load(), 0);

    // Every save carries the same time, so equal points are ordered by player id.
    std::vector<std::pair<std::int64_t, std::string>> order;
    for (const auto& [id, points] : expectedPoints) order.emplace_back(points, id);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> expectedIds;
    std::vector<std::int64_t> expectedRanks;
    for (std::size_t i = 0; i < order.size(); ++i) {
        expectedIds.push_back(order[i].second);
        expectedRanks.push_back(i > 0 && order[i].first == order[i - 1].first
                                    ? expectedRanks.back()
                                    : static_cast<std::int64_t>(i) + 1);
    }

    for (int s = 0; s < kStores; ++s) {
        SCOPED_TRACE("store " + std::to_string(s));
        const auto listed = stores[s]->list(everything());
        ASSERT_TRUE(listed.ok()) << listed.message;
        EXPECT_EQ(listed.value.total, static_cast<std::int64_t>(expectedIds.size()));
        std::vector<std::string> ids;
        std::vector<std::int64_t> ranks;
        for (const auto& r : listed.value.records) {
            ids.push_back(r.key.playerId);
            ranks.push_back(r.rank);
        }
        EXPECT_EQ(ids, expectedIds);
        EXPECT_EQ(ranks, expectedRanks);
        for (std::size_t i = 0; i < expectedIds.size(); i += 7) {
            const auto rank = stores[s]->playerRank(
                RankQuery{"zc", "highscores", expectedIds[i], Mode::AllTime, true, std::nullopt});
            ASSERT_TRUE(rank.ok()) << rank.message;
            EXPECT_EQ(rank.value.ahead + 1, expectedRanks[i]) << expectedIds[i];
        }
    }
}

TEST_F(PgTest, AServerRestartKeepsEveryRecordAndOpenStoresReconnect) {
    auto store = openStore();
    auto registry = openRegistry();
    ASSERT_TRUE(store && registry);
    ASSERT_TRUE(store->save(record("a", 30, {{"avatar", "-1"}, {"levels", "3"}})).ok());
    now += 1;
    ASSERT_TRUE(store->save(record("b", 30)).ok());
    now += 1;
    ASSERT_TRUE(store->save(record("c", 10)).ok());
    ASSERT_TRUE(registry->claim("zc", "before", now, 60000));
    const auto before = store->list(everything());
    ASSERT_TRUE(before.ok());

    std::string why;
    ASSERT_TRUE(server->restart(&why)) << why;

    // The same objects go on: their connections dropped and are made again within the call.
    const auto after = store->list(everything());
    ASSERT_TRUE(after.ok()) << after.message;
    ASSERT_EQ(after.value.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after.value.records[i].key.playerId, before.value.records[i].key.playerId);
        EXPECT_EQ(after.value.records[i].rank, before.value.records[i].rank);
        EXPECT_EQ(after.value.records[i].reachedAtMs, before.value.records[i].reachedAtMs);
        EXPECT_EQ(after.value.records[i].fields, before.value.records[i].fields);
    }
    EXPECT_FALSE(registry->claim("zc", "before", now + 1, 60000));
    ASSERT_TRUE(server->restart(&why)) << why;
    EXPECT_TRUE(store->save(record("c", 40)).ok());
    ASSERT_TRUE(server->restart(&why)) << why;
    EXPECT_TRUE(registry->claim("zc", "after", now, 60000));

    // Closed and opened again, a store finds everything, the last save included.
    store.reset();
    store = openStore();
    ASSERT_TRUE(store);
    const auto reopened = store->list(everything());
    ASSERT_TRUE(reopened.ok()) << reopened.message;
    ASSERT_EQ(reopened.value.records.size(), 3u);
    EXPECT_EQ(reopened.value.records[0].key.playerId, "c");
    EXPECT_EQ(reopened.value.records[1].fields,
              (std::map<std::string, std::string>{{"avatar", "-1"}, {"levels", "3"}}));
}

TEST_F(PgTest, FailuresAreReportedWithoutThePassword) {
    const std::string port = std::to_string(server->port());
    const std::vector<std::string> urls = {
        "postgresql://zc:Pa55-w0rd@127.0.0.1:1/x",                        // nothing listens
        "postgresql://zc:Pa55-w0rd@127.0.0.1:notaport/x",                 // no port number
        "postgresql://zc:Pa55-w0rd@[::1/x",                               // broken host
        "postgresql://zc:Pa55%2Dw0rd@127.0.0.1:" + port + "/no_such_db",  // percent-encoded
        "postgres://zc@127.0.0.1:" + port + "/no_such_db?password=Pa55-w0rd",
        "postgresql://zc:Pa55-w0rd@127.0.0.1:" + port + "/x?sslmode=bogus",
        "postgresql://zc:Pa55-w0rd@127.0.0.1:" + port + "/x?nosuchoption=1",
        "postgresql://zc:Pa55/w0rd@127.0.0.1:" + port + "/x",  // a slash libpq reads as the path
        "mysql://zc:Pa55-w0rd@127.0.0.1/x",
        "host=127.0.0.1 password=Pa55-w0rd dbname=x",
    };
    for (const auto& bad : urls) {
        SCOPED_TRACE(bad);
        const auto store = PgBoardStore::open(bad, [] { return kMidnight; });
        EXPECT_EQ(store.status, StoreStatus::StorageFailure);
        EXPECT_EQ(store.value, nullptr);
        EXPECT_FALSE(store.message.empty());
        EXPECT_EQ(store.message.find("Pa55"), std::string::npos) << store.message;
        const auto registry = PgNonceRegistry::open(bad);
        EXPECT_FALSE(registry.ok());
        EXPECT_EQ(registry.message.find("Pa55"), std::string::npos) << registry.message;
        const auto any = openBoardStore(bad, [] { return kMidnight; });
        EXPECT_FALSE(any.ok());
        EXPECT_FALSE(any.error.empty());
        EXPECT_EQ(any.error.find("Pa55"), std::string::npos) << any.error;
    }

    struct Redacted {
        std::string url, shown;
    };
    for (const auto& r : std::vector<Redacted>{
             {"postgresql://zc:Pa55@db.example:5432/board", "postgresql://zc:***@db.example:5432/board"},
             {"postgres://db.example:5432/board", "postgres://db.example:5432/board"},
             {"postgres://zc@h/b?password=Pa55&sslmode=require",
              "postgres://zc@h/b?password=***&sslmode=require"},
             {"postgresql://zc:p%40ss@h/b", "postgresql://zc:***@h/b"},
         })
        EXPECT_EQ(redactPostgresUrl(r.url), r.shown);
}

TEST_F(PgTest, ADatabaseWithANewerSchemaOrWithoutItsTablesIsAFailureNotACrash) {
    auto store = openStore();
    auto registry = openRegistry();
    ASSERT_TRUE(store && registry);
    sql("DROP TABLE board_record_fields, board_records, board_nonces");
    const auto saved = store->save(record("a", 1));
    EXPECT_EQ(saved.status, StoreStatus::StorageFailure);
    EXPECT_NE(saved.message.find("board_records"), std::string::npos) << saved.message;
    EXPECT_EQ(store->list(everything()).status, StoreStatus::StorageFailure);
    EXPECT_EQ(store->playerRank(RankQuery{"zc", "highscores", "a", Mode::AllTime, true, std::nullopt}).status,
              StoreStatus::StorageFailure);
    // A registry that cannot answer refuses: a replay must never slip through a broken database.
    EXPECT_FALSE(registry->claim("zc", "n", kMidnight, 60000));

    sql("UPDATE board_schema SET version = 2");
    const auto newer = PgBoardStore::open(url, [] { return kMidnight; });
    EXPECT_EQ(newer.status, StoreStatus::StorageFailure);
    EXPECT_NE(newer.message.find("newer"), std::string::npos) << newer.message;
}

TEST_F(PgTest, NoncesAreRefusedWithinTheWindowAndAcceptedAfterIt) {
    auto registry = openRegistry();
    ASSERT_TRUE(registry);
    constexpr std::int64_t kWindow = 300000;
    const std::int64_t t0 = kMidnight;
    const std::string nasty = std::string("'; DROP TABLE board_nonces; --") + '\0' + "x";
    struct Claim {
        const char* what;
        std::string game, nonce;
        std::int64_t at;
        bool accepted;
    };
    const std::vector<Claim> claims = {
        {"first claim", "game-a", "n1", t0, true},
        {"replay", "game-a", "n1", t0 + 1, false},
        {"replay exactly a window later", "game-a", "n1", t0 + kWindow, false},
        {"same nonce, other game", "game-b", "n1", t0 + 1, true},
        {"other nonce", "game-a", "n2", t0 + 1, true},
        {"replay after the window", "game-a", "n1", t0 + kWindow + 1, true},
        {"which starts a new window", "game-a", "n1", t0 + kWindow + 2, false},
        {"quotes and a NUL", "game-a", nasty, t0 + 2, true},
        {"quotes and a NUL again", "game-a", nasty, t0 + 3, false},
        {"a prefix of it is another nonce", "game-a", nasty.substr(0, nasty.size() - 1), t0 + 3, true},
    };
    for (const auto& c : claims)
        EXPECT_EQ(registry->claim(c.game, c.nonce, c.at, kWindow), c.accepted) << c.what;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM board_nonces"), "5");
}

TEST_F(PgTest, TwoRegistriesOnOneDatabaseSeeEachOthersNoncesAndOnlyOneClaimWins) {
    auto a = openRegistry();
    auto b = openRegistry();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->claim("zc", "one", kMidnight, 60000));
    EXPECT_FALSE(b->claim("zc", "one", kMidnight + 5, 60000));
    EXPECT_TRUE(b->claim("zc", "two", kMidnight + 5, 60000));
    EXPECT_FALSE(a->claim("zc", "two", kMidnight + 6, 60000));

    // The same nonces claimed at once through both registries, two threads each: one winner per nonce.
    constexpr int kNonces = 100;
    std::vector<std::atomic<int>> wins(kNonces);
    std::vector<std::thread> racing;
    for (auto* registry : {a.get(), a.get(), b.get(), b.get()})
        racing.emplace_back([&, registry] {
            for (int i = 0; i < kNonces; ++i)
                if (registry->claim("zc", "race-" + std::to_string(i), kMidnight + 10, 60000)) ++wins[i];
        });
    for (auto& t : racing) t.join();
    for (int i = 0; i < kNonces; ++i) EXPECT_EQ(wins[i].load(), 1) << "race-" << i;
}

TEST_F(PgTest, OldNoncesArePurgedAboutOnceAWindow) {
    auto registry = openRegistry();
    ASSERT_TRUE(registry);
    constexpr std::int64_t kWindow = 60000;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(registry->claim("zc", "early-" + std::to_string(i), kMidnight, kWindow));
    ASSERT_TRUE(registry->claim("zc", "middle", kMidnight + kWindow / 2, kWindow));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM board_nonces"), "6");  // no purge within a window of the last
    ASSERT_TRUE(registry->claim("zc", "late", kMidnight + 2 * kWindow, kWindow));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM board_nonces"), "1");
}

TEST(BoardStoreFactory, OpensSqliteWithoutARegistryAndRefusesUnknownSettings) {
    testing::TempDir dir;
    auto opened = openBoardStore("sqlite:" + (dir.path() / "b.sqlite").string(), [] { return kMidnight; });
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.nonces, nullptr);  // one process: the caller keeps nonces in memory
    EXPECT_TRUE(opened.store->save(PgTest::record("a", 1)).ok());

    for (const std::string& bad :
         std::vector<std::string>{"", "sqlite:", "board.sqlite", "postgresql:/x", "redis://h/0",
                                  "SQLITE:/tmp/x", "sqlite:" + (dir.path() / "no" / "dir.sqlite").string()}) {
        SCOPED_TRACE(bad);
        const auto refused = openBoardStore(bad, [] { return kMidnight; });
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.nonces, nullptr);
        EXPECT_FALSE(refused.error.empty());
    }
    const auto unknown = openBoardStore("redis://h/0", [] { return kMidnight; });
    for (const char* form : {"sqlite:PATH", "postgresql://", "postgres://"})
        EXPECT_NE(unknown.error.find(form), std::string::npos) << unknown.error;
}

TEST_F(PgTest, TheFactoryOpensPostgresWithItsSharedRegistryUnderEitherScheme) {
    const std::string rest = "zc@127.0.0.1:" + std::to_string(server->port()) + "/" + database;
    std::vector<OpenedBoardStore> opened;
    for (const std::string scheme : {"postgresql://", "postgres://"}) {
        SCOPED_TRACE(scheme);
        opened.push_back(openBoardStore(scheme + rest, [] { return kMidnight; }));
        ASSERT_TRUE(opened.back().ok()) << opened.back().error;
        ASSERT_NE(opened.back().nonces, nullptr);
        EXPECT_TRUE(opened.back().store->save(record(scheme, 1)).ok());
    }
    EXPECT_EQ(opened[1].store->list(everything()).value.total, 2);
    EXPECT_TRUE(opened[0].nonces->claim("zc", "n", kMidnight, 1000));
    EXPECT_FALSE(opened[1].nonces->claim("zc", "n", kMidnight, 1000));
}

}  // namespace
}  // namespace zc::board
