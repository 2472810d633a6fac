// People leaving a match on the real room hub: the master role moving on, bots taking over the
// seats of those who left, the waiting room shrinking before the deal, departures that change
// nothing, the local connection lost, and events that still name a leaver. Every device plays
// the real scene through the auto-player; each test ends with the match played on to game over
// (or the room back to waiting) with one master and, whenever nothing is on its way, the same
// table on every device still in the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/EventTable.h"
#include "match/PhotonManager.h"
#include "tests/match/HubTable.h"

namespace zc::testing {
namespace {

// Far more than a match takes; a match still running then is stuck.
constexpr float kMatchCapSeconds = 1500;
// The bots' thinking time in these tests: a move that comes much sooner was not scheduled.
constexpr std::int32_t kBotDelay = 2;
// Well inside kBotDelay: what the new master owes the table, it does in the first frames.
constexpr float kAtOnce = 0.3f;

void tune(HubTable& t, int i) {
    PhotonManager& p = *t.photon(i);
    p.TURN_DELAY = 4.0f;
    p.BOT_DELAY_MIN = kBotDelay;
    p.BOT_DELAY_MAX = kBotDelay;
}

void autoPlayAll(HubTable& t, std::uint64_t seed) {
    for (int i = 0; i < t.size(); ++i) {
        AutoPlayerOptions options;
        options.seed = seed * 100 + static_cast<std::uint64_t>(i);
        options.thinkMin = 0.5f; options.thinkMax = 1.5f; options.callPercent = 60; options.catchPercent = 80;
        t.autoPlay(i, options);
    }
}

void openRandom(HubTable& t, int people) {
    for (int i = 0; i < people; ++i) {
        t.open(i, GameMode::MULTIPLAYER);
        tune(t, i);
        t.run(0.5f);
    }
}

// Opens the private room on device 0 and lets devices 1 .. people-1 join it by its code.
void openPrivate(HubTable& t, int people) {
    t.open(0, GameMode::CREATE_ROOM);
    tune(t, 0);
    ASSERT_TRUE(t.runUntil([&] { return t.inRoom(0); }, 2));
    for (int i = 1; i < people; ++i) {
        t.open(i, GameMode::JOIN_ROOM, std::to_string(t.photon(0)->roomCode()));
        tune(t, i);
        ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->seatOrder().size() == static_cast<std::size_t>(i + 1); }, 2));
    }
}

std::vector<int> remaining(HubTable& t) {
    std::vector<int> devices;
    for (int i = 0; i < t.size(); ++i)
        if (!t.departed(i) && t.photon(i)) devices.push_back(i);
    return devices;
}

int masters(HubTable& t) {
    int n = 0;
    for (int i : remaining(t)) n += t.photon(i)->isMaster() ? 1 : 0;
    return n;
}

bool everyoneDealt(HubTable& t) {
    for (int i : remaining(t))
        if (!t.photon(i)->isGameStarted() || t.photon(i)->tableSettling()) return false;
    return true;
}

std::int32_t idOf(HubTable& t, int i) { return t.photon(i)->thisPlayerId(); }

std::string lastLogLines(HubTable& t, int device) {
    const auto& lines = t.world(device).log().lines();
    std::ostringstream out;
    for (std::size_t k = lines.size() > 25 ? lines.size() - 25 : 0; k < lines.size(); ++k) out << lines[k].text << "\n";
    return out.str();
}

