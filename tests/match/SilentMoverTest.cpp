// A person whose device stays connected but silent on its turn cannot hold the table: the master
// waits the turn time and a grace, then sends what that device would have sent on the time-out.
#include <gtest/gtest.h>

#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;     // the master
constexpr std::int32_t kRival = 2;  // a person whose device never answers
constexpr float kTurn = 4.0f;

struct SilentRoom {
    explicit SilentRoom(const std::string& firstCard, const std::string& myHand = "R1 R2 R3 R4 R6 R8 W4") {
        ScriptedRoomOptions options;
        options.masterActor = kMe;
        r = std::make_unique<ScriptedRoom>(options);
        r->photon().TURN_DELAY = kTurn;
        r->deal({{kMe, kRival}, {myHand, "G1 G2 G3 G4 G6 G8 G9"}, firstCard});
    }
    std::unique_ptr<ScriptedRoom> r;
};

float grace() {
    return PhotonManager::SILENT_MOVER_GRACE;
}

TEST(SilentMover, TheMasterEndsTheTurnOnceTheTurnTimeAndTheGraceHavePassed) {
    SilentRoom s("R5");
    ScriptedRoom& r = *s.r;
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);
    const auto mark = r.mark();

    r.advance(kTurn + grace() - 0.2f);
    for (const auto code : r.codesSince(mark)) EXPECT_NE(code, 48) << "too early";
    r.advance(0.4f);

    const auto ended = r.lastRaised(EventCode::PLAYER_TURN_ENDS);
    ASSERT_TRUE(ended);
    EXPECT_EQ(words(ended->payload), std::vector<std::int32_t>{kRival});
    EXPECT_EQ(r.photon().table().currentPlayer(), kMe) << "every device ends the turn on the master's word";

    // The silent device's own time-out, arriving late, finds the turn over.
    const long long refused = r.photon().eventsRefused();
    r.deliver(48, std::int32_t{kRival}, kRival);
    EXPECT_EQ(r.photon().table().currentPlayer(), kMe);
    EXPECT_EQ(r.photon().eventsRefused(), refused + 1);
}

TEST(SilentMover, APlayerWhoActsInTimeIsNotTimedOut) {
    SilentRoom s("R5");
    ScriptedRoom& r = *s.r;
    r.advance(kTurn - 1);
    r.deliver(36, std::vector<std::int32_t>{kRival, r.photon().table().zentoCards[0]}, kRival);
    ASSERT_EQ(r.photon().table().currentPlayer(), kMe);
    const auto mark = r.mark();
    r.advance(grace() + 1);
    for (const auto& e : r.raisedSince(mark))
        if (e.code == 48) {
            EXPECT_NE(words(e.payload), std::vector<std::int32_t>{kRival});
        }
}

TEST(SilentMover, ASilentChooserOfTheFirstColourGetsARandomOne) {
    SilentRoom s("W");
    ScriptedRoom& r = *s.r;
    r.advance(kTurn + grace() + 0.2f);
    const auto chosen = r.lastRaised(EventCode::COLOR_CHOOSEN);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(words(chosen->payload)[0], kRival);
    EXPECT_EQ(r.photon().table().currentPlayer(), kMe) << "the player after the chooser moves first";
}

TEST(SilentMover, ASilentAnswerToADrawFourIsAChallenge) {
    constexpr std::int32_t kOther = 3;
    ScriptedRoomOptions options;
    options.masterActor = kMe;
    options.others = {{kRival, "Rival"}, {kOther, "Other"}};
    ScriptedRoom r(options);
    r.photon().TURN_DELAY = kTurn;
    // The other player moves first and plays a draw four, holding no red; the rival must answer.
    r.deal({{kMe, kOther, kRival},
            {"R1 R2 R3 R4 R6 R8 R9", "G5 B2 B3 Y4 Y6 G8 W4", "G1 G2 G3 G4 G6 G8 G9"},
            "R5"});
    ASSERT_EQ(r.photon().table().currentPlayer(), kOther);
    r.send(PushedWildFourCard{kOther, r.inHand(kOther, "W4"), ZentoColor::BLUE, false}, kOther);
    ASSERT_EQ(r.photon().table().currentPlayer(), kRival);
    const std::size_t rivalCards = r.photon().table().handOf(kRival).size();

    r.advance(kTurn + grace() + 0.2f);
    const auto six = r.lastRaised(EventCode::DRAW_SIX_CARDS);
    ASSERT_TRUE(six) << "the draw four was fair: the challenge fails and the rival draws six";
    EXPECT_EQ(words(six->payload)[0], kRival);
    EXPECT_EQ(r.photon().table().handOf(kRival).size(), rivalCards + 6);
    EXPECT_EQ(r.photon().table().currentPlayer(), kMe);
}

}  // namespace
}  // namespace zc::testing
