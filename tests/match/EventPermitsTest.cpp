// Who may send which event, and when: a seated player sending what only the master may, an
// event out of its phase, or one naming a player who is not the one to move, is refused (logged
// and counted) with the table unchanged, and the next good event is still taken.
#include <gtest/gtest.h>

#include <functional>

#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;  // the master, to move first
constexpr std::int32_t kOther = 3;  // a seated person, not the master

using Ints = std::vector<std::int32_t>;

struct RefusedEvent {
    const char* name;
    std::uint8_t code;
    std::function<rooms::Payload(ScriptedRoom&)> payload;
    std::int32_t sender;
};

Ints wholePile(ScriptedRoom& r) {
    const auto& t = r.photon().table();
    Ints pile = t.zentoCards;
    pile.insert(pile.end(), t.zentoDiscardPile.begin(), t.zentoDiscardPile.end());
    return pile;
}

const std::vector<RefusedEvent>& refusedEvents() {
    static const std::vector<RefusedEvent> events = {
        // The draw pile: only the master orders it, and it holds exactly the cards of both piles.
        {"pileFromASeatedPlayer", 26, [](ScriptedRoom& r) { return wholePile(r); }, kOther},
        {"pileFromThePlayerToMove", 26, [](ScriptedRoom& r) { return wholePile(r); }, kMe},
        {"emptyPile", 26, [](ScriptedRoom&) { return Ints{}; }, kRival},
        {"pileShortOfOneCard", 26,
         [](ScriptedRoom& r) {
             Ints pile = wholePile(r);
             pile.pop_back();
             return pile;
         },
         kRival},
        {"pileWithTheTopCardTwice", 26,
         [](ScriptedRoom& r) {
             Ints pile = wholePile(r);
             pile.back() = pile.front();
             return pile;
         },
         kRival},
        // What only the master sends, from a seated player who is not the master.
        {"skipNoticeFromASeatedPlayer", 47, [](ScriptedRoom&) { return std::int32_t{kMe}; }, kOther},
        {"fineFromASeatedPlayer", 46,
         [](ScriptedRoom& r) {
             const auto& pile = r.photon().table().zentoCards;
             return Ints{kMe, pile[0], pile[1]};
         },
         kOther},
        {"drawTwoFromASeatedPlayer", 29,
         [](ScriptedRoom& r) {
             const auto& pile = r.photon().table().zentoCards;
             return Ints{kMe, pile[0], pile[1], 1, 1};
         },
         kOther},
        {"botJoinFromASeatedPlayer", 44,
         [](ScriptedRoom&) {
             return Ints{kOther, 30, 0};
         },
         kOther},
        // The deal happens once, before the game begins.
        {"handDealtDuringPlay", 21,
         [](ScriptedRoom& r) {
             Ints words{kRival};
             for (std::size_t k = 0; k < 7; ++k) words.push_back(r.photon().table().zentoCards[k]);
             return words;
         },
         kRival},
        {"seatListDuringPlay", 27,
         [](ScriptedRoom&) {
             return Ints{kOther, kMe};
         },
         kRival},
        {"beginGameAgain", 34, [](ScriptedRoom&) { return rooms::NoPayload{}; }, kRival},
        {"botJoinDuringPlay", 44,
         [](ScriptedRoom&) {
             return Ints{kRival, 30, 0};
         },
         kRival},
        {"firstCardAgain", 25,
         [](ScriptedRoom& r) {
             return Ints{kRival, r.photon().table().zentoCards[0]};
         },
         kRival},
        // The turn is the mover's: announcements and moves name the player to move.
        {"turnOfAPlayerNotToMove", 30, [](ScriptedRoom&) { return std::int32_t{kOther}; }, kRival},
        {"highlightOfAPlayerNotToMove", 31,
         [](ScriptedRoom&) {
             return Ints{kMe, 0, 1, 5};
         },
         kRival},
        {"colourAskedOfAPlayerNotToMove", 32, [](ScriptedRoom&) { return std::int32_t{kOther}; }, kRival},
        {"playOutOfTurn", 33,
         [](ScriptedRoom& r) {
             return Ints{kOther, r.inHand(kOther, "Y1")};
         },
         kOther},
        {"drawOutOfTurn", 36,
         [](ScriptedRoom& r) {
             return Ints{kOther, r.photon().table().zentoCards[0]};
         },
         kOther},
        {"callOutOfTurn", 42, [](ScriptedRoom&) { return std::int32_t{kOther}; }, kOther},
        {"timeOutOfAPlayerNotToMove", 48, [](ScriptedRoom&) { return std::int32_t{kOther}; }, kOther},
        {"timeOutOfTheMoverFromAnotherPlayer", 48, [](ScriptedRoom&) { return std::int32_t{kRival}; },
         kOther},
        {"catchOfOneself", 45, [](ScriptedRoom&) { return std::int32_t{kOther}; }, kOther},
        {"lostChallengeFromABystander", 40,
         [](ScriptedRoom& r) {
             Ints words{kRival};
             for (std::size_t k = 0; k < 6; ++k) words.push_back(r.photon().table().zentoCards[k]);
             return words;
         },
         kOther},
        {"acceptedDrawFourWithoutADrawFour", 41,
         [](ScriptedRoom& r) {
             Ints words{kRival};
             for (std::size_t k = 0; k < 4; ++k) words.push_back(r.photon().table().zentoCards[k]);
             return words;
         },
         kRival},
        {"drawFourAnswerFromABystander", 39,
         [](ScriptedRoom& r) {
             Ints words{kRival};
             for (std::size_t k = 0; k < 4; ++k) words.push_back(r.photon().table().zentoCards[k]);
             return words;
         },
         kOther},
    };
    return events;
}

