// Thousands of whole games with the computer's rules on both sides: every game ends, no card
// is lost, doubled or played against the follow-suit rule.
#include <gtest/gtest.h>

#include "tests/support/ScriptedRandom.h"
#include "trickgame/TrickReferee.h"

namespace zc::trick {
namespace {

TEST(TrickReferee, EveryGameEndsWithEveryCardAccountedFor) {
    int playerWins = 0, computerWins = 0, hits = 0;
    constexpr int kGames = 4000;
    for (int game = 0; game < kGames; ++game) {
        test::SeededRandom random(static_cast<std::uint64_t>(game) + 1);
        TrickRefereeOptions options;
        options.totalCards = TOTAL_CARDS_LOW + game % (TOTAL_CARDS_HIGH - TOTAL_CARDS_LOW);
        options.tutorial = game % 10 == 0;
        const TrickRefereeGame played = playTrickRefereeGame(random, options);
        ASSERT_FALSE(played.violation) << "seed " << game + 1 << ": " << *played.violation;
        ASSERT_NE(played.result, GameResult::PLAYING);
        EXPECT_GE(played.cardsInPlay, options.totalCards);
        EXPECT_LE(played.cardsInPlay, options.totalCards + 1);
        (played.result == GameResult::PLAYER_WON ? playerWins : computerWins) += 1;
        hits += played.hits;
    }
    // Both sides win sometimes, and hits happen: the game is not one-sided by construction.
    EXPECT_GT(playerWins, kGames / 10);
    EXPECT_GT(computerWins, kGames / 10);
    EXPECT_GT(hits, kGames);
}

TEST(TrickReferee, AStuckGameIsReported) {
    test::SeededRandom random(1);
    TrickRefereeOptions options;
    options.maxTricks = 1;
    const TrickRefereeGame played = playTrickRefereeGame(random, options);
    ASSERT_TRUE(played.violation);
    EXPECT_NE(played.violation->find("still playing"), std::string::npos);
}

}  // namespace
}  // namespace zc::trick
