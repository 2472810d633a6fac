#include "table/CardMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"

namespace zc {
namespace {

// A power of two, so clocks add up exactly and a kind's last moving frame is predictable.
constexpr float kDt = 0.125f;
constexpr float kEps = 1e-5f;

ZentoCardTransform target(float x, float y, float z, float rotation) {
    return {{x, y, z}, rotation};
}

void expectAt(const GameObject* card, float x, float y, float z) {
    const Vec3 p = card->transform().localPosition;
    EXPECT_NEAR(p.x, x, kEps) << card->name();
    EXPECT_NEAR(p.y, y, kEps) << card->name();
    EXPECT_NEAR(p.z, z, kEps) << card->name();
}

// The same orientation, whichever turn of the circle the angle is written in.
void expectAngle(float actualDeg, float expectedDeg) {
    float diff = std::fmod(actualDeg - expectedDeg, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    EXPECT_NEAR(diff, 0, 1e-3f) << actualDeg << " vs " << expectedDeg;
}

int countLines(const Log& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines())
        if (line.text == text) ++n;
    return n;
}

class CardMotionTest : public ::testing::Test {
protected:
    GameObject* card(const std::string& name, Vec3 position, float rotation = 0) {
        GameObject* object = world.createObject(name);
        object->transform().localPosition = position;
        object->transform().localRotation = rotation;
        return object;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) motion.step(kDt);
    }