bool logHas(HubTable& t, int device, const std::string& part) {
    for (const auto& line : t.world(device).log().lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

std::string listOf(const std::vector<std::int32_t>& ids) {
    std::ostringstream out;
    for (std::int32_t id : ids) out << id << " ";
    return out.str();
}

// The fields in which two copies of the table part, for a failure message.
std::string differences(const ZentoTable& a, const ZentoTable& b) {
    std::ostringstream out;
    if (a.zentoCards != b.zentoCards) out << " draw pile (" << a.zentoCards.size() << " / " << b.zentoCards.size() << ")";
    if (a.zentoDiscardPile != b.zentoDiscardPile)
        out << " discard pile [" << listOf(a.zentoDiscardPile) << "] / [" << listOf(b.zentoDiscardPile) << "]";
    if (!(a.zentoPlayersCard == b.zentoPlayersCard)) {
        out << " hands";
        for (const auto& [id, hand] : a.zentoPlayersCard)
            if (hand != b.handOf(id)) out << " " << id << ": [" << listOf(hand) << "] / [" << listOf(b.handOf(id)) << "]";
    }
    if (a.zentoPlayers != b.zentoPlayers) out << " seats [" << listOf(a.zentoPlayers) << "] / [" << listOf(b.zentoPlayers) << "]";
    if (a.zentoGamePlayerIndex != b.zentoGamePlayerIndex)
        out << " turn index " << a.zentoGamePlayerIndex << " / " << b.zentoGamePlayerIndex;
    if (a.isDirectionLeft != b.isDirectionLeft) out << " direction";
    if (a.currentZentoCard != b.currentZentoCard) out << " top card";
    if (a.highlights != b.highlights)
        out << " highlights " << (a.highlights ? (*a.highlights)[0] : -1) << " / " << (b.highlights ? (*b.highlights)[0] : -1);
    if (a.zentoPlayerSelectedColor != b.zentoPlayerSelectedColor) out << " selected colour";
    if (a.draw4SentPlayerId != b.draw4SentPlayerId)
        out << " draw4SentPlayerId " << a.draw4SentPlayerId << " / " << b.draw4SentPlayerId;
    if (a.hasSameColorCards != b.hasSameColorCards)
        out << " hasSameColorCards " << a.hasSameColorCards << " / " << b.hasSameColorCards;
    if (a.challengeZentoPlayerId != b.challengeZentoPlayerId)
        out << " challengeZentoPlayerId " << a.challengeZentoPlayerId << " / " << b.challengeZentoPlayerId;
    if (a.lastChallengedPlayerId != b.lastChallengedPlayerId)
        out << " lastChallengedPlayerId " << a.lastChallengedPlayerId << " / " << b.lastChallengedPlayerId;
    if (a.isDrawFourWildCard != b.isDrawFourWildCard) out << " isDrawFourWildCard";
    return out.str();
}

// How the rest of a match went on the devices still in the room.
struct PlayedOn {
    bool finished = false;
    std::string fault;  // the first time tables parted or the room had not one master
    long long comparisons = 0;
    std::map<std::int32_t, int> turnsEnded;  // by seat, as one remaining device saw them
};

// noticeLag: how long room notices may still be on their way (a late device, a cut link the
// server has not noticed yet); quiet() counts match events only.
PlayedOn playToGameOver(HubTable& t, float noticeLag = 0) {
    PlayedOn out;
    // A departure just made reaches the others on their next ticks.
    t.harness().settle();
    const double noticesIn = t.world(0).time() + noticeLag;
    const auto devices = remaining(t);
    std::optional<std::int32_t> lastMover;
    out.finished = t.runUntil(
        [&] {
            if (out.fault.empty() && t.world(0).time() >= noticesIn && everyoneDealt(t) && t.quiet()) {
                ++out.comparisons;
                std::ostringstream why;
                if (masters(t) != 1) why << masters(t) << " masters";
                for (int i : devices)
                    if (t.photon(i)->table() != t.photon(devices[0])->table())
                        why << "device " << i << " differs from device " << devices[0] << ":"
                            << differences(t.photon(i)->table(), t.photon(devices[0])->table()) << "\n--- " << i << " ---\n"
                            << lastLogLines(t, i) << "--- " << devices[0] << " ---\n" << lastLogLines(t, devices[0]);
                if (!why.str().empty()) out.fault = "at " + std::to_string(t.world(0).time()) + " s: " + why.str();
            }
            const auto mover = t.photon(devices[0])->table().currentPlayer();
            if (lastMover && mover != lastMover) ++out.turnsEnded[*lastMover];
            lastMover = mover;
            for (int i : devices)
                if (!t.photon(i)->isGameOver()) return false;
            return true;
        },
        kMatchCapSeconds);
    return out;
}

int countOf(const std::map<std::int32_t, int>& counts, std::int32_t id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

void expectPlayedToTheEnd(HubTable& t) {
    const PlayedOn played = playToGameOver(t);
    EXPECT_EQ(played.fault, "");
    ASSERT_TRUE(played.finished) << "still playing after " << kMatchCapSeconds << " s";
    EXPECT_GT(played.comparisons, 10);
    const auto devices = remaining(t);
    for (int i : devices) EXPECT_EQ(t.photon(i)->ranking(), t.photon(devices[0])->ranking()) << "device " << i;
}

// The seat the bot took shows the leaver's name, in its view and in the bot's identity.
void expectSeatKeepsName(HubTable& t, std::int32_t botId, const std::string& name) {
    for (int i : remaining(t)) {
        const PhotonManager& p = *t.photon(i);
        ASSERT_TRUE(p.botIdentities().count(botId)) << "device " << i;
        EXPECT_EQ(p.botIdentities().at(botId).name, name) << "device " << i;
        EXPECT_EQ(p.getPlayerName(botId), name) << "device " << i;
        const auto seat = p.seats().find(botId);
        if (!p.isGameStarted()) continue;
        ASSERT_NE(seat, p.seats().end()) << "device " << i;
        for (const auto& view : p.views())
            if (view.view == seat->second.view) {
                ASSERT_TRUE(view.name);
                EXPECT_EQ(view.name->text, name) << "device " << i;
            }
    }
}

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
    OTHER_PERSONS_TURN,              // device 2 is on its turn
    LEAVERS_TURN,                    // the leaver is on its turn
    LEAVERS_DRAW_FOUR_ANSWER,        // the leaver is to answer a draw four
    LEAVERS_PLAY_AFTER_CHALLENGE,    // the leaver challenged a draw four with success and plays next
    BOTS_TURN,                       // a bot is on its turn
    BOTS_DRAW_FOUR_ANSWER,           // a bot is to answer a draw four
};

struct SeatLeavesCase {
    const char* name;
    int people;  // a random match; bots fill the rest
    int leaver;  // device; 0 is the master
    Moment moment;
};

void PrintTo(const SeatLeavesCase& c, std::ostream* os) { *os << c.name; }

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
    const auto position = static_cast<std::size_t>(std::find(seats.begin(), seats.end(), leaver) - seats.begin());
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
            << "the seat that was to move (" << moverSeat << ") still waits\n" << lastLogLines(t, master);
        EXPECT_LT(t.world(master).time() - left, kAtOnce);
        EXPECT_FALSE(t.photon(master)->isNewMasterPending());
        if (c.moment == Moment::BOTS_DRAW_FOUR_ANSWER || c.moment == Moment::LEAVERS_DRAW_FOUR_ANSWER) {
            EXPECT_EQ(t.photon(master)->table().hasSameColorCards, SAME_COLOR_CARDS_UNSET) << "the draw four is answered";
        }
    }

    const PlayedOn played = playToGameOver(t);
    EXPECT_EQ(played.fault, "");
    ASSERT_TRUE(played.finished) << "still playing after " << kMatchCapSeconds << " s";
    EXPECT_GT(played.comparisons, 10);
    EXPECT_GT(countOf(played.turnsEnded, bot), 0) << "the master plays the leaver's seat";
    for (int i : remaining(t)) EXPECT_EQ(t.photon(i)->ranking(), t.photon(master)->ranking()) << "device " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SeatLeaves,
    ::testing::Values(
        SeatLeavesCase{"masterDuringAnotherPersonsTurn", 4, 0, Moment::OTHER_PERSONS_TURN},
        SeatLeavesCase{"masterDuringItsOwnTurn", 4, 0, Moment::LEAVERS_TURN},
        SeatLeavesCase{"masterDuringABotsTurn", 2, 0, Moment::BOTS_TURN},
        SeatLeavesCase{"masterDuringABotsDrawFourAnswer", 2, 0, Moment::BOTS_DRAW_FOUR_ANSWER},
        SeatLeavesCase{"masterOwingADrawFourAnswer", 4, 0, Moment::LEAVERS_DRAW_FOUR_ANSWER},
        SeatLeavesCase{"personDuringItsOwnTurn", 4, 2, Moment::LEAVERS_TURN},
        SeatLeavesCase{"personOwingADrawFourAnswer", 4, 2, Moment::LEAVERS_DRAW_FOUR_ANSWER},
        SeatLeavesCase{"personOwingThePlayAfterItsChallenge", 4, 2, Moment::LEAVERS_PLAY_AFTER_CHALLENGE}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- anyone leaving at any moment

struct AnyMomentCase {
    std::uint64_t seed;
    int people;   // a random match; bots fill the rest
    int leaver;   // device
    float after;  // seconds after the deal
    int late = -1;          // a device that hears everything 300 ms late
    int secondLeaver = -1;  // a device that leaves `after` seconds after the first
    bool cut = false;       // the first leaver's connection is cut instead
    bool privateRoom = false;  // the people meet by code and the creator starts
    bool beforeTheDeal = false;  // `after` counts from the last arrival
};

void PrintTo(const AnyMomentCase& c, std::ostream* os) {
    *os << c.people << " people" << (c.privateRoom ? " by code" : "") << ", device " << c.leaver
        << (c.cut ? " is cut off " : " leaves ") << c.after << (c.beforeTheDeal ? " s after the arrivals" : " s after the deal");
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
    const auto position = static_cast<std::size_t>(std::find(seats.begin(), seats.end(), leaver) - seats.begin());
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
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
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
        if (!landed || t->photon(1)->table().currentZentoCard->cardValue != Card::ZentoCardValue::WILD_CARD) continue;
        if (masterHearsLate) {
            const PhotonManager& master = *t->photon(0);
            if (!master.tableSettling() && master.table().zentoDiscardPile.size() == 1) continue;
            return t;
        }
        const std::int32_t chooser = *t->photon(1)->table().currentPlayer();
        for (int i = 1; i < 3; ++i)
            if (idOf(*t, i) == chooser && t->runUntil([&] { return t->photon(i)->colorPickerOpen(); }, 1)) return t;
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
    ASSERT_TRUE(t.runUntil([&] { return t.photon(chooserDevice)->colorPickerOpen() || firstColourChosen(t, 1); }, 3))
        << "nobody asks " << chooser << " for the first card's colour\n" << lastLogLines(t, 1);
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
        << "the bot in the chooser's seat does not choose\n" << lastLogLines(t, 0);
    EXPECT_LT(t.world(0).time() - left, kAtOnce);
    const std::int32_t bot = BOT_PLAYER_1_ID + 10 * (chooserDevice);
    EXPECT_EQ(t.photon(0)->seatOrder()[static_cast<std::size_t>(chooserDevice)], bot);
    for (int i : {0, other}) EXPECT_FALSE(logHas(t, i, "Ignored COLOR_CHOOSEN")) << "device " << i;
    expectPlayedToTheEnd(t);
}

// ---------------------------------------------------------------- the bot fill-in

class LeavesDuringFillIn : public ::testing::TestWithParam<int> {};

TEST_P(LeavesDuringFillIn, ABotTakesTheSeatAtOnceAndTheFillInGoesOnToTheDeal) {
    const int leaver = GetParam();
    const int stays = 1 - leaver;
    HubTable t(2, 3);
    autoPlayAll(t, 3);
    openRandom(t, 2);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(stays)->seatOrder().size() == 3; }, 20)) << "bot 50 joins";
    ASSERT_FALSE(t.photon(stays)->isGameStarted());
    const std::int32_t bot = BOT_PLAYER_1_ID + 10 * leaver;

    t.leave(leaver);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(stays)->seatOrder()[static_cast<std::size_t>(leaver)] == bot; }, 0.2f))
        << "the seat is the bot's at once";
    expectSeatKeepsName(t, bot, "Player" + std::to_string(leaver));
    EXPECT_TRUE(t.photon(stays)->isMaster());

    const double left = t.world(stays).time();
    ASSERT_TRUE(t.runUntil([&] { return t.photon(stays)->isGameStarted(); }, 25));
    EXPECT_EQ(t.photon(stays)->seatOrder()[2], BOT_PLAYER_3_ID);
    EXPECT_EQ(t.photon(stays)->seatOrder().back(), BOT_PLAYER_4_ID);
    EXPECT_EQ(t.photon(stays)->seatOrder().size(), 4u);
    if (leaver == 0) {
        // The old master's next bot went with it: the new master waits for people once more.
        EXPECT_NEAR(t.world(stays).time() - left, t.photon(stays)->BOTS_START_TIME, 0.2);
    }
    EXPECT_EQ(t.photon(stays)->table().handOf(bot).size(), 7u) << "the leaver's seat is dealt like any";
    expectPlayedToTheEnd(t);
}

