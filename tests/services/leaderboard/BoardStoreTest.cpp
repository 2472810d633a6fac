// The record store on both backends, a real SQLite file and a real private PostgreSQL database,
// which must give the same answers: ranks, modes against the clock, filters and pages,
// replacement, verbatim texts and reopening. Then what only SQLite has: WAL mode and files that
// are no database.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/leaderboard/PgBoardStore.h"
#include "services/leaderboard/SqliteBoardStore.h"
#include "tests/services/leaderboard/BoardTestSupport.h"

namespace zc::board {
namespace {

using testing::kMidnight;
using testing::TempDir;

// Each backend runs every TEST_P below through the same assertions, so one expected value serves
// both stores.
enum class Backend { Sqlite, Postgres };

// googletest puts this text into the test name, which takes only letters, digits and underscores
// and must differ for each parameter.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class BoardStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // Leaves store null when no Postgres server was provided, and returns before
    // moveToFreshPlace() would dereference the null server.
    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            testing::usePostgres(server);
            if (server == nullptr) return;
        }
        moveToFreshPlace();
        reopen();
    }

    // A new empty file or database; the next reopen() opens it.
    void moveToFreshPlace() {
        if (GetParam() == Backend::Sqlite) {
            // The directory object stays in dirs until the fixture ends, because place is only a
            // string pointing into it.
            dirs.push_back(std::make_unique<TempDir>());
            place = (dirs.back()->path() / "board.sqlite").string();
        } else {
            const std::string database = testing::freshDatabase(*server);
            ASSERT_FALSE(database.empty());
            place = server->url(database);
        }
    }

    // The old store is closed before the new one opens: a SQLite file that is still held by a
    // store refuses a second one, even from the same test.
    void reopen() {
        store.reset();
        // The clock reads now at the moment of each call, so a test moves time for the open store
        // just by assigning to the member.
        Clock clock = [this] { return now; };
        if (GetParam() == Backend::Sqlite) {
            auto opened = SqliteBoardStore::open(place, clock);
            ASSERT_TRUE(opened.ok()) << opened.message;
            store = std::move(opened.value);
        } else {
            auto opened = PgBoardStore::open(place, clock);
            ASSERT_TRUE(opened.ok()) << opened.message;
            store = std::move(opened.value);
        }
    }

    // Saves under the fixed game and table, at the time now holds. A failed save is reported
    // without ending the test, since googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    BoardEntry save(const std::string& playerId, std::int64_t points,
                    const std::string& source = "zento-corvels",
                    std::map<std::string, std::string> fields = {}) {
        RecordToSave r;
        r.key = BoardKey{"zc", "highscores", source, playerId};
        r.playerName = "name of " + playerId;
        r.points = points;
        r.fields = std::move(fields);
        auto saved = store->save(r);
        EXPECT_TRUE(saved.ok()) << saved.message;
        return saved.value;
    }

    // Direction, page and page size keep their ListQuery defaults; tests that depend on one of
    // them set it on the copy they get.
    ListQuery query(Mode mode = Mode::AllTime) const {
        ListQuery q;
        q.game = "zc";
        q.table = "highscores";
        q.mode = mode;
        return q;
    }

    ListAnswer listOk(const ListQuery& q) {
        auto answer = store->list(q);
        EXPECT_TRUE(answer.ok()) << answer.message;
        return answer.value;
    }

    // Keeps the list's order and its repeats: a player with records from two sources appears
    // twice.
    static std::vector<std::string> ids(const ListAnswer& a) {
        std::vector<std::string> out;
        for (const auto& r : a.records) out.push_back(r.key.playerId);
        return out;
    }
    static std::vector<std::int64_t> ranks(const ListAnswer& a) {
        std::vector<std::int64_t> out;
        for (const auto& r : a.records) out.push_back(r.rank);
        return out;
    }

    // Saves each one millisecond after the previous, so the order of saving is the order of reaching.
    void saveInOrder(const std::vector<std::pair<std::string, std::int64_t>>& players) {
        for (const auto& [id, points] : players) {
            save(id, points);
            // After the last save now is already one step further, so a save that follows is later
            // than all of these. Two players saved from time T get T and T+1, and now is left at
            // T+2.
            now += 1;
        }
    }

    // Not owned here. It stays null for SQLite, and SetUp() checks it after usePostgres().
    zc::testing::PrivatePostgres* server = nullptr;
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::string place;  // the file path or the database URL
    // Noon UTC leaves twelve hours on either side, so the few milliseconds the tests add never
    // cross a midnight by accident.
    std::int64_t now = kMidnight + 12 * 3600 * 1000;
    // Declared last, so it is destroyed first, while the clock's now and the directory of its file
    // still exist.
    std::unique_ptr<BoardStore> store;
};

