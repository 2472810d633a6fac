// Whole bot-only games with the invariants checked after every applied event.
#include <gtest/gtest.h>

#include "rules/Referee.h"
#include "tests/rules/RulesFixture.h"

namespace zc::test {
namespace {

struct SweepCase {
    int seats;
    int forgetCallPercent;
    int games;
};

class RefereeSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(RefereeSweep, EveryGameEndsWithConservedCardsAndAFullRanking) {
    const SweepCase c = GetParam();
    RefereeOptions options;
    options.seats = c.seats;
    options.forgetCallPercent = c.forgetCallPercent;
    RefereeStats total;
    for (int g = 0; g < c.games; ++g) {
        SeededRandom random(1000 * static_cast<std::uint64_t>(c.seats) + static_cast<std::uint64_t>(g));
        const RefereeGame game = playRefereeGame(CardTable::standard(), random, options);
        ASSERT_FALSE(game.violation) << "seed game " << g << ", step " << game.violation->step << ": "
                                     << game.violation->what << "\n"
                                     << game.violation->table;
        ASSERT_TRUE(game.finished);
        ASSERT_EQ(game.ranking.size(), static_cast<std::size_t>(c.seats));
        EXPECT_EQ(game.ranking.front(), game.winner);
        total.plays += game.stats.plays;
        total.draws += game.stats.draws;
        total.rebuilds += game.stats.rebuilds;
        total.fines += game.stats.fines;
        total.drawFourAnswers += game.stats.drawFourAnswers;
        total.drawFourChallengesWon += game.stats.drawFourChallengesWon;
    }
    // The sweep is only worth its time if it reaches the contests.
    EXPECT_GT(total.drawFourAnswers, 0);
    if (c.forgetCallPercent > 0) {
        EXPECT_GT(total.fines, 0);
    }
}

// The rarer paths (rebuilt piles, a won draw-four challenge) need more games than one case holds.
TEST(Referee, LongSweepReachesRebuildsAndWonChallenges) {
    RefereeOptions options;
    options.forgetCallPercent = 20;
    RefereeStats total;
    for (int g = 0; g < 2000 && (total.rebuilds == 0 || total.drawFourChallengesWon == 0); ++g) {
        options.seats = 2 + g % 3;
        SeededRandom random(90000 + static_cast<std::uint64_t>(g));
        const RefereeGame game = playRefereeGame(CardTable::standard(), random, options);
        ASSERT_FALSE(game.violation) << game.violation->what << "\n" << game.violation->table;
        total.rebuilds += game.stats.rebuilds;
        total.drawFourChallengesWon += game.stats.drawFourChallengesWon;
    }
    EXPECT_GT(total.rebuilds, 0);
    EXPECT_GT(total.drawFourChallengesWon, 0);
}

INSTANTIATE_TEST_SUITE_P(Seats, RefereeSweep,
                         ::testing::Values(SweepCase{2, 0, 1000}, SweepCase{3, 0, 1000},
                                           SweepCase{4, 0, 1000}, SweepCase{2, 50, 300},
                                           SweepCase{3, 50, 300}, SweepCase{4, 50, 300}),
                         [](const auto& param) {
                             return std::to_string(param.param.seats) + "Seats" +
                                    (param.param.forgetCallPercent ? "ForgettingCalls" : "");
                         });

TEST(Referee, SameSeedReplaysTheSameGame) {
    SeededRandom a(77), b(77);
    const RefereeGame first = playRefereeGame(CardTable::standard(), a);
    const RefereeGame second = playRefereeGame(CardTable::standard(), b);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.ranking, second.ranking);
}

TEST(Referee, StepCapEndsAGameThatRunsTooLong) {
    SeededRandom random(5);
    RefereeOptions options;
    options.maxSteps = 10;
    const RefereeGame game = playRefereeGame(CardTable::standard(), random, options);
    ASSERT_TRUE(game.violation);
    EXPECT_EQ(game.violation->step, 10);
    EXPECT_NE(game.violation->what.find("no empty hand"), std::string::npos);
    EXPECT_NE(game.violation->table.find("draw pile"), std::string::npos);
}

}  // namespace
}  // namespace zc::test