INSTANTIATE_TEST_SUITE_P(Leavers, LeavesDuringFillIn, ::testing::Values(1, 0),
                         [](const auto& param) { return param.param == 0 ? "theMaster" : "anotherPerson"; });

// ---------------------------------------------------------------- the waiting room

// The master alone again: every other seat searches and the room takes people once more.
void expectSearchingAlone(HubTable& t, int i) {
    const PhotonManager& p = *t.photon(i);
    EXPECT_TRUE(p.isMaster());
    ASSERT_EQ(p.views().size(), 4u);
    for (int v = 1; v < 4; ++v) {
        EXPECT_EQ(p.views()[static_cast<std::size_t>(v)].name->text, "") << "view " << v;
        EXPECT_FALSE(p.views()[static_cast<std::size_t>(v)].pic->gameObject().activeSelf()) << "view " << v;
    }
    EXPECT_EQ(p.scene.searchingMessage->text, "Searching For Players...");
    const auto room = t.harness().client(i).currentRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isVisible);
    EXPECT_TRUE(room->isOpen);
    EXPECT_EQ(p.seatOrder(), std::vector<std::int32_t>{p.thisPlayerId()});
    EXPECT_EQ(p.waitingSlots().front().ID, p.thisPlayerId());
    for (std::size_t s = 1; s < p.waitingSlots().size(); ++s) EXPECT_TRUE(p.waitingSlots()[s].empty()) << s;
}

