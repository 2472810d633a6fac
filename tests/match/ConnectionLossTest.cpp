// A device losing its connection to the real room hub: the no-connection panel and where its
// buttons lead, the others going on without it, and a private room's creator that comes back by
// its code and takes the master role back, also while a last friend arrives. Every device plays
// the real scene through the auto-player; a test whose room deals ends with the match played on
// to game over with one master and the same table on every device still in the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "tests/match/DepartureHarness.h"

namespace zc::testing {
namespace {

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

void PrintTo(const ConnectionLostCase& c, std::ostream* os) {
    *os << c.name;
}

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
    ::testing::Values(ConnectionLostCase{"randomBeforeTheDealOk", Where::RANDOM_BEFORE_THE_DEAL, "OkButton",
                                         "menu"},
                      ConnectionLostCase{"randomBeforeTheDealOffline", Where::RANDOM_BEFORE_THE_DEAL,
                                         "OfflineButton", "offline"},
                      ConnectionLostCase{"privateJoinerBeforeTheDeal", Where::PRIVATE_JOINER_BEFORE_THE_DEAL,
                                         "OkButton", "menu"},
                      ConnectionLostCase{"privateCreatorAfterTheDeal", Where::PRIVATE_CREATOR_AFTER_THE_DEAL,
                                         "OfflineButton", "offline"}),
    [](const auto& param) { return std::string(param.param.name); });

struct CreatorDropCase {
    const char* name;
    int people;
    // How long the server takes to notice the creator's cut link by itself: at once, or only
    // after the creator is back on a new connection (the old link may then still hold a seat).
    std::int64_t noticedAfterMs;
};

void PrintTo(const CreatorDropCase& c, std::ostream* os) {
    *os << c.name;
}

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
            EXPECT_EQ(p.waitingSlots()[s].ID, s < order.size() ? order[s] : -1)
                << "device " << i << " slot " << s;
        EXPECT_NE(p.scene.searchingMessage->text, PhotonManager::GAME_STARTING)
            << "device " << i << ": nothing deals";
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
                       << "\" in a closed room that nobody deals\n--- the creator ---\n"
                       << lastLogLines(t, 0) << "--- the new master ---\n"
                       << lastLogLines(t, 1);
    EXPECT_EQ(masters(t), 1);
    expectPlayedToTheEnd(t);
}

}  // namespace
}  // namespace zc::testing