// Checks the list and playerRank() against the same table: a listed rank is one more than the
// number of records with strictly better points.
TEST_P(BoardStoreTest, CompetitionRanksAndPlayerRanksAgreeInBothDirections) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int64_t>> saves;  // in saving order
        bool highest;
        std::vector<std::string> order;
        std::vector<std::int64_t> ranks;
    };
    // Points 50, 40, 40, 30 give ranks 1, 2, 2, 4: a tie shares a rank and the next record skips
    // the places used. With the lowest first, the tied b and c keep their saving order instead of
    // being reversed. The player named "late" is saved first and sorts after "early" by id, so
    // only the time can put it ahead. The minimum int64 has no positive counterpart, so ordering
    // by negated points would overflow.
    const std::vector<Case> cases = {
        {"distinct", {{"a", 10}, {"b", 30}, {"c", 20}}, true, {"b", "c", "a"}, {1, 2, 3}},
        {"tie in the middle",
         {{"a", 50}, {"b", 40}, {"c", 40}, {"d", 30}},
         true,
         {"a", "b", "c", "d"},
         {1, 2, 2, 4}},
        {"earlier save wins the tie", {{"late", 40}, {"early", 40}}, true, {"late", "early"}, {1, 1}},
        {"all tied", {{"x", 7}, {"y", 7}, {"z", 7}}, true, {"x", "y", "z"}, {1, 1, 1}},
        {"tie at the top", {{"a", 9}, {"b", 9}, {"c", 1}}, true, {"a", "b", "c"}, {1, 1, 3}},
        {"lowest first",
         {{"a", 50}, {"b", 40}, {"c", 40}, {"d", 30}},
         false,
         {"d", "b", "c", "a"},
         {1, 2, 2, 4}},
        {"negative and extreme points",
         {{"min", std::numeric_limits<std::int64_t>::min()},
          {"max", std::numeric_limits<std::int64_t>::max()},
          {"neg", -5}},
         true,
         {"max", "neg", "min"},
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty board; records left from the previous case would shift its
        // ranks.
        moveToFreshPlace();
        reopen();
        // An ASSERT that fails inside reopen() leaves only that helper, so the null store has to
        // be caught here before it is used.
        ASSERT_TRUE(store);
        saveInOrder(c.saves);

        auto q = query();
        q.highest = c.highest;
        const auto answer = listOk(q);
        EXPECT_EQ(ids(answer), c.order);
        EXPECT_EQ(ranks(answer), c.ranks);
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            // Tied records do not count as ahead of each other: in the middle tie both b and c
            // have one record ahead, which makes rank 2.
            auto rank = store->playerRank(
                RankQuery{"zc", "highscores", c.order[i], Mode::AllTime, c.highest, std::nullopt});
            ASSERT_TRUE(rank.ok()) << rank.message;
            EXPECT_EQ(rank.value.ahead + 1, c.ranks[i]) << c.order[i];
        }
        store.reset();
    }
}

// The three saves share one millisecond because now does not move. They are made in the order m,
// b, z, so the expected b, m, z can come only from the player id, not from insertion order.
TEST_P(BoardStoreTest, EqualTimesFallBackToPlayerIdAndRepeatedRequestsAgree) {
    save("m", 5);
    save("b", 5);
    save("z", 5);
    const auto first = listOk(query());
    EXPECT_EQ(ids(first), (std::vector<std::string>{"b", "m", "z"}));
    EXPECT_EQ(ids(listOk(query())), ids(first));
}