TEST(WaitingRoom, ARandomRoomShrinksAsPeopleLeaveAndTakesNewcomersAgain) {
    HubTable t(4);
    openRandom(t, 3);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->seatOrder().size() == 3; }, 2));
    const std::int32_t first = idOf(t, 0), third = idOf(t, 2);

    t.leave(1);
    t.run(0.1f);
    for (int i : {0, 2}) {
        const PhotonManager& p = *t.photon(i);
        EXPECT_EQ(p.seatOrder(), (std::vector<std::int32_t>{first, third})) << "device " << i;
        ASSERT_EQ(p.waitingSlots().size(), 4u);
        EXPECT_EQ(p.waitingSlots()[0].ID, first) << "device " << i;
        EXPECT_EQ(p.waitingSlots()[1].ID, third) << "the later slot moves up, device " << i;
        EXPECT_TRUE(p.waitingSlots()[2].empty() && p.waitingSlots()[3].empty()) << "device " << i;
        EXPECT_TRUE(p.botIdentities().empty()) << "no bot before the fill-in, device " << i;
    }
    // The third person now sits at position 1: itself in view 0, the master in view 3, and the
    // other two views search.
    const PhotonManager& third3 = *t.photon(2);
    EXPECT_EQ(third3.views()[0].name->text, "You");
    EXPECT_EQ(third3.views()[3].name->text, "Player0");
    EXPECT_EQ(third3.views()[1].name->text, "");
    EXPECT_EQ(third3.views()[2].name->text, "");

    t.leave(2);
    t.run(0.1f);
    expectSearchingAlone(t, 0);

    // Open and visible again: random matchmaking brings the next person to this room.
    t.open(3, GameMode::MULTIPLAYER);
    tune(t, 3);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->seatOrder().size() == 2; }, 2));
    EXPECT_EQ(t.photon(3)->seatOrder(), t.photon(0)->seatOrder());
    EXPECT_EQ(t.photon(0)->views()[1].name->text, "Player3");
}

