// People leaving a dealt match on the real room hub: the master role moving on, the master
// taking over what the leaver's seat owed the table at each kind of moment, anyone leaving at
// any moment of a match, the first card a wild when its chooser or the master goes, departures
// that change nothing, and events that still name a leaver. Every device plays the real scene
// through the auto-player; each test ends with the match played on to game over with one master
// and, whenever nothing is on its way, the same table on every device still in the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "match/EventTable.h"
#include "match/PhotonManager.h"
#include "table/CardMotion.h"
#include "tests/match/DepartureHarness.h"

namespace zc::testing {
namespace {

// What a move of the seat to play changes, from a device's table.
struct MoveMarks {
    std::size_t discards = 0;
    std::size_t hand = 0;
    std::int32_t turnIndex = 0;
    std::int32_t sameColor = 0;
    static MoveMarks of(const ZentoTable& table, std::int32_t seat) {
        return {table.zentoDiscardPile.size(), table.handOf(seat).size(), table.zentoGamePlayerIndex,
                table.hasSameColorCards};
    }
    bool operator==(const MoveMarks&) const = default;
};

// ---------------------------------------------------------------- a seat's owner leaves a dealt match

enum class Moment {
    OTHER_PERSONS_TURN,            // device 2 is on its turn
    LEAVERS_TURN,                  // the leaver is on its turn
    LEAVERS_DRAW_FOUR_ANSWER,      // the leaver is to answer a draw four
    LEAVERS_PLAY_AFTER_CHALLENGE,  // the leaver challenged a draw four with success and plays next
    BOTS_TURN,                     // a bot is on its turn
    BOTS_DRAW_FOUR_ANSWER,         // a bot is to answer a draw four
};

struct SeatLeavesCase {
    const char* name;
    int people;  // a random match; bots fill the rest
    int leaver;  // device; 0 is the master
    Moment moment;
};

void PrintTo(const SeatLeavesCase& c, std::ostream* os) {
    *os << c.name;
}

class SeatLeaves : public ::testing::TestWithParam<SeatLeavesCase> {};

// The moment the case is about, in the master's table, right after every device heard the same.
bool reached(HubTable& t, const SeatLeavesCase& c) {
    if (!everyoneDealt(t) || !t.quiet()) return false;
    const PhotonManager& master = *t.photon(0);
    const ZentoTable& table = master.table();
    const auto mover = table.currentPlayer();
    if (!mover || !table.currentZentoCard) return false;
    const bool drawFourOnTop = table.currentZentoCard->cardValue == Card::ZentoCardValue::DRAW_FOUR;
    const bool answerPending = drawFourOnTop && table.hasSameColorCards != SAME_COLOR_CARDS_UNSET;
    // An ordinary turn is announced: the mover's device (or the master, for a bot) is on it.
    const bool announced = table.highlights && (*table.highlights)[0] == *mover;
    const bool leaversTurn = *mover == idOf(t, c.leaver) && t.photon(c.leaver)->isLocalTurn();
    switch (c.moment) {
        case Moment::OTHER_PERSONS_TURN:
            return !answerPending && announced && *mover == idOf(t, 2) && t.photon(2)->isLocalTurn();
        case Moment::LEAVERS_TURN:
            return !answerPending && announced && leaversTurn;
        case Moment::LEAVERS_DRAW_FOUR_ANSWER:
            return answerPending && *mover == idOf(t, c.leaver) && t.photon(c.leaver)->challengePanelOpen();
        case Moment::LEAVERS_PLAY_AFTER_CHALLENGE:
            return drawFourOnTop && !answerPending && table.draw4SentPlayerId == NO_DRAW4_SENT_PLAYER_ID &&
                   leaversTurn && !t.photon(c.leaver)->playableObjects().empty();
        case Moment::BOTS_TURN:
            return !answerPending && announced && isBotId(*mover);
        case Moment::BOTS_DRAW_FOUR_ANSWER:
            return answerPending && isBotId(*mover);
    }
    return false;
}

TEST_P(SeatLeaves, TheMasterTakesOverWhatTheSeatOwedAndTheMatchPlaysOn) {
    const SeatLeavesCase& c = GetParam();
    // Some moments do not come in every match: the first seed that brings it.
    std::unique_ptr<HubTable> table;
    for (std::uint64_t seed = 1; seed <= 40 && !table; ++seed) {
        auto t = std::make_unique<HubTable>(c.people, seed);
        autoPlayAll(*t, seed);
        openRandom(*t, c.people);
        if (t->runUntil([&] { return reached(*t, c) || t->photon(0)->isGameOver(); }, kMatchCapSeconds) &&
            !t->photon(0)->isGameOver())
            table = std::move(t);
    }
    ASSERT_TRUE(table) << "no seed brought the moment";
    HubTable& t = *table;
    const int master = c.leaver == 0 ? 1 : 0;
    const std::int32_t leaver = idOf(t, c.leaver);
    const auto& seats = t.photon(master)->seatOrder();
    const auto position =
        static_cast<std::size_t>(std::find(seats.begin(), seats.end(), leaver) - seats.begin());
    const std::int32_t bot = BOT_PLAYER_1_ID + 10 * static_cast<std::int32_t>(position);
    const std::int32_t mover = *t.photon(master)->table().currentPlayer();
    const std::int32_t moverSeat = mover == leaver ? bot : mover;
    const long long masterRaised = t.photon(master)->eventsRaised();
    const MoveMarks beforeDeparture = MoveMarks::of(t.photon(master)->table(), mover);

    t.leave(c.leaver);
    const double left = t.world(master).time();
    ASSERT_TRUE(t.runUntil([&] { return t.photon(master)->seatOrder()[position] == bot; }, 1));
    EXPECT_TRUE(t.photon(master)->isMaster());
    EXPECT_EQ(masters(t), 1);
    expectSeatKeepsName(t, bot, "Player" + std::to_string(c.leaver));
    for (int i : remaining(t)) {
        EXPECT_EQ(t.photon(i)->botForDeparted(leaver), bot) << "device " << i;
        EXPECT_EQ(t.photon(i)->seats().count(leaver), 0u) << "device " << i;
        EXPECT_EQ(t.photon(i)->table().handOf(leaver).size(), 0u) << "device " << i;
        EXPECT_FALSE(t.photon(i)->table().handOf(bot).empty()) << "device " << i;
    }

    if (c.moment == Moment::OTHER_PERSONS_TURN) {
        // Nothing is owed: the person keeps its turn, and it is not announced again.
        t.run(kAtOnce);
        EXPECT_TRUE(t.photon(2)->isLocalTurn());
        EXPECT_EQ(t.photon(master)->table().currentPlayer(), mover);
        EXPECT_EQ(t.photon(master)->eventsRaised(), masterRaised);
    } else {
        // The leaver's turn, answer or play goes to its bot; a bot's pending move or answer was
        // lost with the old master. Either way the master runs it now, not after the bot delay.
        ASSERT_TRUE(t.runUntil(
            [&] { return MoveMarks::of(t.photon(master)->table(), moverSeat) != beforeDeparture; }, kAtOnce))
            << "the seat that was to move (" << moverSeat << ") still waits\n"
            << lastLogLines(t, master);
        EXPECT_LT(t.world(master).time() - left, kAtOnce);
        EXPECT_FALSE(t.photon(master)->isNewMasterPending());
        if (c.moment == Moment::BOTS_DRAW_FOUR_ANSWER || c.moment == Moment::LEAVERS_DRAW_FOUR_ANSWER) {
            EXPECT_EQ(t.photon(master)->table().hasSameColorCards, SAME_COLOR_CARDS_UNSET)
                << "the draw four is answered";
        }
    }

    const PlayedOn played = playToGameOver(t);
    EXPECT_EQ(played.fault, "");
    ASSERT_TRUE(played.finished) << "still playing after " << kMatchCapSeconds << " s";
    EXPECT_GT(played.comparisons, 10);
    EXPECT_GT(countOf(played.turnsEnded, bot), 0) << "the master plays the leaver's seat";
    for (int i : remaining(t))
        EXPECT_EQ(t.photon(i)->ranking(), t.photon(master)->ranking()) << "device " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SeatLeaves,
    ::testing::Values(SeatLeavesCase{"masterDuringAnotherPersonsTurn", 4, 0, Moment::OTHER_PERSONS_TURN},
                      SeatLeavesCase{"masterDuringItsOwnTurn", 4, 0, Moment::LEAVERS_TURN},
                      SeatLeavesCase{"masterDuringABotsTurn", 2, 0, Moment::BOTS_TURN},
                      SeatLeavesCase{"masterDuringABotsDrawFourAnswer", 2, 0, Moment::BOTS_DRAW_FOUR_ANSWER},
                      SeatLeavesCase{"masterOwingADrawFourAnswer", 4, 0, Moment::LEAVERS_DRAW_FOUR_ANSWER},
                      SeatLeavesCase{"personDuringItsOwnTurn", 4, 2, Moment::LEAVERS_TURN},
                      SeatLeavesCase{"personOwingADrawFourAnswer", 4, 2, Moment::LEAVERS_DRAW_FOUR_ANSWER},
                      SeatLeavesCase{"personOwingThePlayAfterItsChallenge", 4, 2,
                                     Moment::LEAVERS_PLAY_AFTER_CHALLENGE}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- anyone leaving at any moment

struct AnyMomentCase {
    std::uint64_t seed;
    int people;                  // a random match; bots fill the rest
    int leaver;                  // device
    float after;                 // seconds after the deal
    int late = -1;               // a device that hears everything 300 ms late
    int secondLeaver = -1;       // a device that leaves `after` seconds after the first
    bool cut = false;            // the first leaver's connection is cut instead
    bool privateRoom = false;    // the people meet by code and the creator starts
    bool beforeTheDeal = false;  // `after` counts from the last arrival
};

void PrintTo(const AnyMomentCase& c, std::ostream* os) {
    *os << c.people << " people" << (c.privateRoom ? " by code" : "") << ", device " << c.leaver
        << (c.cut ? " is cut off " : " leaves ") << c.after
        << (c.beforeTheDeal ? " s after the arrivals" : " s after the deal");
    if (c.secondLeaver >= 0) *os << ", then device " << c.secondLeaver;
    if (c.late >= 0) *os << ", device " << c.late << " hears late";
    *os << ", seed " << c.seed;
}

class LeavesAtAnyMoment : public ::testing::TestWithParam<AnyMomentCase> {};

// Whatever the table was doing (a card in flight, a colour being chosen, a draw four waiting for
// its answer, a turn not yet announced), the seat is taken over and the match plays on.
TEST_P(LeavesAtAnyMoment, TheMatchPlaysOnToGameOver) {
    const AnyMomentCase& c = GetParam();
    HubTable t(c.people, c.seed);
    autoPlayAll(t, c.seed);
    if (c.privateRoom) {
        openPrivate(t, c.people);
        t.photon(0)->PlayWithFriends();
    } else {
        openRandom(t, c.people);
    }
    if (!c.beforeTheDeal) {
        ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t); }, 40));
    }
    t.run(c.after);
    if (t.photon(c.leaver)->isGameOver()) GTEST_SKIP() << "over before the departure";
    const std::int32_t leaver = idOf(t, c.leaver);
    const auto seats = t.photon(c.leaver)->seatOrder();
    const auto position =
        static_cast<std::size_t>(std::find(seats.begin(), seats.end(), leaver) - seats.begin());
    if (c.late >= 0) t.harness().hub().setDelay(t.harness().client(c.late), 300);
    if (c.cut) {
        t.harness().hub().setDisconnectTimeoutMs(1500);
        t.drop(c.leaver);
    } else {
        t.leave(c.leaver);
    }
    if (c.secondLeaver >= 0) {
        t.run(c.after);
        if (!t.photon(c.secondLeaver)->isGameOver()) t.leave(c.secondLeaver);
    }
    t.harness().settle();
    for (int i : remaining(t))
        if (t.photon(i)->isGameOver()) GTEST_SKIP() << "over before the departure was heard";
    if (c.beforeTheDeal) {
        if (c.privateRoom) t.photon(c.leaver == 0 ? 1 : 0)->PlayWithFriends();
        ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t); }, 60));
    }
    const PlayedOn played = playToGameOver(t, c.cut ? 1.7f : c.late >= 0 ? 0.5f : 0.0f);
    EXPECT_EQ(played.fault, "");
    ASSERT_TRUE(played.finished) << "still playing after " << kMatchCapSeconds << " s";
    if (c.beforeTheDeal) return;
    const std::int32_t bot = BOT_PLAYER_1_ID + 10 * static_cast<std::int32_t>(position);
    for (int i : remaining(t)) {
        EXPECT_EQ(t.photon(i)->seatOrder()[position], bot) << "device " << i;
        EXPECT_EQ(t.photon(i)->botForDeparted(leaver), bot) << "device " << i;
    }
}