    World world{7};
    CardMotion motion{world.log()};
};

TEST_F(CardMotionTest, EveryKindRunsItsLengthAndEndsInTheFirstFrameAfterIt) {
    struct Case {
        MotionKind kind;
        float length;
    };
    const Case cases[] = {{MotionKind::DeckToOwnHand, 1.0f}, {MotionKind::DeckToOtherHand, 1.5f},
                          {MotionKind::ReLayout, 0.25f},     {MotionKind::PlayableRise, 0.5f},
                          {MotionKind::OwnCardToPile, 0.5f}, {MotionKind::WildCardToPile, 0.5f},
                          {MotionKind::DeckToPile, 0.5f},    {MotionKind::OtherHandToPile, 1.0f},
                          {MotionKind::FirstPlace, 5.0f},    {MotionKind::SecondPlace, 5.0f},
                          {MotionKind::ThirdPlace, 5.0f},    {MotionKind::FourthPlace, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        motion.start(c.kind);
        EXPECT_TRUE(motion.running(c.kind));
        EXPECT_EQ(motion.clock(c.kind).elapsed, 0);
        EXPECT_EQ(motion.clock(c.kind).length, c.length);
        // The frame that starts with elapsed equal to the length still runs (not past it yet);
        // the next one ends the kind.
        steps(int(c.length / kDt) + 1);
        EXPECT_TRUE(motion.running(c.kind));
        steps(1);
        EXPECT_FALSE(motion.running(c.kind));
    }
}

TEST_F(CardMotionTest, DueKindEndsBeforeAnythingMovesInThatFrame) {
    GameObject* pushed = card("pushed", {2, -3, 0}, 25);
    motion.pushedCard = pushed;
    motion.startAnimateCardToDiscardPile();

    steps(1);  // t = 0.25 of the way from where it is
    expectAt(pushed, 1.5f, -2.25f, 0);
    steps(3);  // t reaches 1: lands on the container's origin, keeping its tilt
    expectAt(pushed, 0, 0, 0);
    EXPECT_EQ(pushed->transform().localRotation, 25);

    // Elapsed is exactly the length: not past it, so this frame still pulls a nudged card home.
    pushed->transform().localPosition = {1, 1, 0};
    steps(1);
    expectAt(pushed, 0, 0, 0);
    EXPECT_EQ(countLines(world.log(), "Drag end"), 0);

    // Now the clock is past its length: the frame ends the kind first, so nothing moves it.
    pushed->transform().localPosition = {1, 1, 0};
    steps(1);
    expectAt(pushed, 1, 1, 0);
    EXPECT_FALSE(motion.animatePushedZentoCard);
    EXPECT_EQ(motion.pushedCard, nullptr);
    EXPECT_EQ(countLines(world.log(), "Drag end"), 1);
}

TEST_F(CardMotionTest, PlayableCardsRiseOnlyOnceTheReLayoutHasEnded) {
    GameObject* a = card("a", {-0.8f, 0.2f, 3}, 10);
    GameObject* b = card("b", {0.4f, 0.3f, 2}, -5);
    motion.horizontalCards[a] = target(-0.6f, 0.6f, 3, 0);
    motion.horizontalCards[b] = target(0.0f, 0.6f, 2, 0);
    motion.playableZentoCards = {b};
    int relayoutEnds = 0;
    motion.onReLayoutEnd = [&] {
        ++relayoutEnds;
        // The rise, if there is one, is already on its way.
        EXPECT_EQ(motion.animatePlayableZentoCards, !motion.playableZentoCards.empty());
    };
    motion.startCircularToHorizontalAnimation();

    steps(2);  // 0.25 s: the row is reached, the rise has not begun
    expectAt(a, -0.6f, 0.6f, 3);
    expectAt(b, 0.0f, 0.6f, 2);
    EXPECT_FALSE(motion.animatePlayableZentoCards);
    EXPECT_EQ(relayoutEnds, 0);

    steps(1);  // elapsed was exactly the length: still the re-layout's frame
    EXPECT_FALSE(motion.animatePlayableZentoCards);

    steps(1);  // the re-layout ends and the rise starts and takes its first step in this frame
    EXPECT_FALSE(motion.animateCircularToHorizontal);
    EXPECT_EQ(relayoutEnds, 1);
    EXPECT_TRUE(motion.animatePlayableZentoCards);
    expectAt(b, 0.0f, 0.6f + (1.4f - 0.6f) * 0.25f, 2);
    expectAt(a, -0.6f, 0.6f, 3);  // not playable: stays in the row

    steps(3);
    expectAt(b, 0.0f, 1.4f, 2);
    steps(2);
    EXPECT_FALSE(motion.animatePlayableZentoCards);

    // Without playable cards a re-layout ends with no rise.
    motion.playableZentoCards.clear();
    motion.startCircularToHorizontalAnimation();
    steps(4);
    EXPECT_FALSE(motion.animateCircularToHorizontal);
    EXPECT_FALSE(motion.animatePlayableZentoCards);
    EXPECT_EQ(relayoutEnds, 2);
}

TEST_F(CardMotionTest, ControllerEndActionsRunOnlyWhenTheirFlightEnds) {
    GameObject* first = card("first", {-3, 0, 0});
    motion.deckToPlayerCard = first;
    int firstCardArrived = 0;
    motion.onDeckToDiscardPileEnd = [&] {
        ++firstCardArrived;
        EXPECT_FALSE(motion.animateZentoFromDeckToDiscardPile);
        EXPECT_TRUE(world.log().contains("stopAnimateCardFromDeckToDiscardPile"));
    };
    motion.startAnimateCardFromDeckToDiscardPile();
    steps(5);
    expectAt(first, 0, 0, 0);
    EXPECT_EQ(firstCardArrived, 0);
    steps(1);
    EXPECT_EQ(firstCardArrived, 1);
    EXPECT_EQ(countLines(world.log(), "Drag end"), 1);
    steps(3);
    EXPECT_EQ(firstCardArrived, 1);

    // The wild card is still named while the controller swaps in the coloured one.
    GameObject* wild = card("wild", {0, -2, 0});
    motion.pushedCard = wild;
    GameObject* seenByController = nullptr;
    motion.onWildCardToPileEnd = [&] {
        EXPECT_FALSE(motion.animatePushedZentoWildCard);
        seenByController = motion.pushedCard;
    };
    motion.startAnimateWildCardToDiscardPile();
    steps(5);
    EXPECT_EQ(seenByController, nullptr);
    steps(1);
    EXPECT_EQ(seenByController, wild);
    EXPECT_EQ(motion.pushedCard, nullptr);
}

TEST_F(CardMotionTest, TwoDrawnCardsFlyTogetherAndBothLandWhenTheFlightEnds) {
    const Vec3 deck{3, -2, 0};
    // The first drawn card is inserted, its flight starts; the second insertion re-targets the
    // first (it moved one place) and starts the flight again.
    GameObject* first = card("first", deck);
    motion.drawnCards[first] = target(0.4f, 0.85f, 1, -5);
    motion.startAnimateCardFromDeckToPlayer();
    steps(2);
    const Vec3 midway = first->transform().localPosition;
    EXPECT_NE(midway, deck);

    GameObject* second = card("second", deck);
    motion.drawnCards[first] = target(0.8f, 0.7f, 0, -10);
    motion.drawnCards[second] = target(0.4f, 0.85f, 1, -5);
    motion.startAnimateCardFromDeckToPlayer();
    EXPECT_EQ(motion.deckToPlayerduration, 0);
    EXPECT_EQ(first->transform().localPosition, midway);  // a restart moves nothing

    steps(1);  // carries on from where it was towards the new target
    const float t = 0.125f;
    expectAt(first, midway.x + (0.8f - midway.x) * t, midway.y + (0.7f - midway.y) * t,
             midway.z + (0 - midway.z) * t);

    steps(7);  // 1.0 s after the restart
    expectAt(first, 0.8f, 0.7f, 0);
    expectAngle(first->transform().localRotation, -10);
    expectAt(second, 0.4f, 0.85f, 1);
    expectAngle(second->transform().localRotation, -5);
    steps(1);
    EXPECT_EQ(motion.drawnCards.size(), 2u);

    steps(1);
    EXPECT_FALSE(motion.animateZentoFromDeckToPlayer);
    EXPECT_TRUE(motion.drawnCards.empty());
    EXPECT_EQ(countLines(world.log(), "Drag end"), 1);
    EXPECT_EQ(countLines(world.log(), "******STOPPED******"), 1);
}

TEST_F(CardMotionTest, RotationsTurnTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // A card back of another seat starts at -54.596 degrees; the left fan sits near 270.
    for (const Case c :
         {Case{350, 10, 0}, {10, 350, 0}, {170, -170, 180}, {-54.596f, 280, -67.298f}, {90, 80, 85}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        GameObject* object = card("c", {0, 0, 0}, c.from);
        motion.horizontalCards = {{object, target(0, 0, 0, c.to)}};
        motion.startCircularToHorizontalAnimation();
        steps(1);  // t = 0.5
        expectAngle(object->transform().localRotation, c.halfway);
        steps(1);
        expectAngle(object->transform().localRotation, c.to);
    }
}

// Another seat's card sets off from its small back and arrives at the pile's own size, growing
// a little every frame rather than changing size in one step.
TEST_F(CardMotionTest, ACardFlyingToThePileGrowsSmoothlyToThePilesSize) {
    GameObject* pile = card("pile", {-1.0f, 2.0f, 0});
    pile->transform().localScale = {0.5f, 0.5f};
    motion.playerToDiscardPileCard = pile;
    motion.startAnimateCardFromOtherPlayerToDiscardPile();  // 1.0 s: eight frames
    float last = 0.5f;
    for (int i = 0; i < 8; ++i) {
        steps(1);
        const float s = pile->transform().localScale.x;
        EXPECT_GE(s, last) << "frame " << i;
        EXPECT_LT(s - last, 0.5f * 0.75f) << "no frame does most of the growing, frame " << i;
        last = s;
    }
    EXPECT_NEAR(pile->transform().localScale.x, 1.0f, kEps);
    EXPECT_NEAR(pile->transform().localScale.y, 1.0f, kEps);
    expectAt(pile, 0, 0, 0);
}

struct FrameHook : Component {
    std::function<void()> fn;
    void update() override { fn(); }
};

TEST_F(CardMotionTest, DestroyedAndMissingObjectsAreSkippedAndDropped) {
    GameObject* doomed = card("doomed", {3, 0, 0});
    GameObject* kept = card("kept", {3, 0, 0});
    GameObject* riser = card("riser", {3, 0, 0});
    GameObject* pile = card("pile", {0, -4, 0});
    motion.drawnCards[doomed] = target(0, 0, 0, 0);
    motion.drawnCards[kept] = target(0, 0, 0, 0);
    motion.drawnCards[nullptr] = target(1, 1, 1, 0);
    motion.playableZentoCards = {nullptr, riser};
    motion.playerToDiscardPileCard = pile;
    motion.startAnimateCardFromDeckToPlayer();
    motion.startAnimatePlayableZentoCards();
    motion.startAnimateCardFromOtherPlayerToDiscardPile();

    // As the controller does it: destroy card objects in its update, then run the frame's step.
    GameObject* driver = world.createObject("driver");
    auto* hook = driver->addComponent<FrameHook>();
    hook->fn = [&] {
        if (world.frameCount() == 1) {
            world.destroy(doomed);
            world.destroy(pile);
        }
        motion.step(kDt);
    };
    world.tick(kDt);
    EXPECT_EQ(motion.drawnCards.count(doomed), 0u);
    EXPECT_EQ(motion.drawnCards.count(nullptr), 0u);
    EXPECT_EQ(motion.playableZentoCards, std::vector<GameObject*>{riser});
    EXPECT_EQ(motion.playerToDiscardPileCard, nullptr);
    EXPECT_LT(kept->transform().localPosition.x, 3);

    for (int i = 0; i < 10; ++i) world.tick(kDt);  // the destroyed objects are gone by now
    expectAt(kept, 0, 0, 0);
    expectAt(riser, 3, 1.4f, 0);
}

TEST_F(CardMotionTest, ForgetClearsAnObjectFromEveryListAndSlot) {
    GameObject* object = card("x", {0, 0, 0});
    GameObject* other = card("y", {0, 0, 0});
    motion.drawnCards[object] = {};
    motion.horizontalCards[object] = {};
    motion.horizontalCards[other] = {};
    motion.playableZentoCards = {object, other, object};
    motion.pushedCard = motion.deckToPlayerCard = motion.playerToDiscardPileCard = object;
    motion.thirdWinnerRect = motion.fourthPlayerPosition = object;

    motion.forget(object);
    EXPECT_TRUE(motion.drawnCards.empty());
    EXPECT_EQ(motion.horizontalCards.size(), 1u);
    EXPECT_EQ(motion.playableZentoCards, std::vector<GameObject*>{other});
    EXPECT_EQ(motion.pushedCard, nullptr);
    EXPECT_EQ(motion.deckToPlayerCard, nullptr);
    EXPECT_EQ(motion.playerToDiscardPileCard, nullptr);
    EXPECT_EQ(motion.thirdWinnerRect, nullptr);
    EXPECT_EQ(motion.fourthPlayerPosition, nullptr);
}

TEST_F(CardMotionTest, SeatViewFliesToItsPodiumSlotAndStaysThere) {
    GameObject* canvas = world.createObject("canvas");
    GameObject* view = world.createObject("seat", canvas);
    GameObject* slot = world.createObject("podium1", canvas);
    auto* from = view->addComponent<ui::UiRect>();
    auto* to = slot->addComponent<ui::UiRect>();
    from->anchorMin = from->anchorMax = {0, 1};
    from->pivot = {0, 0};
    from->anchoredPosition = {100, -200};
    to->anchorMin = {0.5f, 0.25f};
    to->anchorMax = {0.5f, 0.3f};
    to->pivot = {0.5f, 1};
    to->anchoredPosition = {-20, 40};
    motion.firstWinnerRect = view;
    motion.firstPlayerPosition = slot;
    motion.startAnimateFirstWinner();

    steps(1);  // t = 0.025
    EXPECT_NEAR(from->anchoredPosition.x, 100 + (-120) * 0.025f, 1e-3f);
    steps(39);
    EXPECT_EQ(from->anchorMin, to->anchorMin);
    EXPECT_EQ(from->anchorMax, to->anchorMax);
    EXPECT_EQ(from->pivot, to->pivot);
    EXPECT_EQ(from->anchoredPosition, to->anchoredPosition);
    steps(2);
    EXPECT_FALSE(motion.animateFirstWinner);
    EXPECT_EQ(from->anchoredPosition, to->anchoredPosition);
}

}  // namespace
}  // namespace zc
