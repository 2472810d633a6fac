// The first card of a game: it is turned up half a second after its announcement, flies to the
// pile for half a second, and only when it has landed does its effect decide who begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "table/CardMotion.h"
#include "tests/match/ScriptedRoom.h"
#include "tests/support/RecordingAudio.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;

TEST(FirstCard, TheMasterAnnouncesTheFirstTurnOnlyAfterTheCardHasLanded) {
    ScriptedRoomOptions options;
    options.masterActor = kMe;
    ScriptedRoom r(options);
    r.deal({{kMe, kRival}, {"R1 R2 R3 R4 R6 R8 R9", "G1 G2 G3 G4 G6 G8 G9"}, "R5"}, 0);
    const auto announced = r.lastRaised(EventCode::DRAWN_BEGIN_CARD);
    ASSERT_TRUE(announced) << "the master device turns up the first card";
    EXPECT_EQ(words(announced->payload)[0], kRival);

    bool wasFlying = false;
    for (int frame = 0; frame < 120 && !r.lastRaised(EventCode::PLAYER_TURN); ++frame) {
        wasFlying = r.photon().motion().animateZentoFromDeckToDiscardPile;
        EXPECT_EQ(r.photon().table().zentoGamePlayerIndex, 0) << "the dealer's index until the card lands";
        r.frame();
    }
    const auto turn = r.lastRaised(EventCode::PLAYER_TURN);
    ASSERT_TRUE(turn);
    EXPECT_TRUE(wasFlying) << "the frame before the first turn the card was still in the air";
    EXPECT_FALSE(r.photon().motion().animateZentoFromDeckToDiscardPile);
    EXPECT_EQ(words(turn->payload), std::vector<std::int32_t>{kRival});
    const double wait = turn->time - announced->time;
    EXPECT_GE(wait, 1.0);
    EXPECT_LT(wait, 1.1);
    EXPECT_EQ(r.photon().table().zentoGamePlayerIndex, 1);
}

// Clips the game asked the sound card for.
using RecordingOutput = zc::testing::RecordingOutput;

// A REVERSE turned up sets the direction and turns the arrows; the reverse sound is for a
// played one.
TEST(FirstCard, AReverseTurnedUpTurnsTheArrowsWithoutTheReverseSound) {
    ScriptedRoomOptions options;
    options.masterActor = kMe;
    RecordingOutput output;  // outlives the room's World, which may still stop a sound as it goes
    ScriptedRoom r(options);
    r.world().provide<AudioOutput>(&output);
    const bool leftBefore = r.photon().table().isDirectionLeft;
    r.deal({{kMe, kRival}, {"R1 R2 R3 R4 R6 R8 R9", "G1 G2 G3 G4 G6 G8 G9"}, "BR"}, 0);
    for (int frame = 0; frame < 120 && !r.lastRaised(EventCode::PLAYER_TURN); ++frame) r.frame();
    ASSERT_TRUE(r.lastRaised(EventCode::PLAYER_TURN));
    EXPECT_NE(r.photon().table().isDirectionLeft, leftBefore);
    EXPECT_EQ(std::count(output.played.begin(), output.played.end(), std::string(AudioManager::REVERSE)), 0);
    EXPECT_FALSE(output.played.empty()) << "the table's other sounds still play";
}

}  // namespace
}  // namespace zc::testing
