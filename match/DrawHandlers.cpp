// Drawing from the deck: the draw on the acting device (the deck was tapped, or the master
// draws for a bot) and the two events every device applies.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/LocalHand.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "rules/ApplyEvent.h"
#include "rules/CallAndChallenge.h"
#include "rules/Drawing.h"

namespace zc {

void PhotonManager::DrawCardFromDeck() {
    hand_->motion->playableZentoCards.clear();
    forgetTouchedCard();
    const auto player = table_.currentPlayer();
    if (table_.zentoCards.empty() && !table_.zentoDiscardPile.empty() && !isMaster()) {
        // Only the master shuffles; its new pile is on the way, and the deck can be tapped again.
        warnLine("DrawCardFromDeck: the draw pile is being rebuilt");
        return;
    }
    ZentoTable acting = actingCopy();
    StepResult result = drawCardFromDeck(acting, *cardTable, *random_);
    if (rejectIfIgnored(result, "DrawCardFromDeck")) return;
    isZentoPlayerTurn = false;
    const bool local = player && *player == thisPlayerId_;
    if (result.drawnCardId && local) {
        playSound(AudioManager::PLAY_PLACE_CARD);
        if (result.drawnCardPlayed) {
            playDrawnCardToPile(*result.drawnCardId);
            fanOutLocalHand();
        } else {
            addLocalCard(*result.drawnCardId);
            hand_->motion->startAnimateCardFromDeckToPlayer();
        }
    }
    // A drawn card played at once from a one-card hand is a call as well.
    addAutomaticCall(acting, result);
    sendResult(result);
}

void PhotonManager::showDrawnLocalCards(std::span<const std::int32_t> cardIds) {
    bool added = false;
    for (const std::int32_t id : cardIds) {
        if (hand_->instantiatedZentoCards.count(id)) continue;
        addLocalCard(id);
        added = true;
    }
    if (added) hand_->motion->startAnimateCardFromDeckToPlayer();
}

void PhotonManager::onFromDeckToPlayer(const FromDeckToPlayer& e) {
    const StepResult result = applyTo(table_, *cardTable, e, *random_);
    // The drawer's device showed the card it read at once; a fine that took that card first
    // gives it the new top card, or none, instead.
    if (e.playerId == thisPlayerId_) {
        dropLocalCardsNotInHand({e.cardId});
        showDrawnLocalCards(result.cardsTaken);
    }
    if (rejectIfIgnored(result, "FROM_DECK_TO_PLAYER")) return;
    if (e.playerId != thisPlayerId_) {
        playSound(AudioManager::PLAY_PLACE_CARD);
        addOtherSeatBacks(e.playerId, 1);
        hand_->motion->startAnimateCardFromDeckToOtherPlayer();
    }
    resetPlayerHighlighter(e.playerId);
    applyTurnResult(result);
}

void PhotonManager::onFromDeckToDiscardPile(const FromDeckToDiscardPile& e) {
    const StepResult result = applyTo(table_, *cardTable, e, *random_);
    if (e.playerId == thisPlayerId_) showDrawnLocalCards(result.cardsTaken);  // the fine's race, as above
    if (rejectIfIgnored(result, "FROM_DECK_TO_DISCARD_PILE")) return;
    setHighlighter(e.playerId, false);
    releaseRing();
    hand_->coloredTopShown = -1;
    if (e.playerId != thisPlayerId_) {
        playSound(AudioManager::PLAY_PLACE_CARD);
        playDrawnCardToPile(e.cardId);
    }
    applyTurnResult(result);
}

}  // namespace zc