TEST(WaitingRoom, TheMasterLeavingARandomRoomLeavesTheNewMasterWaitingAFullBotWait) {
    HubTable t(2);
    autoPlayAll(t, 5);
    openRandom(t, 2);
    ASSERT_TRUE(t.runUntil([&] { return t.photon(1)->seatOrder().size() == 2; }, 2));
    // Ten seconds into the wait the second person's own wait would end in five.
    t.run(10);
    ASSERT_EQ(t.photon(1)->seatOrder().size(), 2u);
    t.leave(0);
    t.run(0.1f);
    const double left = t.world(1).time();
    expectSearchingAlone(t, 1);
    EXPECT_TRUE(t.photon(1)->botIdentities().empty());

    ASSERT_TRUE(t.runUntil([&] { return t.photon(1)->seatOrder().size() == 2; }, 20));
    EXPECT_EQ(t.photon(1)->seatOrder()[1], BOT_PLAYER_2_ID);
    EXPECT_NEAR(t.world(1).time() - left, t.photon(1)->BOTS_START_TIME, 0.2) << "a whole wait after the departure";
    ASSERT_TRUE(t.runUntil([&] { return t.photon(1)->isGameStarted(); }, 20));
    expectPlayedToTheEnd(t);
}

TEST(WaitingRoom, APrivateRoomsCreatorLeftAloneWaitsForPeopleAgain) {
    HubTable t(3);
    openPrivate(t, 2);
    t.leave(1);
    t.run(0.1f);
    expectSearchingAlone(t, 0);
    EXPECT_FALSE(t.photon(0)->isGameStarted());

    // The code still leads into the room, and the creator seats whoever comes.
    t.open(2, GameMode::JOIN_ROOM, std::to_string(t.photon(0)->roomCode()));
    ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->seatOrder().size() == 2 && t.inRoom(2); }, 2));
    EXPECT_EQ(t.photon(2)->seatOrder(), t.photon(0)->seatOrder());
    EXPECT_EQ(t.photon(0)->views()[1].name->text, "Player2");
    t.run(20);
    EXPECT_TRUE(t.photon(0)->botIdentities().empty()) << "no bots in a private room";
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
        options.thinkMin = 0.5f; options.thinkMax = 1.5f;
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

