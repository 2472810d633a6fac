// Where every card of a hand sits on the table: pure layout maths, no engine objects.
//
// The match controller owns the card objects and their containers; it hands these functions
// the size of a hand (or the faces of its cards, in child order) and gets back one target
// placement per card, in the same order. Moving a card to its target over time is the card
// motion code's job; these functions never move anything.
//
// Units are the hand container's local units. Positions are relative to the container;
// rotations are degrees about the screen's z axis (counter-clockwise, as the engine's
// Transform stores them). Within the local hand the children's order is the order on screen,
// left to right; the first card is farthest back (largest z).
//
// The numbers (spacings, the 1.8 flattening, the 5 degree step) and the rounding are part of
// the table's look and of what every device shows, so they are kept exactly: halves round to
// even, and the running offsets are rounded to two decimals after every step.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "rules/Card.h"

namespace zc {

struct CardPosition {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const CardPosition&, const CardPosition&) = default;
};

// The target placement of one card object.
struct ZentoCardTransform {
    CardPosition position;
    float rotation = 0;  // degrees about z
    friend bool operator==(const ZentoCardTransform&, const ZentoCardTransform&) = default;
};

// The face of a card in the local hand, as far as the sorted insertion needs it.
struct HandCardFace {
    Card::ZentoCardColor color = Card::ZentoCardColor::RED;
    Card::ZentoCardValue value = Card::ZentoCardValue::ZERO;
};

// --- Rounding used by every layout ---

// Rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
double roundHalfToEven(double v);
// Rounds to two decimals, halves to even.
double roundTo2Decimals(double v);

// --- The local player's hand ---

// Spacing between neighbouring cards of the local fan for a hand of n cards.
float localFanSpacing(int n);

// The fan: n cards on a flattened arc, symmetric about x = 0 for odd n (an even hand sits
// half a step left), tilted 5 degrees apart from the first card's 5 * (n div 2).
std::vector<ZentoCardTransform> localFanLayout(int n);

// The straight row shown when the player asks for it. Each card keeps its current z, so the
// caller passes them in child order; the result has one target per entry.
std::vector<ZentoCardTransform> localRowLayout(std::span<const float> currentZ);

// One card's part in a sorted insertion.
struct InsertedSlot {
    int childIndex = 0;     // the card's index among the children before the insertion
    int orderPosition = 0;  // its index among the children afterwards
    ZentoCardTransform target;
};

struct DrawnCardInsertion {
    // Every child once, in the order the walk placed them (which is orderPosition order).
    std::vector<InsertedSlot> slots;
    int drawnOrderPosition = 0;
    // The drawn card went in front of a card of a higher colour rather than in front of a card
    // of its own colour, or last.
    bool inFrontOfHigherColour = false;
};

// Puts a card just drawn into the local hand at its sorted place and lays the fan out again.
// `children` are the faces of the hand's children in order, the drawn card last. The drawn
// card goes in front of the first card of its colour whose value is at least its own, or of
// the first card of a higher colour; otherwise it stays last. The other cards keep their
// relative order. An empty list gives an empty result.
DrawnCardInsertion insertDrawnCard(std::span<const HandCardFace> children);

// --- The other seats ---

enum class SeatSide { Left, Top, Right };

// Which side of the table the seat at turn-order position `seatIndex` is drawn on, seen from
// the local player at `localIndex`; the same rotation the seat views use.
SeatSide seatSide(int localIndex, int seatIndex, int playerCount);

// The fan of n card backs of another seat. Left and right fans run down the screen edge and
// bulge towards the centre, the top fan runs left to right and bulges downwards; the spacing
// is 0.2 whatever n, and the j-th back (from 1) has z = j, so the first back is in front.
std::vector<ZentoCardTransform> otherSeatFanLayout(SeatSide side, int n);

// --- Tall screens ---

struct SeatAnchorPoint {
    float x = 0, y = 0;
    friend bool operator==(const SeatAnchorPoint&, const SeatAnchorPoint&) = default;
};

struct TallScreenSeatAnchors {
    SeatAnchorPoint topLeft{-1.8f, 4.3f};
    SeatAnchorPoint topRight{1.8f, 4.3f};
    friend bool operator==(const TallScreenSeatAnchors&, const TallScreenSeatAnchors&) = default;
};

// World positions (x, y) for the two upper seat anchors on a screen at least twice as tall as
// wide (integer division of the pixel sizes); nothing on other screens. The caller keeps the
// anchors' z.
std::optional<TallScreenSeatAnchors> tallScreenSeatAnchors(int screenWidth, int screenHeight);

}  // namespace zc
