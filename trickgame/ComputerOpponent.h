// The computer's three decisions in the trick game, and its memory of the player's hand.
//
// Every choice is a position in the computer's sorted hand; the caller moves the card. The
// memory (which suits the player may still hold) changes only as noted on each function.
#pragma once

#include <map>
#include <optional>

#include "rules/RandomSource.h"
#include "trickgame/TrickDeck.h"

namespace zc::trick {

// true: the player may still hold that suit; false: it is known to lack it.
using SuitMemory = std::map<Suit, bool>;
SuitMemory freshSuitMemory();  // all four suits true

// The player answered the computer's lead with another suit: it lacks the led suit.
void markPlayerLacks(SuitMemory& memory, Suit led);

// A card of the led suit, each equally likely; none when the computer holds that suit not at
// all and must hit.
std::optional<std::size_t> chooseAnswer(const Hand& comcards, Suit led, RandomSource& random);

// The card to hit the player with. First a suit the player is believed to lack, in the order
// spade, club, diamond, heart (its highest card; that suit is marked held again, as the player
// is about to pick it up), else the computer's highest card, the earlier of equal values.
// The hand must not be empty.
std::size_t chooseHit(const Hand& comcards, SuitMemory& memory);

// The weight of a suit for leading: the computer's count of it while the player may hold it,
// else 0.
int suitWeight(const Hand& comcards, const SuitMemory& memory, Suit suit);

// The card to lead. The heaviest suit when one is heavier than the rest (a random card of
// it); four equal non-zero weights: a random spade; all weights 0: a random card of the first
// suit held in the order spade, club, diamond, heart; else the highest card of the first of the
// heaviest suits in that order. The hand must not be empty.
std::size_t chooseLead(const Hand& comcards, const SuitMemory& memory, RandomSource& random);

}  // namespace zc::trick