// ---------------------------------------------------------------- the local connection lost

GameObject* buttonIn(GameObject* panel, std::string_view name) {
    if (!panel) return nullptr;
    for (auto* button : panel->getComponentsInChildren<ui::Button>(true))
        if (button->gameObject().name() == name) return &button->gameObject();
    return nullptr;
}

enum class Where { RANDOM_BEFORE_THE_DEAL, PRIVATE_JOINER_BEFORE_THE_DEAL, PRIVATE_CREATOR_AFTER_THE_DEAL };

struct ConnectionLostCase {
    const char* name;
    Where where;
    const char* button;
    const char* scene;
};

void PrintTo(const ConnectionLostCase& c, std::ostream* os) { *os << c.name; }

class ConnectionLost : public ::testing::TestWithParam<ConnectionLostCase> {};

// Only a private room's creator that waits for its friends comes back by itself.
TEST_P(ConnectionLost, ShowsTheNoConnectionPanelAndStaysOff) {
    const ConnectionLostCase& c = GetParam();
    HubTable t(2, 19);
    autoPlayAll(t, 19);
    const int cut = c.where == Where::PRIVATE_JOINER_BEFORE_THE_DEAL ? 1 : 0;
    const int other = 1 - cut;
    if (c.where == Where::RANDOM_BEFORE_THE_DEAL) {
        openRandom(t, 2);
        ASSERT_TRUE(t.runUntil([&] { return t.photon(1)->seatOrder().size() == 2; }, 2));
    } else {
        openPrivate(t, 2);
    }
    if (c.where == Where::PRIVATE_CREATOR_AFTER_THE_DEAL) {
        t.photon(0)->PlayWithFriends();
        ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t); }, 3));
        t.run(3);
    }
    PhotonManager& lost = *t.photon(cut);
    const bool dealt = lost.isGameStarted();

    t.drop(cut);
    t.run(0.1f);
    ASSERT_TRUE(lost.scene.noInternetPanel->activeInHierarchy());
    // Longer than a creator takes to come back.
    t.run(5);
    EXPECT_FALSE(t.harness().client(cut).isConnected()) << "no reconnection";
    EXPECT_FALSE(t.harness().client(cut).isInRoom());
    EXPECT_TRUE(lost.scene.noInternetPanel->activeInHierarchy());
    EXPECT_EQ(lost.isGameStarted(), dealt);
    EXPECT_TRUE(lost.botIdentities().empty()) << "the cut device fills no seats";
    // The other person's device heard of the departure and is master now.
    EXPECT_TRUE(t.photon(other)->isMaster());
    if (dealt) {
        EXPECT_EQ(t.photon(other)->botForDeparted(lost.thisPlayerId()), BOT_PLAYER_1_ID);
    }

    ASSERT_TRUE(t.click(cut, buttonIn(lost.scene.noInternetPanel, c.button)));
    t.run(0.1f);
    EXPECT_EQ(t.world(cut).activeScene(), c.scene);
    if (dealt) expectPlayedToTheEnd(t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionLost,
    ::testing::Values(
        ConnectionLostCase{"randomBeforeTheDealOk", Where::RANDOM_BEFORE_THE_DEAL, "OkButton", "menu"},
        ConnectionLostCase{"randomBeforeTheDealOffline", Where::RANDOM_BEFORE_THE_DEAL, "OfflineButton", "offline"},
        ConnectionLostCase{"privateJoinerBeforeTheDeal", Where::PRIVATE_JOINER_BEFORE_THE_DEAL, "OkButton", "menu"},
        ConnectionLostCase{"privateCreatorAfterTheDeal", Where::PRIVATE_CREATOR_AFTER_THE_DEAL, "OfflineButton",
                           "offline"}),
    [](const auto& param) { return std::string(param.param.name); });