// Each seed its own moment; every sixth seed one of the variants in turn.
std::vector<AnyMomentCase> anyMoments() {
    std::vector<AnyMomentCase> v;
    for (std::uint64_t s = 1; s <= 36; ++s) {
        AnyMomentCase c{s, s % 3 == 0 ? 2 : 4, 0, static_cast<float>((s * 37) % 300) / 10.0f};
        switch (s % 6) {
            case 0:  // early: the first card in flight, its colour being chosen, the first turns
                c.after = static_cast<float>((s * 617) % 5000) / 1000.0f;
                break;
            case 1:  // a device that hears everything late
                c.late = static_cast<int>((s / 6) % 2) + 1;
                break;
            case 2:  // a second departure, the new master's among them
                c.secondLeaver = 1 + static_cast<int>((s / 6) % 3);
                break;
            case 3:  // a cut link the server notices late
                c.cut = true;
                break;
            case 4:  // a private room of two to four
                c.privateRoom = true;
                c.people = 2 + static_cast<int>((s / 6) % 3);
                break;
            case 5:  // before the deal, in a random room of two or three that bots fill
                c.beforeTheDeal = true;
                c.people = 2 + static_cast<int>((s / 6) % 2);
                c.after = static_cast<float>((s * 613) % 25000) / 1000.0f;
                break;
        }
        c.leaver = static_cast<int>((s / 2) % static_cast<std::uint64_t>(c.people));
        if (c.late == c.leaver || c.late >= c.people) c.late = -1;
        if (c.secondLeaver == c.leaver || c.secondLeaver >= c.people) c.secondLeaver = -1;
        v.push_back(c);
    }
    return v;
}
INSTANTIATE_TEST_SUITE_P(Sweep, LeavesAtAnyMoment, ::testing::ValuesIn(anyMoments()),
                         [](const auto& param) { return "seed" + std::to_string(param.param.seed); });

