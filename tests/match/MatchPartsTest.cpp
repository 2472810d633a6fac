// The match controller's parts on their own, without a controller or a room: the touched card
// of the local hand, the waiting-room slots and view rotation, the creator's reconnections, and
// what chat shows of a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "match/LocalHand.h"
#include "match/MatchChat.h"
#include "match/MatchSeats.h"
#include "match/PhotonSceneRefs.h"
#include "match/RoomVisit.h"

namespace zc {
namespace {

// ---------------------------------------------------------------- the touched card

class TouchedCardTest : public ::testing::Test {
protected:
    // The sorting order and the position are values a new object is unlikely to have, so the tests
    // can tell a restored card from a reset one.
    TouchedCardTest() {
        card = world.createObject("card");
        card->addComponent<SpriteRenderer>()->sortingOrder = 7;
        card->transform().localPosition = {1, -2, 0.5f};
    }
    // Needs a living card that has a renderer, since the result of the lookup is dereferenced
    // unchecked.
    SpriteRenderer& sprite() { return *card->getComponent<SpriteRenderer>(); }

    World world{3};
    GameObject* card = nullptr;
    TouchedCard touched;
};

// The four cases put the limit between 0.4 and 0.6 units of vertical travel, in either direction.
// One TouchedCard serves all of them, so each case also relies on the one before it having left
// nothing behind.
TEST_F(TouchedCardTest, ALiftedCardIsPlayedOnlyWhenDraggedFarEnoughUpOrDown) {
    struct Case {
        float dy;
        bool played;
    };
    for (const Case c : {Case{0.4f, false}, Case{0.6f, true}, Case{-0.6f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.dy);
        touched.touch(card);
        touched.lift({1, -2, 0});
        EXPECT_EQ(sprite().sortingOrder, 900) << "drawn above everything while dragged";
        // The pointer also moves two units sideways, from x 1 to x 3. With a rise of 0.4 the card
        // is still not played, so sideways travel does not count.
        ASSERT_TRUE(touched.drag({3, -2 + c.dy, 0}));
        EXPECT_FLOAT_EQ(card->transform().position().x, 3) << "the card follows the pointer";
        EXPECT_EQ(touched.release(), c.played);
        EXPECT_EQ(sprite().sortingOrder, 7) << "drawn in its place again";
        // Releasing restores the drawing order but not the place; going back to the hand is this
        // separate step.
        touched.putBack();
        EXPECT_FLOAT_EQ(card->transform().localPosition.x, 1);
        EXPECT_FLOAT_EQ(card->transform().localPosition.y, -2);
        touched.forget();
        EXPECT_EQ(touched.card(), nullptr);
    }
}

TEST_F(TouchedCardTest, ACardGoneWhileDraggedEndsTheTouchAndItsDrag) {
    touched.touch(card);
    touched.lift({1, -2, 0});
    // Two units up is far enough for a play, which matters for the last check of this test.
    ASSERT_TRUE(touched.drag({1, 0, 0}));
    world.destroy(card);
    // The tick lets the world carry out the destruction. The object can still be asked about it
    // through the old pointer afterwards.
    world.tick(0.016f);
    ASSERT_TRUE(card->isDestroyed());
    // The next drag is what notices the loss: it returns false and lets go of the card by itself,
    // without a call to forget.
    EXPECT_FALSE(touched.drag({1, 0, 0}));
    EXPECT_EQ(touched.card(), nullptr);

    // The next card starts with no drag counted.
    GameObject* next = world.createObject("next");
    // This object has no sprite renderer, so lifting and releasing must also work without a
    // sorting order to change.
    touched.touch(next);
    touched.lift({0, 0, 0});
    // Had the two units of the lost card been carried over, this would count as a play.
    EXPECT_FALSE(touched.release());
}

// ---------------------------------------------------------------- the seats

std::vector<std::int32_t> ids(const std::vector<GamePlayer>& slots) {
    std::vector<std::int32_t> out;
    for (const GamePlayer& slot : slots) out.push_back(slot.ID);
    return out;
}

// One set of slots goes through the whole life of a waiting room, so each block starts from the
// slots the block before it left. A free slot holds -1.
TEST(MatchSeatsSlots, ArrivalsFillSlotsInOrderAndALeaverSlotClosesUp) {
    MatchSeats seats;
    seats.emptySlots(4);
    EXPECT_EQ(seats.lastTakenSlot(), -1);
    for (const std::int32_t id : {5, 6, 7, 8}) EXPECT_TRUE(seats.takeSlot(id));
    EXPECT_FALSE(seats.takeSlot(9)) << "a fifth arrival gets no slot";
    EXPECT_EQ(ids(seats.slots()), (std::vector<std::int32_t>{5, 6, 7, 8}));

    seats.dropSlot(6);
    // Players 7 and 8 each move down by one and the free slot appears at the end, so taken slots
    // stay without gaps.
    EXPECT_EQ(ids(seats.slots()), (std::vector<std::int32_t>{5, 7, 8, -1}));
    EXPECT_EQ(seats.slotOf(8), 2);
    EXPECT_EQ(seats.slotOf(6), 0) << "a player without a slot counts as the first";
    EXPECT_TRUE(seats.takeSlot(9)) << "the freed slot is the last one";
    EXPECT_EQ(seats.lastTakenSlot(), 3);
    seats.dropSlot(42);  // nobody's slot: the others stay
    EXPECT_EQ(ids(seats.slots()), (std::vector<std::int32_t>{5, 7, 8, 9}));

    // Rewinding keeps the ids and just starts the filling over at the first slot, so player 1
    // replaces 5 while 7, 8 and 9 stay.
    seats.rewindSlots();
    EXPECT_TRUE(seats.takeSlot(1)) << "after a lost link the next arrival takes the first slot";
    EXPECT_EQ(ids(seats.slots()), (std::vector<std::int32_t>{1, 7, 8, 9}));
    seats.emptySlots(4);
    EXPECT_EQ(ids(seats.slots()), (std::vector<std::int32_t>{-1, -1, -1, -1}));
}

TEST(MatchSeatsViews, TheLocalPlayerIsAlwaysAtTheBottomView) {
    struct Case {
        int position, local, seats, view;
    };
    // The expected view is the position minus the local position, wrapped into the number of
    // seats: position 1 seen from 3 of 4 is -2, which wraps to 2. The last case has no seats to
    // wrap by and must give 0.
    const Case cases[] = {{0, 0, 4, 0}, {1, 0, 4, 1}, {3, 0, 4, 3}, {2, 2, 4, 0},
                          {0, 2, 4, 2}, {1, 3, 4, 2}, {3, 1, 4, 2}, {1, 1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchSeats::rotatedView(c.position, c.local, c.seats), c.view)
            << c.position << " from " << c.local << " of " << c.seats;
}

// ---------------------------------------------------------------- the visit to the room service

TEST(RoomVisitReconnects, AWaitingCreatorReconnectsAFewTimesAndRetriesOnlyWhileReconnecting) {
    RoomVisit visit;
    EXPECT_FALSE(visit.retryRejoin()) << "a refusal before any reconnection is final";
    visit.setRoomCode(1234);
    // Knowing the room code is not enough; a reconnection must have been started first.
    EXPECT_FALSE(visit.retryRejoin());

    EXPECT_TRUE(visit.tryReconnect());
    // The loop starts at 1 because the reconnection above has already used one of the
    // kMaxReconnects attempts.
    for (int i = 1; i < RoomVisit::kMaxReconnects; ++i) EXPECT_TRUE(visit.retryRejoin()) << i;
    EXPECT_FALSE(visit.retryRejoin());
    EXPECT_FALSE(visit.tryReconnect()) << "the retries count towards the same limit";

    // Getting into the room gives back the full allowance, so a later loss of the link starts
    // counting from zero.
    visit.enteredRoom();
    for (int i = 0; i < RoomVisit::kMaxReconnects; ++i) EXPECT_TRUE(visit.tryReconnect()) << i;
    EXPECT_FALSE(visit.tryReconnect());

    RoomVisit noCode;
    ASSERT_TRUE(noCode.tryReconnect());
    EXPECT_FALSE(noCode.retryRejoin()) << "no room of its own to come back to";
}

TEST(RoomVisitReconnects, AFullRoomReopensOnceWhenASeatIsFreedBeforeTheDeal) {
    RoomVisit visit;
    EXPECT_FALSE(visit.reopenIfFilled());
    // Filling the room is what marks the deal as under way. Reopening takes the mark off and
    // reports true just when there was one, so the second call finds nothing to reopen.
    visit.roomFilled();
    EXPECT_TRUE(visit.dealUnderWay());
    EXPECT_TRUE(visit.reopenIfFilled());
    EXPECT_FALSE(visit.dealUnderWay());
    EXPECT_FALSE(visit.reopenIfFilled());
}

// ---------------------------------------------------------------- chat

TEST(MatchChatText, AMessageIsCutByCharactersAndAMutedSeatShowsNothing) {
    // No panels are filled in here, so what is tested is the chat's own record of muted seats.
    const PhotonSceneRefs noScene;
    MatchChat chat;
    const std::string accented = "\xC3\xA9";  // one character, two bytes
    // The limit of 2 keeps four of the six bytes. Counting bytes instead would leave a single
    // character.
    EXPECT_EQ(chat.shownText(accented + accented + accented, 2, 2), accented + accented);
    EXPECT_EQ(chat.shownText("abc", 2, 3), "abc");
    // An empty message is still a shown text, unlike that of a muted seat, which gives no value at
    // all.
    EXPECT_EQ(chat.shownText("", 2, 3), "");

    // The toggle takes no seat: it acts on the one the panel was last opened for, so the panel has
    // to be opened first.
    chat.openMutePanel(noScene, 2, "Rival");
    chat.toggleMute(noScene);
    EXPECT_TRUE(chat.isMuted(2));
    EXPECT_FALSE(chat.shownText("hello", 2, 80).has_value());
    EXPECT_EQ(chat.shownText("hello", 3, 80), "hello") << "only the seat the panel was opened for";

    chat.openMutePanel(noScene, 2, "Rival");
    chat.toggleMute(noScene);
    EXPECT_FALSE(chat.isMuted(2));
}

}  // namespace
}  // namespace zc
