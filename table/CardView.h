// The card component on every card object of the main game: the card's attributes, for the
// layout and the hit test. Templates carry it; World::instantiate copies it.
#pragma once

#include "engine/Component.h"
#include "rules/Card.h"

namespace zc {

class CardView : public Cloneable<CardView> {
public:
    Card card;
    // -1 on a card back.
    int cardId = -1;
};

}  // namespace zc