// With noon as T, first reaches 100 at T and second at T+1, which leaves now at T+2. Two times are
// kept apart: savedAtMs follows every save, while reachedAtMs moves only when the points change.
TEST_P(BoardStoreTest, SavingTheSameScoreAgainKeepsThePlaceAndANewScoreStartsOver) {
    saveInOrder({{"first", 100}, {"second", 100}});
    // A later save with unchanged points (a coin change, say) must not hand the tie to the other.
    const auto resaved = save("first", 100);
    EXPECT_EQ(resaved.savedAtMs, now);
    EXPECT_EQ(resaved.reachedAtMs, kMidnight + 12 * 3600 * 1000);
    EXPECT_EQ(ids(listOk(query())), (std::vector<std::string>{"first", "second"}));

    // Dropping to 90 at T+3 gives up the old time. Returning to 100 at T+4 counts as reaching it
    // anew, so second, there since T+1, now leads the tie.
    now += 1;
    save("first", 90);
    now += 1;
    const auto back = save("first", 100);
    EXPECT_EQ(back.reachedAtMs, now);
    EXPECT_EQ(ids(listOk(query())), (std::vector<std::string>{"second", "first"}));
}

// Both windows include their first instant. Today starts at midnight UTC and Last7Days exactly
// seven times 24 hours before now, so records one millisecond earlier fall out.
TEST_P(BoardStoreTest, ModesCountSavesSinceMidnightUtcAndWithinSevenDays) {
    struct Saved {
        const char* id;
        std::int64_t at;
    };
    now = kMidnight + 5000;  // five seconds into the day
    const std::vector<Saved> saves = {
        {"just-before-midnight", kMidnight - 1},
        {"at-midnight", kMidnight},
        {"now", now},
        {"seven-days-ago-exactly", now - 7 * kMsPerDay},
        {"seven-days-and-1ms-ago", now - 7 * kMsPerDay - 1},
        {"last-year", now - 365 * kMsPerDay},
    };
    // Points fall from 100 to 95 in the order of the table, so each expected list reads in table
    // order with the non-matching rows left out.
    std::int64_t points = 100;
    for (const auto& s : saves) {
        // The store takes the save time from the clock, so now is moved to the wanted moment and
        // then put back for the queries.
        const std::int64_t keep = now;
        now = s.at;
        save(s.id, points--);
        now = keep;
    }
    auto inMode = [&](Mode m) { return ids(listOk(query(m))); };
    EXPECT_EQ(inMode(Mode::Today), (std::vector<std::string>{"at-midnight", "now"}));
    EXPECT_EQ(inMode(Mode::Last7Days), (std::vector<std::string>{"just-before-midnight", "at-midnight", "now",
                                                                 "seven-days-ago-exactly"}));
    EXPECT_EQ(inMode(Mode::AllTime).size(), saves.size());
    // The total counts the records inside the window, two here, not the six in the table.
    EXPECT_EQ(listOk(query(Mode::Today)).total, 2);

    // Ranks are counted within the mode: the best of today is first today.
    auto today =
        store->playerRank(RankQuery{"zc", "highscores", "at-midnight", Mode::Today, true, std::nullopt});
    ASSERT_TRUE(today.ok());
    EXPECT_EQ(today.value.ahead, 0);
    // Over all time just-before-midnight, with 100 points, is ahead of at-midnight with 99.
    auto allTime =
        store->playerRank(RankQuery{"zc", "highscores", "at-midnight", Mode::AllTime, true, std::nullopt});
    EXPECT_EQ(allTime.value.ahead, 1);
    // A record outside the window is not found in that mode.
    auto old = store->playerRank(
        RankQuery{"zc", "highscores", "just-before-midnight", Mode::Today, true, std::nullopt});
    EXPECT_EQ(old.status, StoreStatus::NotFound);

    // One millisecond before the next midnight everything of today still counts; at it, nothing does.
    now = kMidnight + kMsPerDay - 1;
    EXPECT_EQ(inMode(Mode::Today), (std::vector<std::string>{"at-midnight", "now"}));
    now = kMidnight + kMsPerDay;
    EXPECT_TRUE(inMode(Mode::Today).empty());
}