ScriptedRoomOptions threeSeats() {
    ScriptedRoomOptions options;
    options.others = {{kRival, "Rival"}, {kOther, "Other"}};
    return options;
}

void dealThreeSeats(ScriptedRoom& r) {
    // After a number card the second seat moves first: the rival, who is also the master.
    r.deal({{kMe, kRival, kOther},
            {"R7 G3 B5 Y9 Y2 G8 B1", "R1 R2 R3 R4 R6 R8 W", "Y1 Y3 Y4 Y6 G1 G2 B2"},
            "R5",
            "G9 G7 G6 G5"});
    r.turn(kRival, ZentoColor::RED, 5);
}

class RefusedEvents : public ::testing::TestWithParam<RefusedEvent> {};

TEST_P(RefusedEvents, AreCountedAndLeaveTheTableAsItWas) {
    ScriptedRoom r(threeSeats());
    dealThreeSeats(r);
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);
    const auto digest = r.photon().table().digest();
    const auto mark = r.mark();
    const long long refusedBefore = r.photon().eventsRefused();
    const rooms::Payload payload = GetParam().payload(r);
    r.world().log().clear();

    r.deliver(GetParam().code, payload, GetParam().sender);
    r.advance(0.5f);

    EXPECT_EQ(r.photon().table().digest(), digest);
    EXPECT_TRUE(r.codesSince(mark).empty());
    EXPECT_EQ(r.photon().eventsRefused(), refusedBefore + 1);
    bool logged = false;
    for (const auto& line : r.world().log().lines()) logged = logged || line.level <= LogLevel::Warn;
    EXPECT_TRUE(logged) << "refused without a log line";

    r.play(kRival, "R1");
    EXPECT_EQ(r.photon().table().handOf(kRival).size(), 6u);
    EXPECT_EQ(r.photon().eventsRefused(), refusedBefore + 1) << "a good event after it is taken";
}

INSTANTIATE_TEST_SUITE_P(Events, RefusedEvents, ::testing::ValuesIn(refusedEvents()),
                         [](const auto& param) { return std::string(param.param.name); });

// The master's rebuilt pile, the same cards in another order, is taken; the same from a seated
// player who is not the master is not.
TEST(DrawPileSender, OnlyTheMastersReorderedPileIsTaken) {
    ScriptedRoom r(threeSeats());
    dealThreeSeats(r);
    Ints pile = wholePile(r);
    std::reverse(pile.begin(), pile.end());

    r.deliver(26, pile, kOther);
    EXPECT_NE(r.photon().table().zentoCards, pile);

    r.deliver(26, pile, kRival);
    EXPECT_EQ(r.photon().table().zentoCards, pile);
    EXPECT_TRUE(r.photon().table().zentoDiscardPile.empty());
    EXPECT_EQ(r.photon().eventsRefused(), 1);
}

}  // namespace
}  // namespace zc::testing