// ---------------------------------------------------------------- the first card is a wild

// Three people in a private room, and the first card of the seed that turns up a wild; null when
// none of the seeds tried does. masterHearsLate: the master hears its own first card 300 ms
// after the others, and the table is handed back while only the others have it on their piles.
// Otherwise it is handed back once the chooser's colour picker is open.
std::unique_ptr<HubTable> firstCardWild(bool masterHearsLate) {
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        auto t = std::make_unique<HubTable>(3, seed);
        autoPlayAll(*t, seed);
        openPrivate(*t, 3);
        if (masterHearsLate) t->harness().hub().setDelay(t->harness().client(0), 300);
        t->photon(0)->PlayWithFriends();
        const bool landed = t->runUntil(
            [&] {
                const PhotonManager& p = *t->photon(1);
                return p.isGameStarted() && !p.tableSettling() && p.table().zentoDiscardPile.size() == 1;
            },
            10);
        if (!landed || t->photon(1)->table().currentZentoCard->cardValue != Card::ZentoCardValue::WILD_CARD)
            continue;
        if (masterHearsLate) {
            const PhotonManager& master = *t->photon(0);
            if (!master.tableSettling() && master.table().zentoDiscardPile.size() == 1) continue;
            return t;
        }
        const std::int32_t chooser = *t->photon(1)->table().currentPlayer();
        for (int i = 1; i < 3; ++i)
            if (idOf(*t, i) == chooser && t->runUntil([&] { return t->photon(i)->colorPickerOpen(); }, 1))
                return t;
    }
    return nullptr;
}

