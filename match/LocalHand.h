// The local player's hand as this device shows it: the card under the pointer, the hand's
// layout, and the wild card on its way from the hand to the pile.
//
// The shared table changes only when a play's event comes back; until then what this device
// has picked (a colour, whether the wild is a draw four) and what the running flight shows when
// it lands are kept here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Math.h"
#include "table/CardMotion.h"

namespace zc {

class GameObject;

// A card of the local hand under the pointer. A playable card is lifted: it follows the pointer
// above everything else and is played once dragged far enough up; any other card only answers
// the tap.
class TouchedCard {
public:
    GameObject* card() const { return card_; }
    // The pointer went down on a card of the hand.
    void touch(GameObject* card);
    // The touched card can be played: it is drawn above everything else while dragged.
    void lift(Vec3 pointer);
    // The touch goes to no card (a card that cannot be played was tapped); a drag already
    // counted stays counted.
    void clearCard() { card_ = nullptr; }
    // The pointer is held: the card follows it. False, and the touch forgotten, when the card
    // is gone meanwhile.
    bool drag(Vec3 pointer);
    // The pointer let go: the card is drawn in its place again. True when it was dragged far
    // enough up to be played.
    bool release();
    // The card back where it was in the hand.
    void putBack();
    void forget();

private:
    GameObject* card_ = nullptr;
    Vec3 originalPosition_;  // local position in the hand
    Vec3 initialLocation_;   // world position when lifted
    Vec3 initialPointer_;
    bool canPush_ = false;
    int sortingOrder_ = 0;  // the card's drawing order before it was lifted
};

class LocalHand {
public:
    // The card objects of the local hand, by card id.
    std::map<std::int32_t, GameObject*> instantiatedZentoCards;
    // Moves every card object of the table to its target over time; made when the controller
    // wakes, gone with it.
    std::unique_ptr<CardMotion> motion;
    TouchedCard touched;
    // The hand is fanned out (circular) rather than in a row.
    bool isCircular = true;
    // The wild card whose colour the picker asks for.
    std::int32_t lastWildCard = -1;
    // The colour picked on this device and whether the wild is a draw four, until the play's
    // event comes back.
    std::int32_t localSelectedColor = 0;
    bool localDrawFour = false;
    // What the running wild-card flight shows when it lands.
    std::int32_t pendingWildColor = 0;
    bool pendingWildDrawFour = false;
    // The coloured wild now on top of the pile's pictures, -1 for none.
    std::int32_t coloredTopShown = -1;
};

}  // namespace zc
