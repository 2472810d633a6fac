// The private match's invite button: a signed-in player's sends an app request carrying the
// room code; a guest's shares the code through the share sheet instead.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "match/PhotonManager.h"
#include "progression/ShareUrl.h"
#include "services/sharesheet/ShareSheet.h"
#include "tests/match/HubTable.h"
#include "tests/social/FakeSocial.h"

namespace zc {
namespace {

// Drives a one-seat table into a created room, clicks the real invite button and reads what
// reached the fakes. The constructor swaps in the fakes before opening the match, then ticks until
// seat 0 is in its room, so the code exists before a test asks for it. Each test then checks both
// outlets: the one that should receive the code and the one that should stay empty.
class MatchInviteTest : public ::testing::Test {
protected:
    MatchInviteTest() {
        World& world = t.world(0);
        world.provide<SocialSharing>(&sharing);
        world.provide<SocialNetwork>(&graph);
        world.provide<ShareSheet>(&sheet);
        t.open(0, GameMode::CREATE_ROOM);
        t.runUntil([&] { return t.inRoom(0); }, 2);
        t.tick();
    }
    bool clickInvite() {
        GameObject* panel = t.photon(0)->scene.shareRoomIdPanel;
        // A missing panel gives false, so the test stops at its ASSERT instead of dereferencing
        // null.
        return panel && t.click(0, panel->find("InviteButton"));
    }
    std::string code() { return std::to_string(t.photon(0)->roomCode()); }

    // Declared first because the fakes below are built from its world.
    testing::HubTable t{1};
    testing::FakeSocialSharing sharing{t.world(0)};
    testing::FakeGraph graph{t.world(0)};
    ShareSheetStandIn sheet{t.world(0).log()};
};

TEST_F(MatchInviteTest, ASignedInPlayersInviteSendsTheRoomCodeAsTheRequestsData) {
    ASSERT_TRUE(clickInvite());
    ASSERT_EQ(sharing.requests.size(), 1u);
    const AppRequestContent& asked = sharing.requests.front().content;
    EXPECT_EQ(asked.data, code());
    EXPECT_EQ(asked.message, "Join my Zento table: " + code());
    EXPECT_EQ(asked.title, "Zento private match");
    EXPECT_EQ(asked.maxRecipients, 1);
    EXPECT_TRUE(sheet.shared().empty());
}

TEST_F(MatchInviteTest, AGuestsInviteSharesTheCodeAsTextInstead) {
    graph.user.clear();
    ASSERT_TRUE(clickInvite());
    // Lets a share deferred to the next tick arrive before the sheet is read.
    t.tick();
    EXPECT_TRUE(sharing.requests.empty());
    ASSERT_EQ(sheet.shared().size(), 1u);
    const std::string& text = sheet.shared().front().text;
    EXPECT_NE(text.find(code()), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - kShareUrl.size()), kShareUrl);
}

}  // namespace
}  // namespace zc
