// The local player's hand under the pointer: dragging a playable card, tapping the others, the
// deck, and the panels that keep the table from being touched.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "match/PhotonManager.h"
#include "table/CardMotion.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;

// The device moves first: seat 1 after the dealer, a red five on the pile, red or five to match.
// R7 and B5 may be played; the deck's top card G9 matches nothing.
void dealMyTurn(ScriptedRoom& r) {
    r.deal({{kRival, kMe}, {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 Y2 G8 B1"}, "R5", "G9"});
    r.turn(kMe, ZentoColor::RED, 5);
}

struct Placement {
    Vec3 position;
    float rotation;
};

std::vector<Placement> placements(ScriptedRoom& r) {
    std::vector<Placement> out;
    for (GameObject* card : r.photon().scene.zentoCardContainer->children())
        out.push_back({card->transform().localPosition, card->transform().localRotation});
    return out;
}

struct DragCase {
    const char* name;
    Vec2 worldDelta;
    bool plays;
};

class LocalDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(LocalDrag, OnlyAnUpwardDragPastHalfAUnitPlaysTheCard) {
    ScriptedRoom r;
    dealMyTurn(r);
    const std::int32_t seven = r.inHand(kMe, "R7");
    GameObject* card = r.handCard(seven);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(r.photon().playableObjects().size(), 2u);
    const Vec3 before = card->transform().localPosition;
    const auto mark = r.mark();

    ASSERT_TRUE(r.press(card));
    r.dragBy(GetParam().worldDelta);
    r.release();
    r.frame();  // the device's own event comes back

    if (GetParam().plays) {
        ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{33});
        EXPECT_EQ(words(r.raisedSince(mark)[0].payload), (std::vector<std::int32_t>{kMe, seven}));
        EXPECT_EQ(r.photon().table().zentoDiscardPile.back(), seven);
        EXPECT_EQ(r.photon().table().handOf(kMe).size(), 6u);
        EXPECT_EQ(card->parent(), r.photon().scene.discardContainer);
        EXPECT_FALSE(r.photon().isLocalTurn());
    } else {
        EXPECT_TRUE(r.codesSince(mark).empty());
        EXPECT_EQ(card->parent(), r.photon().scene.zentoCardContainer);
        EXPECT_EQ(card->transform().localPosition, before);
        EXPECT_EQ(r.photon().table().handOf(kMe).size(), 7u);
        EXPECT_TRUE(r.photon().isLocalTurn());
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, LocalDrag,
                         ::testing::Values(DragCase{"sideways", {1.2f, 0}, false},
                                           DragCase{"sidewaysAndALittleUp", {-0.8f, 0.3f}, false},
                                           DragCase{"notFarEnoughUp", {0, 0.4f}, false},
                                           DragCase{"upSixTenths", {0, 0.6f}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LocalTap, AnUnplayableCardSwitchesFanAndRowAndBackWithoutSending) {
    ScriptedRoom r;
    dealMyTurn(r);
    const auto fan = placements(r);
    const auto mark = r.mark();

    ASSERT_TRUE(r.tap(r.handCard(r.inHand(kMe, "G3"))));
    r.advance(1.0f);  // the re-layout, then the playable cards rise again
    const auto row = placements(r);
    for (const auto& p : row) EXPECT_NEAR(p.rotation, 0, 1e-3) << "a row lies flat";
    EXPECT_NE(row[0].position.x, fan[0].position.x);

    ASSERT_TRUE(r.tap(r.handCard(r.inHand(kMe, "Y9"))));
    r.advance(1.0f);
    const auto back = placements(r);
    ASSERT_EQ(back.size(), fan.size());
    for (std::size_t i = 0; i < fan.size(); ++i) {
        EXPECT_NEAR(back[i].position.x, fan[i].position.x, 1e-3) << i;
        EXPECT_NEAR(back[i].position.y, fan[i].position.y, 1e-3) << i;
        EXPECT_NEAR(back[i].rotation, fan[i].rotation, 1e-2) << i;
    }
    EXPECT_TRUE(r.codesSince(mark).empty());
    EXPECT_TRUE(r.photon().isLocalTurn());
}

TEST(LocalDeck, ATapDrawsOnlyOnTheLocalTurn) {
    ScriptedRoom r;
    // The rival moves first here.
    r.deal({{kMe, kRival}, {"R7 G3 B5 Y9 Y2 G8 B1", "R1 R2 R3 R4 R6 R8 R9"}, "R5", "G9"});
    r.turn(kRival, ZentoColor::RED, 5);
    const auto digest = r.photon().table().digest();
    auto mark = r.mark();
    ASSERT_TRUE(r.tap(r.photon().scene.deck));
    r.advance(0.2f);
    EXPECT_TRUE(r.codesSince(mark).empty());
    EXPECT_EQ(r.photon().table().digest(), digest);

    // The rival plays; now the deck answers the device's tap with the top card for its hand.
    r.play(kRival, "R1");
    r.turn(kMe, ZentoColor::RED, 1);
    const std::int32_t top = r.photon().table().zentoCards.front();
    mark = r.mark();
    ASSERT_TRUE(r.tap(r.photon().scene.deck));
    r.frame();
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{36});
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload), (std::vector<std::int32_t>{kMe, top}));
    EXPECT_EQ(r.photon().table().handOf(kMe).size(), 8u);
    EXPECT_EQ(r.photon().handObjects().size(), 8u);
}

// The master fines the rival with the top two cards just as the device draws the top card:
// the fine reaches the room first. The draw still ends the turn, with the card now on top, and
// the device's card objects follow its hand on the table.
TEST(LocalDeck, ADrawThatAFineOvertookTakesTheNewTopAndPassesTheTurn) {
    ScriptedRoom r;
    r.deal({{kMe, kRival}, {"R7 G3 B5 Y9 Y2 G8 B1", "R1 R2 R3 R4 R6 R8 R9"}, "R5", "G9 B9 Y3"});
    r.turn(kRival, ZentoColor::RED, 5);
    r.play(kRival, "R1");
    r.turn(kMe, ZentoColor::RED, 1);
    r.room().loopback = false;
    const std::vector<std::int32_t> pile = r.photon().table().zentoCards;
    const auto mark = r.mark();
    ASSERT_TRUE(r.tap(r.photon().scene.deck));
    r.frame();
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{36});
    ASSERT_EQ(words(r.raisedSince(mark)[0].payload), (std::vector<std::int32_t>{kMe, pile[0]}));

    r.send(FinePlayer{kRival, {pile[0], pile[1]}});
    r.send(FromDeckToPlayer{kMe, pile[0]}, kMe);
    r.advance(1.0f);
    const ZentoTable& t = r.photon().table();
    EXPECT_EQ(t.currentPlayer(), kRival) << "the turn passed on";
    EXPECT_EQ(t.handOf(kMe).size(), 8u);
    EXPECT_EQ(t.handOf(kMe).back(), pile[2]) << "the card on top after the fine";
    EXPECT_EQ(r.photon().handObjects().size(), 8u);
    EXPECT_TRUE(r.photon().handObjects().count(pile[2]));
    EXPECT_FALSE(r.photon().handObjects().count(pile[0]));
}

class LocalPanel : public ::testing::TestWithParam<const char*> {};

TEST_P(LocalPanel, OpenPanelKeepsTheHandUntouched) {
    ScriptedRoom r;
    dealMyTurn(r);
    GameObject* card = r.handCard(r.inHand(kMe, "R7"));
    const auto point = r.screenPointOn(card);
    ASSERT_TRUE(point);
    const Vec3 before = card->transform().localPosition;

    const std::string panel = GetParam();
    if (panel == "quit") {
        ASSERT_TRUE(r.click(r.photon().scene.quitMenu));
        ASSERT_TRUE(r.click(r.buttonIn(r.photon().scene.quitMenuPanel, "QuitButton")));
    } else {
        ASSERT_TRUE(r.click(r.photon().scene.chatButton));
    }
    ASSERT_TRUE(r.photon().IsAnyPanelOpen());

    const auto mark = r.mark();
    r.pressAt(*point);
    r.dragBy({0, 1.0f});
    r.release();
    r.frame();
    EXPECT_TRUE(r.codesSince(mark).empty());
    EXPECT_EQ(card->parent(), r.photon().scene.zentoCardContainer);
    EXPECT_EQ(card->transform().localPosition, before);
    EXPECT_TRUE(r.photon().isLocalTurn());
}

INSTANTIATE_TEST_SUITE_P(Panels, LocalPanel, ::testing::Values("quit", "chat"));

// Escape on a desktop, the back key on a phone: the quit panel at the table, and shut again.
TEST(LocalBackKey, OpensTheQuitPanelAndClosesItAgain) {
    ScriptedRoom r;
    dealMyTurn(r);
    GameObject* quit = r.photon().scene.quitPanel;
    ASSERT_NE(quit, nullptr);
    ASSERT_FALSE(quit->activeInHierarchy());

    r.world().input().feedBack();
    r.frame();
    EXPECT_TRUE(quit->activeInHierarchy());
    EXPECT_TRUE(r.photon().IsAnyPanelOpen()) << "the table does not take touches meanwhile";
    r.frame();
    EXPECT_TRUE(quit->activeInHierarchy()) << "one press, one step";

    r.world().input().feedBack();
    r.frame();
    EXPECT_FALSE(quit->activeInHierarchy());
    EXPECT_TRUE(r.photon().isLocalTurn()) << "closing the panel is not giving up";
    // A press on the table works again.
    const auto mark = r.mark();
    ASSERT_TRUE(r.press(r.handCard(r.inHand(kMe, "R7"))));
    r.dragBy({0, 0.6f});
    r.release();
    r.frame();
    EXPECT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{33});
}

}  // namespace
}  // namespace zc::testing
