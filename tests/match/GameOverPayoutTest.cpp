// The stake and the payout on the local device: the bet leaves the balance when the game begins
// and the place won pays it back, through the preference "coins"; the place's XP is stored and
// shown on the result panel.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "progression/PrefKeys.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;
constexpr const char* kMyHand = "R1 R2 R3 R4 R6 R7 R8";
// Every card red like the first card, so every play of the rounds is a legal one.
constexpr const char* kRivalHand = "R1 R2 R3 R4 R6 R7 R8";

struct PayoutCase {
    const char* name;
    std::int32_t coins;
    std::int32_t bet;
    bool iFinish;
    std::int32_t afterBegin;
    std::int32_t afterGame;
    std::int32_t xp;     // stored after the game, and shown as the result's XP
    std::int32_t level;  // stored after the game
};

class Payout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(Payout, TheBetIsTakenAtTheStartAndThePlacePaysAtTheEnd) {
    const PayoutCase& c = GetParam();
    ScriptedRoomOptions options;
    options.coins = c.coins;
    options.bet = c.bet;
    ScriptedRoom r(options);
    // The finisher sits after the dealer, so it moves first and plays out its seven cards.
    const std::int32_t finisher = c.iFinish ? kMe : kRival;
    const std::int32_t other = c.iFinish ? kRival : kMe;
    r.deal({{other, finisher}, {c.iFinish ? kRivalHand : kMyHand, c.iFinish ? kMyHand : kRivalHand}, "R5"});
    EXPECT_EQ(r.prefs().getInt(PrefKey::COINS, -1), c.afterBegin);

    r.playRounds({{finisher, c.iFinish ? kMyHand : kRivalHand},
                  {other, firstCards(c.iFinish ? kRivalHand : kMyHand, 6)}});
    ASSERT_TRUE(r.photon().table().handOf(finisher).empty());
    EXPECT_FALSE(r.photon().isGameOver()) << "a number card ends the game a second later";
    r.advance(1.1f);
    ASSERT_TRUE(r.photon().isGameOver());
    EXPECT_EQ(r.photon().ranking(), (std::vector<std::int32_t>{finisher, other})) << "two seats, two places";
    EXPECT_EQ(r.prefs().getInt(PrefKey::COINS, -1), c.afterGame);
    EXPECT_EQ(r.photon().wonCoinsAmount(), c.afterGame - c.afterBegin);
    EXPECT_EQ(r.prefs().getInt(PrefKey::XP, -1), c.xp);
    EXPECT_EQ(r.prefs().getInt(PrefKey::LEVEL, PrefDefault::LEVEL), c.level);
    EXPECT_EQ(r.prefs().getInt(PrefKey::LEVEL_UP, PrefDefault::LEVEL_UP), c.level > 1 ? 1 : 0);
    ASSERT_NE(r.photon().scene.zentoXps, nullptr);
    EXPECT_EQ(r.photon().scene.zentoXps->text, std::to_string(c.xp));
}

INSTANTIATE_TEST_SUITE_P(
    Stakes, Payout,
    ::testing::Values(PayoutCase{"firstDoublesTheStake", 10000, 500, true, 9500, 10500, 200, 2},
                      PayoutCase{"secondGetsTheStakeBack", 10000, 500, false, 9500, 10000, 100, 1},
                      PayoutCase{"tooPoorToBetPaysNothing", 300, 500, false, 300, 800, 100, 1},
                      PayoutCase{"noStake", 10000, 0, true, 10000, 10000, 200, 2}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zc::testing