TEST(BoardModes, WindowStartsAndNames) {
    // Midnight belongs to the day it opens; one millisecond earlier still belongs to the day
    // before.
    EXPECT_EQ(windowStartMs(Mode::Today, kMidnight), kMidnight);
    EXPECT_EQ(windowStartMs(Mode::Today, kMidnight - 1), kMidnight - kMsPerDay);
    // Integer division in C++ rounds toward zero, which would put -1 in the day starting at 0. The
    // expected start needs rounding down for times before 1970.
    EXPECT_EQ(windowStartMs(Mode::Today, -1), -kMsPerDay);
    EXPECT_EQ(windowStartMs(Mode::Last7Days, kMidnight), kMidnight - 7 * kMsPerDay);
    // Every mode's name must parse back to the same mode.
    for (Mode m : {Mode::AllTime, Mode::Today, Mode::Last7Days}) EXPECT_EQ(parseMode(modeName(m)), m);
    // Parsing is exact: an unknown name and a differently capitalised one both give no mode.
    EXPECT_FALSE(parseMode("week").has_value());
    EXPECT_FALSE(parseMode("Today").has_value());
}

// A record is identified by game, table, source and player together. The saves leave b 1000, a 50
// and c 30 in the main source, a 99 in the other source, and c 5000 in another table.
TEST_P(BoardStoreTest, FiltersBySourceAndPlayerKeepTheBoardRank) {
    saveInOrder({{"a", 50}, {"b", 40}, {"c", 30}});
    save("a", 99, "other-source");
    save("b", 1000, "zento-corvels", {});  // replaces b: now the best of the main source
    {
        // These 5000 points would top every list below if the table were not part of the key.
        RecordToSave elsewhere;
        elsewhere.key = BoardKey{"zc", "weekly-cup", "zento-corvels", "c"};
        elsewhere.points = 5000;
        ASSERT_TRUE(store->save(elsewhere).ok());
    }

    auto q = query();
    q.source = "zento-corvels";
    const auto bySource = listOk(q);
    EXPECT_EQ(ids(bySource), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(bySource.total, 3);

    // Without a source every record of the table counts, one per source.
    const auto all = listOk(query());
    // The order is b 1000, a 99, a 50, c 30: the same player holds two places because each source
    // keeps its own record.
    EXPECT_EQ(ids(all), (std::vector<std::string>{"b", "a", "a", "c"}));
    EXPECT_EQ(all.records[1].key.source, "other-source");
    EXPECT_EQ(all.total, 4);

    // The player filter picks rows out of the ranked board: c stays third, not first.
    q.playerId = "c";
    const auto onlyC = listOk(q);
    ASSERT_EQ(onlyC.records.size(), 1u);
    // q still carries the main source, where b and a are ahead of c. The rank is counted before
    // the player filter, the total after it.
    EXPECT_EQ(onlyC.records[0].rank, 3);
    EXPECT_EQ(onlyC.total, 1);

    // Across sources the player's best-placed record answers the rank.
    auto rankA = store->playerRank(RankQuery{"zc", "highscores", "a", Mode::AllTime, true, std::nullopt});
    ASSERT_TRUE(rankA.ok());
    EXPECT_EQ(rankA.value.record.key.source, "other-source");
    // Only b with 1000 is ahead of a's 99 from the other source; a's own weaker record is not the
    // one reported.
    EXPECT_EQ(rankA.value.ahead, 1);
    // With the source given, a is ranked by its 50 points there, and b is again the only one
    // ahead.
    auto rankAHere =
        store->playerRank(RankQuery{"zc", "highscores", "a", Mode::AllTime, true, "zento-corvels"});
    EXPECT_EQ(rankAHere.value.ahead, 1);
    EXPECT_EQ(rankAHere.value.record.points, 50);

    // NotFound covers both a player with no record at all and a known player with none in the
    // requested source.
    EXPECT_EQ(
        store->playerRank(RankQuery{"zc", "highscores", "nobody", Mode::AllTime, true, std::nullopt}).status,
        StoreStatus::NotFound);
    EXPECT_EQ(store->playerRank(RankQuery{"zc", "highscores", "c", Mode::AllTime, true, "nowhere"}).status,
              StoreStatus::NotFound);
}

// Five records at two a page make three pages. The tie of p2 and p3 at 80 is split between pages 1
// and 2, so page 2 has to open with rank 2 and go on with 4.
TEST_P(BoardStoreTest, PagesContinueTheRanksAndAlwaysCarryTheTotal) {
    saveInOrder({{"p1", 90}, {"p2", 80}, {"p3", 80}, {"p4", 70}, {"p5", 60}});
    auto page = [&](int n) {
        auto q = query();
        q.page = n;
        q.perPage = 2;
        return listOk(q);
    };
    EXPECT_EQ(ids(page(1)), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(ranks(page(2)), (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(ids(page(3)), (std::vector<std::string>{"p5"}));
    // A page past the end is a valid request: listOk() expects success, with no records and the
    // total still 5.
    EXPECT_TRUE(page(4).records.empty());
    // The rows to skip are (2147483647 - 1) * 2 = 4294967292, more than 32 bits hold; a wrapped
    // offset could bring real records back.
    EXPECT_TRUE(page(std::numeric_limits<std::int32_t>::max()).records.empty());
    for (int n : {1, 3, 4}) EXPECT_EQ(page(n).total, 5) << "page " << n;

    struct Bad {
        std::int32_t page, perPage;
    };
    // Pages count from 1 and a page holds 1 to kMaxPerPage records. Values outside are refused
    // with InvalidQuery, not adjusted to the nearest valid one.
    for (const Bad b : {Bad{0, 10}, Bad{-1, 10}, Bad{1, 0}, Bad{1, -3}, Bad{1, kMaxPerPage + 1}}) {
        auto q = query();
        q.page = b.page;
        q.perPage = b.perPage;
        EXPECT_EQ(store->list(q).status, StoreStatus::InvalidQuery) << b.page << "/" << b.perPage;
    }
    // The limit itself is allowed and may exceed the number of records.
    auto biggest = query();
    biggest.perPage = kMaxPerPage;
    EXPECT_EQ(listOk(biggest).records.size(), 5u);
}

// Small pages must cut the one big page into pieces without changing a rank: a page that starts
// inside a tie takes its rank from the records before it, counted in the same mode and source, and
// each player's rank says the same. The board mixes sources, old saves and ties of every kind.
TEST_P(BoardStoreTest, SmallPagesAndPlayerRanksMatchTheWholeListInEveryModeAndSource) {
    struct Saved {
        const char* id;
        std::int64_t points;
        const char* source;
        // 0 falls in every mode, 2 only in Last7Days and AllTime, 8 only in AllTime.
        std::int64_t daysAgo;
    };
    const std::int64_t today = now;
    for (const Saved& s : std::vector<Saved>{{"o1", 50, "main", 8},
                                             {"o2", 40, "other", 8},
                                             {"y1", 40, "main", 2},
                                             {"y2", 30, "main", 2},
                                             {"t1", 40, "main", 0},
                                             {"t2", 40, "other", 0},
                                             {"t3", 30, "main", 0},
                                             {"t4", 20, "other", 0},
                                             {"t5", 40, "main", 0},
                                             {"t6", 10, "main", 0}}) {
        // The time is set from today on every turn, not advanced, so saves with the same daysAgo
        // share one millisecond. The ties of t1, t2 and t5 at 40 are therefore decided by player
        // id, while y1 and o2 come before them by their older time.
        now = today - s.daysAgo * kMsPerDay;
        save(s.id, s.points, s.source);
        now = today + 1;
    }
    now = today + 10;
    for (Mode mode : {Mode::AllTime, Mode::Today, Mode::Last7Days}) {
        for (bool highest : {true, false}) {
            for (const std::optional<std::string>& source :
                 {std::optional<std::string>{}, std::optional<std::string>{"main"},
                  std::optional<std::string>{"other"}}) {
                SCOPED_TRACE(std::string(modeName(mode)) + (highest ? " highest " : " lowest ") +
                             source.value_or("any"));
                auto q = query(mode);
                q.highest = highest;
                q.source = source;
                // The whole board must fit on this one page, as it is the reference for the small
                // pages; the widest query returns all ten records.
                q.perPage = kMaxPerPage;
                const auto whole = listOk(q);
                // With nothing listed, the loops below would pass without comparing anything.
                ASSERT_FALSE(whole.records.empty());
                for (std::size_t i = 0; i < whole.records.size(); ++i) {
                    // Recounts the rank from the points alone. Over all sources and times, highest
                    // first, only the 50 is better than the five records at 40, so all five have
                    // rank 2 and the two at 30 have rank 7.
                    std::int64_t better = 0;
                    for (const auto& r : whole.records)
                        better +=
                            highest ? r.points > whole.records[i].points : r.points < whole.records[i].points;
                    EXPECT_EQ(whole.records[i].rank, better + 1) << whole.records[i].key.playerId;
                    // Each player id has a single record on this board, so playerRank() has to
                    // answer for the very row being checked.
                    auto rank = store->playerRank(
                        RankQuery{"zc", "highscores", whole.records[i].key.playerId, mode, highest, source});
                    ASSERT_TRUE(rank.ok()) << rank.message;
                    EXPECT_EQ(rank.value.ahead, better) << whole.records[i].key.playerId;
                }
                for (std::int32_t perPage : {1, 2, 3}) {
                    q.perPage = perPage;
                    ListAnswer pieced;
                    // The left side is the number of rows before the page, so the loop ends after
                    // the last page that holds a record. Ten records at three a page start at 0,
                    // 3, 6 and 9; page 5 would start at 12.
                    for (q.page = 1; static_cast<std::size_t>(q.page - 1) * perPage < whole.records.size();
                         ++q.page) {
                        const auto page = listOk(q);
                        EXPECT_EQ(page.total, whole.total);
                        pieced.records.insert(pieced.records.end(), page.records.begin(), page.records.end());
                    }
                    EXPECT_EQ(ids(pieced), ids(whole)) << perPage << " a page";
                    EXPECT_EQ(ranks(pieced), ranks(whole)) << perPage << " a page";
                }
            }
        }
    }
}

// The second save uses the same key, so it replaces the record and the total stays 1. Fields are
// replaced as a whole, not merged: avatar, absent from the second save, must be gone.
TEST_P(BoardStoreTest, ASaveReplacesNameScoreAndEveryField) {
    save("me", 10, "zento-corvels", {{"coins", "10000"}, {"avatar", "3"}, {"levels", "1"}});
    now += 60000;
    RecordToSave again;
    again.key = BoardKey{"zc", "highscores", "zento-corvels", "me"};
    again.playerName = "Renamed";
    again.points = 25;
    again.fields = {{"coins", "0"}, {"levels", "2"}};
    ASSERT_TRUE(store->save(again).ok());

    const auto answer = listOk(query());
    ASSERT_EQ(answer.records.size(), 1u);
    const auto& r = answer.records[0];
    EXPECT_EQ(r.playerName, "Renamed");
    EXPECT_EQ(r.points, 25);
    EXPECT_EQ(r.fields, (std::map<std::string, std::string>{{"coins", "0"}, {"levels", "2"}}));
    EXPECT_EQ(r.savedAtMs, now);
    EXPECT_EQ(answer.total, 1);
}

TEST_P(BoardStoreTest, TextsFullOfSqlAndQuotesAreStoredVerbatim) {
    // Each text serves as source, player, name, field name and field value at once. The string
    // with the zero byte is given its length, 10, because a plain literal would end at that byte.
    // PostgreSQL text values accept neither a zero byte nor, in UTF-8, a broken sequence such as
    // C3 28, yet both must come back byte for byte.
    const std::vector<std::string> nasty = {
        "'); DROP TABLE records; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "?1",
        "a'b\"c`d\\e",
        std::string("nul\0inside", 10),
        "\xF0\x9F\x83\x8F joker",
        "\xC3\x28 not utf-8",
        "",
    };
    std::int64_t points = 1;
    for (const auto& text : nasty) {
        RecordToSave r;
        r.key = BoardKey{"zc", "highscores", text, text};
        r.playerName = text;
        r.points = points++;
        r.fields = {{text, text}, {"plain", text}};
        ASSERT_TRUE(store->save(r).ok()) << text;
    }
    // Reopening makes the checks below read what was stored, not what the first store object may
    // still hold.
    reopen();

    const auto all = listOk(query());
    EXPECT_EQ(all.total, static_cast<std::int64_t>(nasty.size()));
    for (const auto& text : nasty) {
        SCOPED_TRACE(text);
        auto q = query();
        q.playerId = text;
        q.source = text;
        const auto one = listOk(q);
        ASSERT_EQ(one.records.size(), 1u);  // "%" and "_" match only themselves
        const auto& r = one.records[0];
        EXPECT_EQ(r.key.playerId, text);
        EXPECT_EQ(r.key.source, text);
        EXPECT_EQ(r.playerName, text);
        EXPECT_EQ(r.fields, (std::map<std::string, std::string>{{text, text}, {"plain", text}}));
    }
}

// a has 30 points, b and c tie at 20, with b a millisecond earlier.
TEST_P(BoardStoreTest, ReopenedTheStoreKeepsEverything) {
    saveInOrder({{"a", 30}, {"b", 20}});
    save("c", 20, "zento-corvels", {{"avatar", "-1"}});
    const auto before = listOk(query());
    const auto savedB = before.records[1];

    store.reset();
    reopen();
    now += kMsPerDay;  // and a day later, so only the stored times decide
    const auto after = listOk(query());
    // Must hold before the records are compared by index.
    ASSERT_EQ(ids(after), ids(before));
    EXPECT_EQ(ranks(after), ranks(before));
    // The times are compared directly because the order alone would not show their loss: b also
    // comes before c by player id.
    EXPECT_EQ(after.records[1].savedAtMs, savedB.savedAtMs);
    EXPECT_EQ(after.records[1].reachedAtMs, savedB.reachedAtMs);
    EXPECT_EQ(after.records[2].fields, before.records[2].fields);
    // The clock is now at noon of the next day, so the stored records are out of today's window.
    EXPECT_TRUE(listOk(query(Mode::Today)).records.empty());
}

// Without this the TEST_P bodies would have no parameters to run with.
INSTANTIATE_TEST_SUITE_P(Backends, BoardStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST(SqliteBoardStoreOpen, TheFileStaysInWalMode) {
    TempDir dir;
    const auto file = dir.path() / "board.sqlite";
    {
        // The store lives only inside these braces. It has to be closed before the plain
        // connection below, because an open store keeps other SQLite clients out.
        auto opened = SqliteBoardStore::open(file, [] { return kMidnight; });
        ASSERT_TRUE(opened.ok()) << opened.message;
        RecordToSave r;
        r.key = BoardKey{"zc", "highscores", "zento-corvels", "a"};
        ASSERT_TRUE(opened.value->save(r).ok());
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize(). The
    // statement in turn must be finalized before sqlite3_close(), which refuses to close a
    // connection with statements left.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST(SqliteBoardStoreOpen, AFileThatIsNoDatabaseIsRefused) {
    TempDir dir;
    const auto path = dir.path() / "junk.sqlite";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The content matters: SQLite accepts an empty file as a new database, but 4096 bytes
        // without its header are not one.
        const std::string junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    auto opened = SqliteBoardStore::open(path, [] { return std::int64_t{0}; });
    EXPECT_EQ(opened.status, StoreStatus::StorageFailure);
    EXPECT_FALSE(opened.message.empty());
    EXPECT_EQ(opened.value, nullptr);

    // SQLite can create a missing file but not the directories above it, so this open fails as
    // well.
    auto missingDir =
        SqliteBoardStore::open(dir.path() / "no" / "such" / "dir.sqlite", [] { return std::int64_t{0}; });
    EXPECT_EQ(missingDir.status, StoreStatus::StorageFailure);
}

// The ranks live in the store's memory, so a second store on the same file would see none of the
// first one's saves and answer stale ranks: it is refused, and so is any other SQLite client,
// while the first keeps working. Once it closes, a reopened store ranks every record as before.
TEST(SqliteBoardStoreOpen, ASecondStoreOnTheFileIsRefusedAndAReopenRanksAsBefore) {
    TempDir dir;
    const auto file = dir.path() / "board.sqlite";
    // Sixty saves 77 minutes apart cover 77 hours, so now ends five hours after kMidnight. The
    // last three saves, from both sources, fall into today and everything is within seven days.
    std::int64_t now = kMidnight - 3 * kMsPerDay;
    const Clock clock = [&now] { return now; };
    auto opened = SqliteBoardStore::open(file, clock);
    ASSERT_TRUE(opened.ok()) << opened.message;
    auto store = std::move(opened.value);

    auto save = [&](const std::string& source, const std::string& player, std::int64_t points) {
        RecordToSave r;
        r.key = BoardKey{"zc", "highscores", source, player};
        r.playerName = "name of " + player;
        r.points = points;
        r.fields = {{"coins", std::to_string(points * 3)}};
        ASSERT_TRUE(store->save(r).ok());
    };
    // Three days of saves with ties, two sources and players saved again.
    for (int i = 0; i < 60; ++i) {
        // Points run only from 0 to 10, which forces ties. p0 is saved at i = 0 as web and at 23
        // and 46 under the main source, so the last save replaces the one before it.
        save(i % 3 == 0 ? "web" : "zento-corvels", "p" + std::to_string(i % 23), (i * 7) % 11);
        now += 77 * 60 * 1000;
    }

    // Every answer of every mode, direction and source, with the rank of every player.
    auto everything = [&](BoardStore& s) {
        std::vector<std::string> lines;
        for (Mode mode : {Mode::AllTime, Mode::Today, Mode::Last7Days})
            for (bool highest : {true, false})
                for (std::optional<std::string> source :
                     {std::optional<std::string>{}, std::optional<std::string>{"web"}}) {
                    ListQuery q{"zc", "highscores", mode, highest, std::nullopt, source, 1, kMaxPerPage};
                    auto listed = s.list(q);
                    EXPECT_TRUE(listed.ok()) << listed.message;
                    lines.push_back("total " + std::to_string(listed.value.total));
                    for (const auto& r : listed.value.records)
                        lines.push_back(r.key.source + "/" + r.key.playerId + " " + std::to_string(r.points) +
                                        " #" + std::to_string(r.rank) + " " + std::to_string(r.reachedAtMs) +
                                        " " + r.fields.at("coins"));
                    // Only p0 to p22 are ever saved; p23 puts a "not found" answer into every
                    // combination.
                    for (int p = 0; p < 24; ++p) {
                        auto rank = s.playerRank(
                            RankQuery{"zc", "highscores", "p" + std::to_string(p), mode, highest, source});
                        lines.push_back(rank.ok() ? rank.value.record.key.source + " ahead " +
                                                        std::to_string(rank.value.ahead)
                                                  : "not found");
                    }
                }
        return lines;
    };
    // now no longer changes from here on, so any difference between two snapshots comes from the
    // store and not from a moved window.
    const auto before = everything(*store);

    // The second path names the same file in another spelling, so the refusal has to go by the
    // file and not by the path text.
    for (const auto& path : {file, dir.path() / "." / "board.sqlite"}) {
        auto second = SqliteBoardStore::open(path, clock);
        EXPECT_EQ(second.status, StoreStatus::StorageFailure) << path;
        EXPECT_NE(second.message.find("in use"), std::string::npos) << second.message;
        EXPECT_EQ(second.value, nullptr);
    }
    {
        sqlite3* raw = nullptr;
        // Opening succeeds even while the store holds the file, because SQLite does not lock it
        // until a statement needs it. The DELETE is what must fail.
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_NE(sqlite3_exec(raw, "DELETE FROM records", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // The refused attempts must have changed nothing in the store that is still open.
    EXPECT_EQ(everything(*store), before);

    // The first store has to release the file, or this open would be refused like the ones above.
    // The new store has only the file to rebuild its ranks and reaching times from.
    store.reset();
    auto reopened = SqliteBoardStore::open(file, clock);
    ASSERT_TRUE(reopened.ok()) << reopened.message;
    EXPECT_EQ(everything(*reopened.value), before);
}

}  // namespace
}  // namespace zc::board
