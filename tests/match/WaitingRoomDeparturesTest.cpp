// People leaving before the deal on the real room hub: a seat given to a bot at once while the
// bot fill-in is under way, and the waiting room shrinking as people leave, its master role
// moving on, and taking newcomers again. Every device plays the real scene through the
// auto-player; a test whose room goes on to a deal ends with the match played on to game over
// with one master and the same table on every device still in the room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "tests/match/DepartureHarness.h"

namespace zc::testing {
namespace {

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
    ASSERT_TRUE(t.runUntil(
        [&] { return t.photon(stays)->seatOrder()[static_cast<std::size_t>(leaver)] == bot; }, 0.2f))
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
    EXPECT_NEAR(t.world(1).time() - left, t.photon(1)->BOTS_START_TIME, 0.2)
        << "a whole wait after the departure";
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

}  // namespace
}  // namespace zc::testing
