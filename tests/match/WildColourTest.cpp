// Choosing a wild card's colour on the local device: a draw four released from the hand, the
// first card of the game, and a picker left open until the turn runs out.
#include <gtest/gtest.h>

#include <set>

#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;
constexpr const char* kRivalHand = "R1 R2 R3 R4 R6 R8 R9";

struct DrawFourCase {
    const char* name;
    const char* myHand;
    std::int32_t heldFlag;  // the hand held a card of the colour on top (red)
};

class DrawFourRelease : public ::testing::TestWithParam<DrawFourCase> {};

TEST_P(DrawFourRelease, OpensThePickerAndBlueSendsColourThreeAndTheHeldFlag) {
    ScriptedRoom r;
    r.deal({{kRival, kMe}, {kRivalHand, GetParam().myHand}, "R5"});
    r.turn(kMe, ZentoColor::RED, 5);
    const std::int32_t four = r.inHand(kMe, "W4");
    const auto mark = r.mark();

    ASSERT_TRUE(r.press(r.handCard(four)));
    r.dragBy({0, 0.7f});
    r.release();
    EXPECT_TRUE(r.photon().colorPickerOpen());
    EXPECT_TRUE(r.codesSince(mark).empty()) << "nothing goes out before the colour is chosen";

    ASSERT_TRUE(r.click(r.buttonIn(r.photon().scene.colorPicker, "BlueButton")));
    r.frame();
    EXPECT_FALSE(r.photon().colorPickerOpen());
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{38});
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload),
              (std::vector<std::int32_t>{kMe, four, 3, GetParam().heldFlag}));
    // Back on the device's own table: the rival must answer a blue draw four.
    const ZentoTable& t = r.photon().table();
    EXPECT_EQ(t.draw4SentPlayerId, kMe);
    EXPECT_EQ(t.hasSameColorCards, GetParam().heldFlag);
    EXPECT_EQ(t.zentoPlayerSelectedColor, 3);
    EXPECT_EQ(t.currentPlayer(), kRival);
}

INSTANTIATE_TEST_SUITE_P(Hands, DrawFourRelease,
                         ::testing::Values(DrawFourCase{"heldRed", "W4 R7 G3 Y9 Y2 G8 B1", 1},
                                           DrawFourCase{"noRed", "W4 G3 B4 Y9 Y2 G8 B1", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The first card is a wild: the player after the dealer, the device here, names its colour.
void dealFirstCardWild(ScriptedRoom& r) {
    r.deal({{kRival, kMe}, {kRivalHand, "R7 G3 B5 Y9 Y2 G8 B1"}, "W"});
    r.send(ChooseColor{kMe});
}

TEST(FirstCardWild, GreenSendsOnlyTheChosenColour) {
    ScriptedRoom r;
    dealFirstCardWild(r);
    ASSERT_TRUE(r.photon().colorPickerOpen());
    const auto mark = r.mark();
    ASSERT_TRUE(r.click(r.buttonIn(r.photon().scene.colorPicker, "GreenButton")));
    r.frame();
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{35});
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload), (std::vector<std::int32_t>{kMe, 2}));
    // The chooser does not play first: the turn passed to the dealer, against green.
    const ZentoTable& t = r.photon().table();
    EXPECT_EQ(t.currentPlayer(), kRival);
    ASSERT_TRUE(t.currentZentoCard);
    EXPECT_EQ(t.currentZentoCard->cardColor, ZentoColor::GREEN);
    EXPECT_EQ(t.handOf(kMe).size(), 7u);
}

TEST(FirstCardWild, APickerLeftOpenChoosesOneOfTheFourColoursWhenTheTurnRunsOut) {
    std::set<std::int32_t> seen;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        ScriptedRoomOptions options;
        options.seed = seed;
        ScriptedRoom r(options);
        dealFirstCardWild(r);
        const auto mark = r.mark();
        r.advance(r.photon().TURN_DELAY - 1.0f);
        EXPECT_TRUE(r.codesSince(mark).empty()) << "seed " << seed;
        r.advance(1.5f);
        EXPECT_FALSE(r.photon().colorPickerOpen());
        ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{35}) << "seed " << seed;
        const auto payload = words(r.raisedSince(mark)[0].payload);
        ASSERT_EQ(payload.size(), 2u);
        EXPECT_EQ(payload[0], kMe);
        EXPECT_GE(payload[1], 0);
        EXPECT_LE(payload[1], 3);
        seen.insert(payload[1]);
    }
    EXPECT_GT(seen.size(), 1u) << "the colour is drawn, not fixed";
}

}  // namespace
}  // namespace zc::testing