bool firstColourChosen(HubTable& t, int i) {
    return t.photon(i)->table().currentZentoCard->cardColor != Card::ZentoCardColor::BLACK;
}

TEST(FirstCardOfADealtMatch, TheMasterLeavingBeforeItAskedForTheColourLeavesTheChoiceToTheChooser) {
    auto table = firstCardWild(true);
    ASSERT_TRUE(table) << "no seed turned up a wild first";
    HubTable& t = *table;
    t.leave(0);
    t.harness().hub().setDelay(t.harness().client(0), 0);
    const std::int32_t chooser = *t.photon(1)->table().currentPlayer();
    int chooserDevice = -1;
    for (int i : remaining(t))
        if (idOf(t, i) == chooser) chooserDevice = i;
    ASSERT_GE(chooserDevice, 0) << "the chooser is a person still here";
    ASSERT_TRUE(
        t.runUntil([&] { return t.photon(chooserDevice)->colorPickerOpen() || firstColourChosen(t, 1); }, 3))
        << "nobody asks " << chooser << " for the first card's colour\n"
        << lastLogLines(t, 1);
    expectPlayedToTheEnd(t);
}

TEST(FirstCardOfADealtMatch, AChooserWhoLeavesWithThePickerOpenHasTheBotChooseAtOnce) {
    auto table = firstCardWild(false);
    ASSERT_TRUE(table) << "no seed turned up a wild first";
    HubTable& t = *table;
    const std::int32_t chooser = *t.photon(0)->table().currentPlayer();
    const int chooserDevice = idOf(t, 1) == chooser ? 1 : 2;
    const int other = 3 - chooserDevice;
    t.leave(chooserDevice);
    const double left = t.world(0).time();
    ASSERT_TRUE(t.runUntil([&] { return firstColourChosen(t, 0) && firstColourChosen(t, other); }, kAtOnce))
        << "the bot in the chooser's seat does not choose\n"
        << lastLogLines(t, 0);
    EXPECT_LT(t.world(0).time() - left, kAtOnce);
    const std::int32_t bot = BOT_PLAYER_1_ID + 10 * (chooserDevice);
    EXPECT_EQ(t.photon(0)->seatOrder()[static_cast<std::size_t>(chooserDevice)], bot);
    for (int i : {0, other}) EXPECT_FALSE(logHas(t, i, "Ignored COLOR_CHOOSEN")) << "device " << i;
    expectPlayedToTheEnd(t);
}