struct CreatorDropCase {
    const char* name;
    int people;
    // How long the server takes to notice the creator's cut link by itself: at once, or only
    // after the creator is back on a new connection (the old link may then still hold a seat).
    std::int64_t noticedAfterMs;
};

void PrintTo(const CreatorDropCase& c, std::ostream* os) { *os << c.name; }

class CreatorLosesItsConnection : public ::testing::TestWithParam<CreatorDropCase> {};

TEST_P(CreatorLosesItsConnection, RejoinsByCodeTakesTheMasterRoleBackAndThenPlays) {
    const CreatorDropCase& c = GetParam();
    HubTable t(std::max(c.people, 2), 11);
    autoPlayAll(t, 11);
    t.harness().hub().setDisconnectTimeoutMs(c.noticedAfterMs);
    openPrivate(t, c.people);
    const std::int32_t code = t.photon(0)->roomCode();
    const std::int32_t oldId = idOf(t, 0);

    t.harness().hub().dropConnection(t.harness().client(0));
    ASSERT_TRUE(t.runUntil([&] { return t.harness().client(0).isInRoom() && idOf(t, 0) != oldId; }, 5))
        << "the creator is back in its room";
    // The stale seat goes when the server notices the cut link.
    const auto seated = static_cast<std::size_t>(c.people);
    ASSERT_TRUE(t.runUntil(
        [&] {
            for (int i = 0; i < c.people; ++i)
                if (t.photon(i)->seatOrder().size() != seated) return false;
            return true;
        },
        static_cast<float>(c.noticedAfterMs) / 1000 + 2));
    t.run(0.5f);
    PhotonManager& creator = *t.photon(0);
    EXPECT_FALSE(creator.scene.noInternetPanel->activeInHierarchy());
    EXPECT_EQ(creator.roomCode(), code);
    const auto room = t.harness().client(0).currentRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name, std::to_string(code));
    EXPECT_TRUE(room->isOpen) << "the room still takes the friends who have the code";
    EXPECT_TRUE(creator.isMaster());
    EXPECT_EQ(masters(t), 1);
    // The creator came back last: it sits after the others now.
    std::vector<std::int32_t> order;
    for (int i = 1; i < c.people; ++i) order.push_back(idOf(t, i));
    order.push_back(creator.thisPlayerId());
    for (int i = 0; i < c.people; ++i) {
        const PhotonManager& p = *t.photon(i);
        EXPECT_EQ(p.seatOrder(), order) << "device " << i;
        for (std::size_t s = 0; s < 4; ++s)
            EXPECT_EQ(p.waitingSlots()[s].ID, s < order.size() ? order[s] : -1) << "device " << i << " slot " << s;
        EXPECT_NE(p.scene.searchingMessage->text, PhotonManager::GAME_STARTING) << "device " << i << ": nothing deals";
        EXPECT_FALSE(p.isGameStarted()) << "device " << i;
    }
    if (c.people == 1) {
        // Alone, it waits for its friends again, and the code still brings them in.
        EXPECT_TRUE(creator.scene.shareRoomIdPanel->activeInHierarchy());
        EXPECT_EQ(creator.scene.matchcode->text, std::to_string(code));
        t.open(1, GameMode::JOIN_ROOM, std::to_string(code));
        tune(t, 1);
        ASSERT_TRUE(t.runUntil([&] { return t.inRoom(1) && creator.seatOrder().size() == 2; }, 2));
        order.push_back(idOf(t, 1));
        EXPECT_EQ(t.photon(1)->seatOrder(), order);
    }
    EXPECT_TRUE(creator.scene.playWithFriend->interactable);

    ASSERT_TRUE(t.click(0, &creator.scene.playWithFriend->gameObject()));
    ASSERT_TRUE(t.runUntil([&] { return everyoneDealt(t); }, 3));
    EXPECT_EQ(creator.seatOrder(), order);
    EXPECT_TRUE(creator.botIdentities().empty());
    expectPlayedToTheEnd(t);
}

