// The controller changes its table through the same apply as the referee (rules/ApplyEvent.h):
// what an event leaves on a device's table is what applyTo leaves on a copy of the table before it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "match/PhotonManager.h"
#include "rules/ApplyEvent.h"
#include "rules/SeededRandomSource.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;

struct HighlightCase {
    const char* name;
    std::int32_t considerColor;
};

class HighlightFlag : public ::testing::TestWithParam<HighlightCase> {};

// Every master sends "consider colour" as 1 (highlightPayload); the decoder lets 0 through too.
// Either way the device keeps the flag as sent, as the referee does, so the stored words it may
// later re-send as master, and every device's copy of the table, are the same.
TEST_P(HighlightFlag, TheTableKeepsTheFlagAsSentAndMatchesTheSharedApply) {
    ScriptedRoom r;
    r.deal({{kRival, kMe}, {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 Y2 G8 B1"}, "R5"});
    r.send(PlayerTurn{kMe});
    ZentoTable expected = r.photon().table();
    const HighlightCard e{kMe, ZentoColor::RED, GetParam().considerColor, 5};
    // The highlight draws no random numbers; any source will do for the copy.
    SeededRandomSource random;
    applyTo(expected, r.cards(), e, random);

    r.send(e);
    const ZentoTable& t = r.photon().table();
    ASSERT_TRUE(t.highlights.has_value());
    EXPECT_EQ(*t.highlights, (std::array<std::int32_t, 4>{kMe, 0, GetParam().considerColor, 5}));
    EXPECT_EQ(t, expected);
}

INSTANTIATE_TEST_SUITE_P(Flags, HighlightFlag,
                         ::testing::Values(HighlightCase{"considered", Card::CONSIDER_COLOR},
                                           HighlightCase{"ignored", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zc::testing