// ---------------------------------------------------------------- departures that change nothing

TEST(IgnoredDeparture, AfterGameOverTheTableStaysAsItWas) {
    HubTable t(3, 7);
    autoPlayAll(t, 7);
    openPrivate(t, 3);
    ASSERT_TRUE(t.click(0, &t.photon(0)->scene.playWithFriend->gameObject()));
    expectPlayedToTheEnd(t);
    const ZentoTable before = t.photon(0)->table();
    const auto seatsBefore = t.photon(1)->seats().size();
    const std::int32_t leaver = idOf(t, 2);

    t.leave(2);
    t.run(1);
    for (int i : {0, 1}) {
        EXPECT_EQ(t.photon(i)->table(), before) << "device " << i;
        EXPECT_TRUE(t.photon(i)->botIdentities().empty()) << "device " << i;
        EXPECT_EQ(t.photon(i)->botForDeparted(leaver), 0) << "device " << i;
        EXPECT_TRUE(t.photon(i)->isGameOver()) << "device " << i;
    }
    EXPECT_EQ(t.photon(1)->seats().size(), seatsBefore);
    EXPECT_EQ(masters(t), 1);
}

TEST(IgnoredDeparture, APersonWhoHeldNoSeatChangesNothing) {
    HubTable t(3, 9);
    AutoPlayerOptions options;
    for (int i = 0; i < 2; ++i) {
        options.seed = 900 + static_cast<std::uint64_t>(i);
        options.thinkMin = 0.5f;
        options.thinkMax = 1.5f;
        t.autoPlay(i, options);
    }
    openPrivate(t, 2);
    // The creator hears late: it starts the match before it hears of a third person, who is in
    // the room but was never seated.
    t.harness().hub().setDelay(t.harness().client(0), 1000);
    t.open(2, GameMode::JOIN_ROOM, std::to_string(t.photon(0)->roomCode()));
    ASSERT_TRUE(t.runUntil([&] { return t.inRoom(2); }, 1));
    ASSERT_EQ(t.photon(0)->seatOrder().size(), 2u);
    t.photon(0)->PlayWithFriends();
    t.run(1.5f);
    t.harness().hub().setDelay(t.harness().client(0), 0);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->isGameStarted() && t.photon(1)->isGameStarted(); }, 3));
    const std::vector<std::int32_t> seated = t.photon(0)->seatOrder();
    ASSERT_EQ(seated.size(), 2u);
    const std::int32_t outsider = idOf(t, 2);

    t.leave(2);
    t.run(0.2f);
    for (int i : {0, 1}) {
        EXPECT_EQ(t.photon(i)->seatOrder(), seated) << "device " << i;
        EXPECT_TRUE(t.photon(i)->botIdentities().empty()) << "device " << i;
        EXPECT_EQ(t.photon(i)->botForDeparted(outsider), 0) << "device " << i;
    }
    expectPlayedToTheEnd(t);
}

