// Seats taken and given up: the waiting room, bots filling a random match, the deal, and a bot taking
// over a leaver's seat. Every ignored input must leave the table exactly as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "rules/BotPlayer.h"
#include "rules/CardTable.h"
#include "rules/Seats.h"

namespace zc::test {
namespace {

using Ids = std::vector<std::int32_t>;

// Fills in only the seat order. Hands, highlights and challenge fields keep their defaults, so a
// test that needs them sets them on the returned table.
ZentoTable seated(Ids seats) {
    ZentoTable t;
    t.zentoPlayers = std::move(seats);
    return t;
}

// One seat function applied to a seat list: what the list becomes, or that it is ignored.
struct SeatCase {
    const char* what;
    Ids before;
    std::int32_t id;
    bool ignored;
    Ids after;  // for an ignored case, the list before
};

// Takes the seat function as a pointer, so joining, leaving and bot filling all go through the
// same three checks. Each row gets its own table, so no row sees the outcome of an earlier one,
// and a failing row is named by its text while the rest still run.
void expectSeats(SeatChange (*change)(ZentoTable&, std::int32_t), const std::vector<SeatCase>& cases) {
    for (const auto& c : cases) {
        ZentoTable t = seated(c.before);
        const SeatChange r = change(t, c.id);
        EXPECT_EQ(r.ignored, c.ignored) << c.what;
        // A reason must be present exactly when the change is ignored; an accepted change leaves
        // it empty.
        EXPECT_EQ(r.reason.empty(), !c.ignored) << c.what;
        EXPECT_EQ(t.zentoPlayers, c.after) << c.what;
    }
}

TEST(SeatsTest, WaitingPlayersTakeTheNextFreeSeat) {
    expectSeats(seatWaitingPlayer,
                {
                    {"first arrival", {}, 5, false, {5}},
                    {"behind a bot", {5, BOT_PLAYER_2_ID}, 6, false, {5, BOT_PLAYER_2_ID, 6}},
                    {"seated already", {5, 6}, 5, true, {5, 6}},
                    {"full table", {5, 6, 7, 8}, 9, true, {5, 6, 7, 8}},
                    {"a bot's id", {5}, BOT_PLAYER_1_ID, true, {5}},
                });
    ZentoTable t = seated({5, 6});
    // Seats count from 0: players 5 and 6 hold seats 0 and 1, so the newcomer's seat is 2.
    EXPECT_EQ(seatWaitingPlayer(t, 7).seat, 2u);
}

TEST(SeatsTest, WaitingPlayersLeavingCloseTheGap) {
    // Seats behind the leaver move up by one: with 6 gone from {5, 6, 7}, player 7 drops from seat
    // 2 to seat 1. A seat number kept from before a departure may therefore point at someone else.
    expectSeats(unseatWaitingPlayer, {
                                         {"middle seat", {5, 6, 7}, 6, false, {5, 7}},
                                         {"the last person", {5}, 5, false, {}},
                                         {"unknown player", {5, 6}, 9, true, {5, 6}},
                                         {"id from nowhere", {5, 6}, INT32_MIN, true, {5, 6}},
                                         {"empty room", {}, 5, true, {}},
                                     });
    ZentoTable t = seated({5, 6});
    emptySeats(t);
    EXPECT_TRUE(t.zentoPlayers.empty());
}

TEST(SeatsTest, FillInBotsTakeTheNextFreeSeat) {
    // The reverse of the waiting-room rule: here bot ids alone are accepted and a person's id is
    // refused. Both paths share the limit of four seats and the ban on seating an id twice.
    expectSeats(seatFillInBot,
                {
                    {"first bot", {5}, BOT_PLAYER_2_ID, false, {5, BOT_PLAYER_2_ID}},
                    {"bot seated already", {5, BOT_PLAYER_2_ID}, BOT_PLAYER_2_ID, true, {5, BOT_PLAYER_2_ID}},
                    {"full table", {5, 6, 7, 8}, BOT_PLAYER_4_ID, true, {5, 6, 7, 8}},
                    {"not a bot", {5}, 7, true, {5}},
                    {"id from nowhere", {5}, INT32_MAX, true, {5}},
                });
}

TEST(SeatsTest, BotIdsFollowTheSeat) {
    // The bot id depends on the seat number alone, not on who sat there. The handover tests below
    // rely on this when they expect BOT_PLAYER_2_ID in seat 1.
    EXPECT_EQ((Ids{botIdForSeat(0), botIdForSeat(1), botIdForSeat(2), botIdForSeat(3)}),
              (Ids{BOT_PLAYER_1_ID, BOT_PLAYER_2_ID, BOT_PLAYER_3_ID, BOT_PLAYER_4_ID}));
}

// Three seats in play: player 6 holds the highlight, sent a draw four and is to be challenged.
ZentoTable tableInPlay() {
    ZentoTable t = seated({5, 6, 7});
    t.zentoPlayersCard[5] = {1, 2};
    t.zentoPlayersCard[6] = {3, 4, 9};
    t.zentoPlayersCard[7] = {10};
    t.highlights = std::array<std::int32_t, 4>{6, 1, 0, 4};
    t.draw4SentPlayerId = 6;
    t.challengeZentoPlayerId = 6;
    // Names a player other than the leaver on purpose, so the takeover test can tell replacing the
    // leaver's id from overwriting every remembered id.
    t.lastChallengedPlayerId = 5;
    return t;
}

TEST(SeatsTest, ABotTakesOverTheSeatTheHandAndWhatTheTableRemembers) {
    ZentoTable t = tableInPlay();
    const SeatChange r = handSeatToBot(t, 6);
    ASSERT_FALSE(r.ignored) << r.reason;
    EXPECT_EQ(r.holderId, BOT_PLAYER_2_ID);
    EXPECT_EQ(r.seat, 1u);
    EXPECT_EQ(t.zentoPlayers, (Ids{5, BOT_PLAYER_2_ID, 7}));
    // The hand has to move, not be copied: an entry left under 6 would put cards 3, 4 and 9 in two
    // hands at once.
    EXPECT_EQ(t.zentoPlayersCard.find(6), t.zentoPlayersCard.end());
    EXPECT_EQ(t.handOf(BOT_PLAYER_2_ID), (Ids{3, 4, 9}));
    EXPECT_EQ(t.handOf(5), (Ids{1, 2}));
    EXPECT_EQ((*t.highlights)[0], BOT_PLAYER_2_ID);
    EXPECT_EQ(t.draw4SentPlayerId, BOT_PLAYER_2_ID);
    EXPECT_EQ(t.challengeZentoPlayerId, BOT_PLAYER_2_ID);
    EXPECT_EQ(t.lastChallengedPlayerId, 5) << "ids of others stay";
}

TEST(SeatsTest, ASeatHandedOverBeforeTheDealGetsNoHand) {
    ZentoTable t = seated({5, BOT_PLAYER_2_ID, 7});
    ASSERT_FALSE(handSeatToBot(t, 7).ignored);
    EXPECT_EQ(t.zentoPlayers, (Ids{5, BOT_PLAYER_2_ID, BOT_PLAYER_3_ID}));
    // No hands exist yet, so the takeover must not add an empty one for the bot. Merely indexing
    // the map with the bot's id would create such an entry and fail here.
    EXPECT_TRUE(t.zentoPlayersCard.empty());
}

TEST(SeatsTest, TheLastPersonLeavingLeavesOnlyBotsSeated) {
    ZentoTable t = seated({5, BOT_PLAYER_2_ID});
    t.zentoPlayersCard[5] = {1};
    t.zentoPlayersCard[BOT_PLAYER_2_ID] = {2};
    ASSERT_FALSE(handSeatToBot(t, 5).ignored);
    EXPECT_EQ(t.zentoPlayers, (Ids{BOT_PLAYER_1_ID, BOT_PLAYER_2_ID}));
    EXPECT_EQ(t.handOf(BOT_PLAYER_1_ID), (Ids{1}));
    // Two entries for two seats: the leaver's old entry is gone and the bot that was already
    // seated kept its own.
    EXPECT_EQ(t.zentoPlayersCard.size(), 2u);
}

// In the last row player 6 sits in seat 1, whose bot is BOT_PLAYER_2_ID, but that bot already
// holds seat 2. Accepting the handover would seat one id twice and make two hands compete for one
// key.
TEST(SeatsTest, HandOversThatDoNotFitChangeNothing) {
    struct Case {
        const char* what;
        Ids seats;
        std::int32_t leaver;
    };
    const Case cases[] = {
        {"unknown player", {5, 6, 7}, 9},
        // A network id equal to the table's "nobody" must not rewrite the fields that hold it.
        {"the no-challenge id", {5, 6, 7}, NO_CHALLENGE_PLAYER_ID},
        {"id from nowhere", {5, 6, 7}, INT32_MIN},
        {"seat already a bot's", {5, BOT_PLAYER_2_ID, 7}, BOT_PLAYER_2_ID},
        {"its bot sits elsewhere", {5, 6, BOT_PLAYER_2_ID}, 6},
    };
    for (const auto& c : cases) {
        ZentoTable t = tableInPlay();
        // Replaces only the seats; the hands, highlight and challenge ids from tableInPlay stay,
        // so there is something to damage if a refused call writes before it has finished
        // checking.
        t.zentoPlayers = c.seats;
        const ZentoTable before = t;
        const SeatChange r = handSeatToBot(t, c.leaver);
        EXPECT_TRUE(r.ignored) << c.what;
        EXPECT_FALSE(r.reason.empty()) << c.what;
        EXPECT_EQ(t, before) << c.what;
    }
}

TEST(SeatsTest, TheDealSetsTheSeatOrder) {
    struct Case {
        const char* what;
        Ids dealt;
        bool ignored;
    };
    const Case cases[] = {
        {"two seats", {6, 5}, false},      {"four seats", {5, 6, 7, BOT_PLAYER_4_ID}, false},
        {"one seat", {5}, true},           {"five seats", {5, 6, 7, 8, 9}, true},
        {"a seat twice", {5, 6, 5}, true}, {"no seats", {}, true},
    };
    for (const auto& c : cases) {
        // Starts from seats that appear in no dealt list, so a kept list and a replaced one cannot
        // be confused. The accepted {6, 5} also shows that the dealt order is stored as given, not
        // sorted.
        ZentoTable t = seated({1, 2});
        const SeatChange r = seatDealtPlayers(t, c.dealt);
        EXPECT_EQ(r.ignored, c.ignored) << c.what;
        EXPECT_EQ(t.zentoPlayers, (c.ignored ? Ids{1, 2} : c.dealt)) << c.what;
    }
}

TEST(SeatsTest, ADealtHandIsSortedAndReplacesTheOldOne) {
    ZentoTable t = seated({5, 6});
    // An old card that is not in the new deal: if dealing appended instead of replacing, 100 would
    // turn up in the sorted hand.
    t.zentoPlayersCard[6] = {100};
    const SeatChange r = dealHand(t, 6, {7, 107, 0, 3});
    ASSERT_FALSE(r.ignored) << r.reason;
    EXPECT_EQ(r.seat, 1u);
    EXPECT_EQ(t.handOf(6), (Ids{0, 3, 7, 107}));
}

TEST(SeatsTest, DealtHandsThatDoNotFitChangeNothing) {
    struct Case {
        const char* what;
        std::int32_t player;
        Ids cards;
    };
    // Card ids run from 0 to TOTAL_ZENTO_CARDS - 1, so the total itself is already out of range.
    // Both bad hands also hold a valid card, which must not be stored either: a hand is taken
    // whole or not at all.
    const Case cases[] = {
        {"unseated player", 9, {1, 2}},
        {"card past the deck", 5, {1, TOTAL_ZENTO_CARDS}},
        {"negative card", 5, {-1, 2}},
    };
    for (const auto& c : cases) {
        ZentoTable t = seated({5, 6});
        const ZentoTable before = t;
        EXPECT_TRUE(dealHand(t, c.player, c.cards).ignored) << c.what;
        EXPECT_EQ(t, before) << c.what;
    }
}

}  // namespace
}  // namespace zc::test
