// The leave plan of a match: drawn from the match's seed alone, nobody at rate 0, everybody at
// rate 1 with the leavers split about evenly between the quit and the dropped connection, and
// every moment inside its window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/LeavePlan.h"

namespace zc::sim {
namespace {

TEST(LeavePlan, TheSameSeedGivesTheSamePlanAndOtherSeedsOtherPlans) {
    const LeavePlan plan = planLeaves(77, 4, 0.5);
    EXPECT_EQ(planLeaves(77, 4, 0.5), plan);
    int differing = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) differing += planLeaves(seed, 4, 0.5) == plan ? 0 : 1;
    EXPECT_GE(differing, 19);
}

TEST(LeavePlan, RateZeroKeepsEveryoneAndRateOneMakesEveryoneLeaveHalfByEachPath) {
    int beforeDeal = 0, afterDeal = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        for (int devices = 1; devices <= 4; ++devices) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(devices) + " devices");
            const LeavePlan none = planLeaves(seed, devices, 0);
            ASSERT_EQ(none.devices.size(), std::size_t(devices));
            EXPECT_EQ(none.leavers(), 0);

            const LeavePlan all = planLeaves(seed, devices, 1);
            ASSERT_EQ(all.leavers(), devices);
            // An odd one out goes either way: at most one apart.
            EXPECT_LE(std::abs(all.leaversBy(LeavePath::QUIT) - all.leaversBy(LeavePath::DROP)), 1);
            for (const auto& leave : all.devices) {
                const bool before = leave->moment == LeaveMoment::BEFORE_DEAL;
                (before ? beforeDeal : afterDeal) += 1;
                const LeaveWindows windows;
                EXPECT_GE(leave->afterSeconds, 0);
                EXPECT_LT(leave->afterSeconds, before ? windows.beforeDealSeconds : windows.afterDealSeconds);
            }
        }
    }
    // Both moments come up about as often.
    EXPECT_GT(beforeDeal, 400);
    EXPECT_GT(afterDeal, 400);
}

TEST(LeavePlan, ARateInBetweenMakesAboutThatShareLeaveAndBothPathsOccurForOddCounts) {
    int leavers = 0, devices = 0;
    int oddQuitMajority = 0, oddDropMajority = 0;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        const LeavePlan plan = planLeaves(seed, 4, 0.3);
        leavers += plan.leavers();
        devices += 4;
        if (plan.leavers() % 2 == 1)
            (plan.leaversBy(LeavePath::QUIT) > plan.leaversBy(LeavePath::DROP) ? oddQuitMajority
                                                                               : oddDropMajority)++;
    }
    EXPECT_NEAR(double(leavers) / devices, 0.3, 0.04);
    EXPECT_GT(oddQuitMajority, 0);
    EXPECT_GT(oddDropMajority, 0);
}

}  // namespace
}  // namespace zc::sim