// ---------------------------------------------------------------- events that still name a leaver

TEST(LateEvent, ATurnAnnouncedToALeaverReachesTheBotInItsSeat) {
    HubTable t(4, 13);
    autoPlayAll(t, 13);
    openRandom(t, 4);
    ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t) && t.quiet(); }, 5));
    // The master hears everything late, so it announces the next turn before it hears that the
    // person to play has gone.
    t.harness().hub().setDelay(t.harness().client(0), 400);
    const std::int32_t leaver = idOf(t, 3);
    ASSERT_TRUE(t.runUntil(
        [&] {
            const ZentoTable& seen = t.photon(1)->table();
            return seen.currentPlayer() == leaver && t.photon(0)->table().currentPlayer() != leaver &&
                   seen.currentZentoCard && !isWild(*seen.currentZentoCard) && !t.photon(3)->isLocalTurn();
        },
        kMatchCapSeconds))
        << "the turn never came to the last seat";
    t.leave(3);
    // Once the master has announced the turn (to the leaver, as far as it knew), every device
    // has it for the bot.
    ASSERT_TRUE(t.runUntil(
        [&] {
            const auto& h = t.photon(1)->table().highlights;
            return t.quiet() && h && (*h)[0] != leaver &&
                   t.photon(0)->eventsHandled() == t.photon(1)->eventsHandled();
        },
        3));
    t.harness().hub().setDelay(t.harness().client(0), 0);
    for (int i : remaining(t)) {
        EXPECT_FALSE(logHas(t, i, "Ignored PLAYER_TURN")) << "device " << i;
        EXPECT_FALSE(logHas(t, i, "Ignored HIGHLIGHT_CARD")) << "device " << i;
        EXPECT_EQ(t.photon(i)->seatOrder()[3], BOT_PLAYER_4_ID);
    }
    const PlayedOn played = playToGameOver(t);
    EXPECT_EQ(played.fault, "");
    ASSERT_TRUE(played.finished);
    EXPECT_GT(countOf(played.turnsEnded, BOT_PLAYER_4_ID), 0);
}

TEST(LateEvent, ADealMadeWithAPersonWhoHadLeftSeatsABotInItsPlace) {
    HubTable t(3, 17);
    autoPlayAll(t, 17);
    openPrivate(t, 3);
    // The creator hears late: it deals to the three it knows while the third has already gone.
    t.harness().hub().setDelay(t.harness().client(0), 300);
    const std::int32_t leaver = idOf(t, 2);
    t.leave(2);
    t.run(0.1f);
    ASSERT_EQ(t.photon(0)->seatOrder().size(), 3u) << "the creator has not heard yet";
    t.photon(0)->PlayWithFriends();
    ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t) && t.quiet(); }, 5));
    t.run(0.5f);
    t.harness().hub().setDelay(t.harness().client(0), 0);
    for (int i : {0, 1}) {
        const PhotonManager& p = *t.photon(i);
        EXPECT_EQ(p.seatOrder(), (std::vector<std::int32_t>{idOf(t, 0), idOf(t, 1), BOT_PLAYER_3_ID}))
            << "device " << i;
        EXPECT_EQ(p.botForDeparted(leaver), BOT_PLAYER_3_ID) << "device " << i;
        EXPECT_EQ(p.table().handOf(leaver).size(), 0u) << "device " << i;
        EXPECT_FALSE(logHas(t, i, "no seat for")) << "device " << i;
    }
    expectSeatKeepsName(t, BOT_PLAYER_3_ID, "Player2");
    expectPlayedToTheEnd(t);
}

}  // namespace
}  // namespace zc::testing
