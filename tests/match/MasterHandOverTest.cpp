// The master role moving while the old master's events are still on their way or were lost:
// one device in a scripted room, the departures and hand-overs staged notice by notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

rooms::PlayerRecord record(std::int32_t id, const std::string& name, bool master = false) {
    rooms::PlayerRecord p;
    p.actorNumber = id;
    p.nickname = name;
    p.isMaster = master;
    return p;
}

// The room's two notices for a master that leaves, in the order the room gives them.
void masterLeaves(ScriptedRoom& r, std::int32_t leaver, std::int32_t newMaster) {
    auto& others = r.room().others;
    others.erase(std::remove_if(others.begin(), others.end(),
                                [&](const rooms::PlayerRecord& p) { return p.actorNumber == leaver; }),
                 others.end());
    r.room().masterActor = newMaster;
    r.photon().OnMasterClientSwitched(record(newMaster, "Me", true));
    r.photon().OnPlayerLeftRoom(record(leaver, "Rival"));
    r.frame();
}

bool movedFor(ScriptedRoom& r, std::size_t mark, std::int32_t player) {
    for (const auto& e : r.raisedSince(mark)) {
        const auto code = static_cast<EventCode>(e.code);
        const bool move = code == EventCode::PUSHED_ZENTO_CARD || code == EventCode::FROM_DECK_TO_PLAYER ||
                          code == EventCode::FROM_DECK_TO_DISCARD_PILE ||
                          code == EventCode::PUSHED_WILD_CARD || code == EventCode::PUSHED_WILD_FOUR_CARD;
        const auto w = words(e.payload);
        if (move && !w.empty() && w[0] == player) return true;
    }
    return false;
}

const ScriptedDeal kBotFirst{{2, 40, 1},
                             {"B7 G3 Y9 Y2 G8 B1 R6", "R1 R2 R3 R4 R8 R9 G9", "R7 B3 B4 G4 G5 Y5 Y6"},
                             "R5",
                             "G1 G2 G6 G7 Y1"};

TEST(MasterHandOver, ABotsFirstTurnAnnouncedWhileThisFirstCardFliesIsPlayedOnceItLands) {
    ScriptedRoom r;
    r.send(OfflinePlayerJoined{2, 40, 0});
    r.deal(kBotFirst, 0.0f);
    r.frame();
    ASSERT_TRUE(r.photon().tableSettling());
    // The old master's first turn arrives before this device's own first card has landed...
    r.send(PlayerTurn{40});
    r.send(HighlightCard{40, ZentoColor::RED, Card::CONSIDER_COLOR, 5});
    const auto mark = r.mark();
    // ...and then it leaves: the bot's move, scheduled on the old master, went with it.
    masterLeaves(r, 2, 1);
    r.advance(3.0f);
    EXPECT_TRUE(movedFor(r, mark, 40)) << "nobody moves for bot 40";
    for (const auto& e : r.raisedSince(mark))
        if (static_cast<EventCode>(e.code) == EventCode::PLAYER_TURN) {
            EXPECT_NE(words(e.payload).at(0), 40) << "the first turn is not announced a second time";
        }
}

TEST(MasterHandOver, ASecondFirstCardIsIgnoredAndLeavesNothingBehind) {
    ScriptedRoom r;
    r.send(OfflinePlayerJoined{2, 40, 0});
    r.deal(kBotFirst);
    r.turn(40, ZentoColor::RED, 5);
    const std::int32_t first = r.photon().table().zentoDiscardPile.front();
    const std::uint64_t before = r.photon().table().digest();
    r.send(DrawnBeginCard{40, first});
    r.advance(1.0f);
    EXPECT_EQ(r.photon().table().digest(), before);
    r.play(40, "R1");
    r.turn(1, ZentoColor::RED, 1);
    masterLeaves(r, 2, 1);
    // The old master's seat is bot 30 now, and this device plays it once its turn comes.
    const auto mark = r.mark();
    r.send(PushedZentoCard{1, r.inHand(1, "R7")}, 1);
    r.advance(12.0f);
    EXPECT_TRUE(movedFor(r, mark, 30)) << "a credit left over from the second first card swallowed the move";
}

TEST(MasterHandOver, WhatTheMasterSentBeforeHandingTheRoleOverStillCounts) {
    ScriptedRoomOptions o;
    o.others = {{2, "Rival", "Empty:0"}, {3, "Third", "Empty:0"}};
    ScriptedRoom r(o);
    r.deal({{2, 3, 1},
            {"B7 G3 Y9 Y2 G8 B1 R6", "R1 R2 R3 R4 R8 R9 G9", "R7 B3 B4 G4 G5 Y5 Y6"},
            "R5",
            "G1 G2 G6 G7 Y1"});
    r.turn(3, ZentoColor::RED, 5);
    r.play(3, "R1");
    // The role moves to this device (a creator taking it back) before the old master's
    // announcement of that step arrives.
    r.room().masterActor = 1;
    r.photon().OnMasterClientSwitched(record(1, "Me", true));
    r.send(PlayerTurn{1}, 2);
    r.send(HighlightCard{1, ZentoColor::RED, Card::CONSIDER_COLOR, 1}, 2);
    EXPECT_TRUE(r.photon().isLocalTurn()) << "the old master's announcement was dropped";
    r.send(PushedZentoCard{1, r.inHand(1, "R7")}, 1);
    r.advance(0.5f);
    r.send(PushedZentoCard{2, r.inHand(2, "R6")}, 2);
    r.advance(0.5f);
    // A later departure resends nothing stale.
    const auto mark = r.mark();
    auto& others = r.room().others;
    others.erase(std::remove_if(others.begin(), others.end(),
                                [](const rooms::PlayerRecord& p) { return p.actorNumber == 3; }),
                 others.end());
    r.photon().OnPlayerLeftRoom(record(3, "Third"));
    r.frame();
    for (const auto& e : r.raisedSince(mark)) {
        if (static_cast<EventCode>(e.code) != EventCode::PLAYER_TURN) continue;
        EXPECT_EQ(words(e.payload).at(0), r.photon().table().currentPlayer().value_or(-1))
            << "a turn announced for someone not to move";
    }
    for (const auto& line : r.world().log().lines())
        EXPECT_EQ(line.text.find("Dropped event"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace zc::testing
