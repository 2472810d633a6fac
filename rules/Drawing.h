// Every way a card leaves the draw pile: the first card, a player's draw, the penalty draws, and the
// rebuild of an exhausted draw pile from the discard pile.
//
// A rebuild appends the whole discard pile (its top card included) to the draw pile, empties the discard
// pile and shuffles; currentZentoCard stays, so play goes on against the same top card. Two variants:
// run on every device inside a step, where only the master's SEND_DRAW_PILE counts; or run on one device,
// which sends the result itself.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Announcements.h"
#include "rules/CardTable.h"
#include "rules/RandomSource.h"
#include "rules/ZentoTable.h"

namespace zc {

// drawCardFromDrawPile: DRAW_FOURs on top move to the bottom, in order; the master sends DRAWN_BEGIN_CARD
// [zentoPlayers[1], top id]. The id stays in the draw pile until placeBeginCard.
StepResult drawCardFromDrawPile(ZentoTable& table, const CardTable& cards);

// The rebuild itself (no announcement).
void rebuildDrawPile(ZentoTable& table, RandomSource& random);
// Every-device variant: the master sends SEND_DRAW_PILE.
StepResult shuffleDiscardPileAndCreateDrawPile(ZentoTable& table, RandomSource& random);
// One-device variant: this device sends SEND_DRAW_PILE.
StepResult shuffleDiscardPileAndCreateDrawPileWithoutMaster(ZentoTable& table, RandomSource& random);

// A copy of the table for a step run on one device only. Only the master may rebuild the draw pile: for
// another device the copy has no discard pile, so no step on it rebuilds, and a penalty takes what the draw
// pile holds (the master restocks a short one in time).
ZentoTable copyToActOn(const ZentoTable& table, bool mayRebuild);

// DrawCardFromDeck, on the acting device only: reads the top card (rebuilding an empty pile first) and
// sends FROM_DECK_TO_DISCARD_PILE when it matches the top card's colour or value and is not a wild, else
// FROM_DECK_TO_PLAYER. With both piles empty nothing can be drawn: it sends PLAYER_TURN_ENDS for the
// player instead, so the turn passes on. Only the pile may change here; the hand changes on receipt.
StepResult drawCardFromDeck(ZentoTable& table, const CardTable& cards, RandomSource& random);
// The same, written into a fresh result of the caller's (a bot's move holds it).
void drawCardFromDeckInto(ZentoTable& table, const CardTable& cards, RandomSource& random, StepResult& into);

// Receipt of FROM_DECK_TO_PLAYER [player, card]: the top card of the draw pile goes into the hand; one
// step, and the turn is handed on against the unchanged top card (handleExistingCard). The draw takes
// the top card whatever the event names: a named card that is not the top (taken by a fine that crossed
// the draw, replaced by a rebuild, or forged) is reported as a correction, and so is a draw from an
// empty pile, which takes nothing but still ends the turn. Refused for a player who may not act now
// (turnActionRefusal, Legality.h).
StepResult onFromDeckToPlayer(ZentoTable& table, std::int32_t playerId, std::int32_t cardId);
// handleExistingCard: one step, and the master announces the turn against currentZentoCard.
StepResult handleExistingCard(ZentoTable& table);

// Receipt of FROM_DECK_TO_DISCARD_PILE [player, card]: the card goes onto the discard pile and its effect
// applies as for a played card. The hand is unchanged, so no call check and no end of game; but a
// one-card hand's automatic call, made just before, is used up (challengeZentoPlayerId cleared). The
// card must be the top of the draw pile, no wild, and match the top card's colour or value; one that is
// the top and does not fit is refused. A named card that is not the top falls back to the plain draw of
// the top card into the hand (onFromDeckToPlayer), reported as a correction.
StepResult onFromDeckToDiscardPile(ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                                   std::int32_t cardId, RandomSource& random);

// The ids of a penalty draw of k cards, from the top of the draw pile, which is not shortened here (the
// receivers of the penalty event take them, see takeCardsIntoHand). If the pile holds fewer than k, it is
// rebuilt once with the one-device variant (SEND_DRAW_PILE in `result.sends`) and the k are taken from the
// rebuilt pile; when even that holds fewer, or the discard pile is empty, the result is what there is.
struct PenaltyDraw {
    std::vector<std::int32_t> ids;
    StepResult result;
};
PenaltyDraw drawPenaltyCards(ZentoTable& table, int count, RandomSource& random);
PenaltyDraw drawTwoCards(ZentoTable& table, RandomSource& random);
PenaltyDraw drawFourCards(ZentoTable& table, RandomSource& random);
PenaltyDraw drawSixCards(ZentoTable& table, RandomSource& random);

// Receipt of a penalty of `count` cards (FINE_PLAYER 2, DRAW_FOUR_CARDS 4, DRAW_SIX_CARDS 6, NO_CHALLENGE
// 4): the player takes the top min(count, draw pile size) cards of the draw pile into its hand, in pile
// order (cardsTaken). The count is the rule's, not the event's: when the named ids are not exactly those
// cards, they are taken all the same and the step reports a correction. Ignored when the player has no
// hand.
StepResult takeCardsIntoHand(ZentoTable& table, std::int32_t playerId, int count,
                             const std::vector<std::int32_t>& namedIds);

}  // namespace zc