INSTANTIATE_TEST_SUITE_P(ServerNotices, CreatorLosesItsConnection,
                         ::testing::Values(CreatorDropCase{"aloneNoticedAtOnce", 1, 0},
                                           CreatorDropCase{"aloneNoticedAfterTheRejoin", 1, 3000},
                                           CreatorDropCase{"twoNoticedAtOnce", 2, 0},
                                           CreatorDropCase{"twoNoticedAfterTheRejoin", 2, 3000},
                                           CreatorDropCase{"threeNoticedAtOnce", 3, 0},
                                           CreatorDropCase{"threeNoticedAfterTheRejoin", 3, 3000}),
                         [](const auto& param) { return std::string(param.param.name); });

// While the creator's new connection is slow to come, a last friend arrives: the room counts the
// creator's dead link as a fourth player. Nobody deals a room whose master is that dead link,
// so once the server drops it the room must take the creator back and the four must play.
TEST(CreatorLosesItsConnectionWhileAFriendArrives, TheRoomTakesTheCreatorBackAndTheFourPlay) {
    HubTable t(4, 11);
    autoPlayAll(t, 11);
    t.harness().hub().setDisconnectTimeoutMs(3000);
    openPrivate(t, 3);
    const std::int32_t code = t.photon(0)->roomCode();
    t.harness().hub().setDelay(t.harness().client(0), 1000);
    t.harness().hub().dropConnection(t.harness().client(0));
    t.open(3, GameMode::JOIN_ROOM, std::to_string(code));
    tune(t, 3);
    ASSERT_TRUE(t.runUntil([&] { return t.inRoom(3); }, 1));
    t.run(5);
    t.harness().hub().setDelay(t.harness().client(0), 0);

    const bool dealt = t.runUntil([&] { return everyoneDealt(t); }, 10);
    for (int i = 0; i < 4; ++i) {
        const auto room = t.harness().client(i).currentRoom();
        EXPECT_TRUE(room && room->name == std::to_string(code)) << "device " << i << " is in the room";
        EXPECT_FALSE(t.photon(i)->scene.roomJoinFailedPanel->activeInHierarchy()) << "device " << i;
    }
    ASSERT_TRUE(dealt) << "the friends wait on \"" << t.photon(1)->scene.searchingMessage->text
                       << "\" in a closed room that nobody deals\n--- the creator ---\n" << lastLogLines(t, 0)
                       << "--- the new master ---\n" << lastLogLines(t, 1);
    EXPECT_EQ(masters(t), 1);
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
                   seen.currentZentoCard && !isWild(*seen.currentZentoCard) &&
                   !t.photon(3)->isLocalTurn();
        },
        kMatchCapSeconds))
        << "the turn never came to the last seat";
    t.leave(3);
    // Once the master has announced the turn (to the leaver, as far as it knew), every device
    // has it for the bot.
    ASSERT_TRUE(t.runUntil(
        [&] {
            const auto& h = t.photon(1)->table().highlights;
            return t.quiet() && h && (*h)[0] != leaver && t.photon(0)->eventsHandled() == t.photon(1)->eventsHandled();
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
        EXPECT_EQ(p.seatOrder(), (std::vector<std::int32_t>{idOf(t, 0), idOf(t, 1), BOT_PLAYER_3_ID})) << "device " << i;
        EXPECT_EQ(p.botForDeparted(leaver), BOT_PLAYER_3_ID) << "device " << i;
        EXPECT_EQ(p.table().handOf(leaver).size(), 0u) << "device " << i;
        EXPECT_FALSE(logHas(t, i, "no seat for")) << "device " << i;
    }
    expectSeatKeepsName(t, BOT_PLAYER_3_ID, "Player2");
    expectPlayedToTheEnd(t);
}

}  // namespace
}  // namespace zc::testing
