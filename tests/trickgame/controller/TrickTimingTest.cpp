// What follows a resolved trick and when, counted from the frame in which the player's card
// landed: the next lead of the computer, the DEAL button and the length of a hit's flight.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/trickgame/controller/TrickTable.h"
#include "trickgame/GameManager.h"

namespace zc::testing {
namespace {

// Scheduled calls and flight ends fall on frame boundaries of 1/60 s.
constexpr double kTolerance = 0.05;
constexpr float kNone = -1;

struct TimingRow {
    const char* name;
    const char* player;
    const char* computer;
    std::vector<std::string> before;  // tricks played first, one card each
    const char* card;                 // the card of the measured trick
    float dealAt;
    float computerLeadsAt;
    float hitFlight;
};

void PrintTo(const TimingRow& c, std::ostream* os) {
    *os << c.name;
}

class TrickTiming : public ::testing::TestWithParam<TimingRow> {};

TEST_P(TrickTiming, TheNextPlayFollowsOnTheTimeTable) {
    const TimingRow& row = GetParam();
    TrickTable t({.player = row.player, .computer = row.computer});
    GameManager& g = t.game();
    auto ready = [&] { return t.dealShown() && !g.starAnimateCompCard; };
    for (const std::string& card : row.before) {
        ASSERT_TRUE(t.until(ready)) << "before " << card;
        t.play(card);
    }
    ASSERT_TRUE(t.until(ready));
    const double landed = t.play(row.card);
    const std::size_t computerHeld = g.comcards.size();
    const bool hitStarted = g.startHitDragging;

    std::optional<double> dealAt, leadAt, hitEnd;
    while (t.now() < landed + 4.0) {
        t.frame();
        if (!dealAt && t.dealShown()) dealAt = t.now() - landed;
        if (!leadAt && g.comcards.size() < computerHeld) leadAt = t.now() - landed;
        if (!hitEnd && hitStarted && !g.startHitDragging) hitEnd = t.now() - landed;
    }
    ASSERT_TRUE(dealAt) << "DEAL never showed";
    EXPECT_NEAR(*dealAt, row.dealAt, kTolerance);
    if (row.computerLeadsAt == kNone) {
        EXPECT_FALSE(leadAt) << "the player leads next";
        EXPECT_FALSE(g.userTurn);
    } else {
        ASSERT_TRUE(leadAt) << "the computer never led";
        EXPECT_NEAR(*leadAt, row.computerLeadsAt, kTolerance);
        EXPECT_TRUE(g.userTurn);
    }
    EXPECT_EQ(hitStarted, row.hitFlight != kNone);
    if (row.hitFlight != kNone) {
        ASSERT_TRUE(hitEnd);
        EXPECT_NEAR(*hitEnd, row.hitFlight, kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TrickTiming,
    ::testing::Values(
        TimingRow{"playerLedPlayerHigher", "AS 2H 9C", "KS KH 3D", {}, "AS", 1.7f, kNone, kNone},
        TimingRow{"playerLedComputerHigher", "AS 2H 9C", "KS KH 3D", {"AS"}, "2H", 3.3f, 3.3f, kNone},
        TimingRow{"playerLedComputerHit", "AS 2H", "3H 4D", {}, "AS", 1.25f, kNone, 1.0f},
        TimingRow{"computerLedComputerHigher", "5S KH QH 9C", "AS 2H 3H", {}, "5S", 2.0f, 1.6f, kNone},
        TimingRow{"computerLedPlayerHigher", "5S KH QH 9C", "AS 2H 3H", {"5S"}, "KH", 1.6f, kNone, kNone},
        TimingRow{"computerLedPlayerHit", "KH 9C 8C", "AS 2H 3D", {}, "9C", 2.2f, 2.2f, 2.0f}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zc::testing
