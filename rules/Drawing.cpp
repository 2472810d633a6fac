#include "rules/Drawing.h"

#include <algorithm>
#include <optional>

#include "rules/CardEffects.h"
#include "rules/Legality.h"
#include "rules/Shuffle.h"
#include "rules/TurnOrder.h"

namespace zc {
namespace {

bool isDrawFour(const CardTable& cards, std::int32_t id) {
    return cards.validId(id) && cards.at(id).cardValue == Card::ZentoCardValue::DRAW_FOUR;
}

// The same in place. The busy steps build their whole result in one named object and return only that:
// a StepResult holds its announcements inline, and a return the compiler cannot elide moves them all.
void becomeIgnored(StepResult& r, const char* reason) {
    r = StepResult{};
    r.ignored = true;
    r.reason = reason;
}

void handleExistingCardInto(ZentoTable& table, StepResult& r) {
    if (!table.currentZentoCard) return becomeIgnored(r, "no top card");
    updateGamePlayerIndex(table);
    handTurnOn(table, matchTopCard(*table.currentZentoCard), r);
}

}  // namespace

StepResult drawCardFromDrawPile(ZentoTable& table, const CardTable& cards) {
    if (table.zentoPlayers.size() < 2)
        return StepResult::ignoredBecause("first card before the seats are known");
    auto& pile = table.zentoCards;
    // Bounded by the pile size so a pile of nothing but draw fours cannot spin forever.
    for (std::size_t moved = 0; moved < pile.size() && isDrawFour(cards, pile.front()); ++moved)
        std::rotate(pile.begin(), pile.begin() + 1, pile.end());
    if (pile.empty() || isDrawFour(cards, pile.front()))
        return StepResult::ignoredBecause("no card other than a draw four to turn up");
    StepResult r;
    r.sends.emplace_back(DrawnBeginCard{table.zentoPlayers[1], pile.front()}, Sender::MASTER);
    return r;
}

void rebuildDrawPile(ZentoTable& table, RandomSource& random) {
    table.zentoCards.insert(table.zentoCards.end(), table.zentoDiscardPile.begin(),
                            table.zentoDiscardPile.end());
    table.zentoDiscardPile.clear();
    shuffleInPlace(table.zentoCards, random);
}

StepResult shuffleDiscardPileAndCreateDrawPile(ZentoTable& table, RandomSource& random) {
    rebuildDrawPile(table, random);
    StepResult r;
    r.rebuilds = 1;
    r.sends.emplace_back(SendDrawPile{table.zentoCards}, Sender::MASTER);
    return r;
}

StepResult shuffleDiscardPileAndCreateDrawPileWithoutMaster(ZentoTable& table, RandomSource& random) {
    rebuildDrawPile(table, random);
    StepResult r;
    r.rebuilds = 1;
    r.sends.emplace_back(SendDrawPile{table.zentoCards}, Sender::THIS_DEVICE);
    return r;
}

ZentoTable copyToActOn(const ZentoTable& table, bool mayRebuild) {
    ZentoTable copy = table;
    if (!mayRebuild) copy.zentoDiscardPile.clear();
    return copy;
}

StepResult drawCardFromDeck(ZentoTable& table, const CardTable& cards, RandomSource& random) {
    StepResult r;
    drawCardFromDeckInto(table, cards, random, r);
    return r;
}

void drawCardFromDeckInto(ZentoTable& table, const CardTable& cards, RandomSource& random, StepResult& r) {
    const auto player = table.currentPlayer();
    if (!player) return becomeIgnored(r, "draw with nobody to move");
    if (table.zentoCards.empty()) {
        if (table.zentoDiscardPile.empty()) {
            // Every card is in a hand: nothing to draw, so the turn passes on as after a time-out, on
            // every device alike. Bots never time out, so waiting for the timer would stall them.
            r.sends.emplace_back(PlayerTurnEnds{*player}, Sender::THIS_DEVICE);
            return;
        }
        r = shuffleDiscardPileAndCreateDrawPileWithoutMaster(table, random);
    }
    const std::int32_t c = table.zentoCards.front();
    if (!cards.validId(c)) return becomeIgnored(r, "unknown card id on the draw pile");
    const Card& drawn = cards.at(c);
    const bool matches = table.currentZentoCard && (drawn.cardColor == table.currentZentoCard->cardColor ||
                                                    drawn.cardValue == table.currentZentoCard->cardValue);
    r.drawnCardId = c;
    if (!isWild(drawn) && matches) {
        r.drawnCardPlayed = true;
        r.saysZentoAutomatically = table.handOf(*player).size() == 1;
        r.sends.emplace_back(FromDeckToDiscardPile{*player, c}, Sender::THIS_DEVICE);
    } else {
        r.sends.emplace_back(FromDeckToPlayer{*player, c}, Sender::THIS_DEVICE);
    }
}

StepResult handleExistingCard(ZentoTable& table) {
    StepResult r;
    handleExistingCardInto(table, r);
    return r;
}

namespace {

// A draw takes the card on top of the draw pile and no other. The drawer names the top of its own pile,
// but a fine the master sent at the same moment may have reached the room first and taken that card, or
// a rebuilt pile may have replaced it. The draw still ends the turn on every device alike: the drawer
// gets the card now on top instead, or none from an empty pile, and the step says so. A turn that
// refused the draw would wait for ever, since the drawer's device has already given it up. A card named
// from deeper in the pile is no better than a stale one: it is never the one taken.
void drawTopCardInto(ZentoTable& table, std::vector<std::int32_t>& hand, std::int32_t playerId,
                     std::int32_t cardId, StepResult& r) {
    r.cardsTakenBy = playerId;
    auto& pile = table.zentoCards;
    if (pile.empty()) {
        r.addCorrection("the draw pile is empty: nothing was drawn");
        return;
    }
    const std::int32_t top = pile.front();
    if (top != cardId)
        r.addCorrection("the drawn card is not the top of the draw pile: the top card was drawn");
    pile.erase(pile.begin());
    hand.push_back(top);
    r.cardsTaken.assign(&top, &top + 1);
}

}  // namespace

StepResult onFromDeckToPlayer(ZentoTable& table, std::int32_t playerId, std::int32_t cardId) {
    StepResult r;
    auto* hand = table.findHand(playerId);
    if (!hand) {
        becomeIgnored(r, "FROM_DECK_TO_PLAYER for a player without a hand");
        return r;
    }
    if (const char* why = turnActionRefusal(table, playerId)) {
        becomeIgnored(r, why);
        return r;
    }
    drawTopCardInto(table, *hand, playerId, cardId, r);
    handleExistingCardInto(table, r);
    return r;
}

StepResult onFromDeckToDiscardPile(ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                                   std::int32_t cardId, RandomSource& random) {
    auto* hand = table.findHand(playerId);
    if (!hand) return StepResult::ignoredBecause("FROM_DECK_TO_DISCARD_PILE for a player without a hand");
    if (const char* why = turnActionRefusal(table, playerId)) return StepResult::ignoredBecause(why);
    const auto& pile = table.zentoCards;
    if (pile.empty() || pile.front() != cardId) {
        // The card it read is gone (or was never on top): the draw goes into the hand as a plain draw of
        // the top card would.
        const bool nothingToDraw = pile.empty();
        StepResult r;
        drawTopCardInto(table, *hand, playerId, cardId, r);
        r.correction.clear();
        r.addCorrection(nothingToDraw
                            ? "the card played from the deck is not on the empty draw pile: nothing "
                              "was drawn"
                            : "the card played from the deck is not the top of the draw pile: the "
                              "top card was drawn into the hand instead");
        handleExistingCardInto(table, r);
        return r;
    }
    if (!cards.validId(cardId)) return StepResult::ignoredBecause("unknown card id on the draw pile");
    // Only a card that matches the top card by colour or value, and no wild, goes from the deck onto the
    // discard pile; the drawer's device sends any other as a plain draw.
    const Card& drawn = cards.at(cardId);
    if (isWild(drawn)) return StepResult::ignoredBecause("a drawn wild is never played at once");
    const Card& topCard = *table.currentZentoCard;
    if (drawn.cardColor != topCard.cardColor && drawn.cardValue != topCard.cardValue)
        return StepResult::ignoredBecause(
            "the drawn card matches neither the top card's colour nor its value");
    // From a one-card hand the player said ZENTO automatically just before this: the call is used up by
    // this play, as a call is by any play, so the caller cannot be caught for it later.
    if (hand->size() == 1 && table.challengeZentoPlayerId == playerId)
        table.challengeZentoPlayerId = NO_CHALLENGE_PLAYER_ID;
    table.zentoCards.erase(table.zentoCards.begin());
    table.zentoDiscardPile.push_back(cardId);
    table.currentZentoCard = drawn;
    return whoShouldMoveNext(table, cards, drawn, random);
}

PenaltyDraw drawPenaltyCards(ZentoTable& table, int count, RandomSource& random) {
    PenaltyDraw d;
    const auto k = static_cast<std::size_t>(std::max(count, 0));
    if (table.zentoCards.size() < k && !table.zentoDiscardPile.empty())
        d.result = shuffleDiscardPileAndCreateDrawPileWithoutMaster(table, random);
    // Cards taken before a rebuild are dropped: the k come from the front of the pile as it now is. A
    // pile still short of k gives what it holds.
    const auto n = std::min(k, table.zentoCards.size());
    d.ids.assign(table.zentoCards.begin(), table.zentoCards.begin() + static_cast<std::ptrdiff_t>(n));
    return d;
}

PenaltyDraw drawTwoCards(ZentoTable& table, RandomSource& random) {
    return drawPenaltyCards(table, 2, random);
}
PenaltyDraw drawFourCards(ZentoTable& table, RandomSource& random) {
    return drawPenaltyCards(table, 4, random);
}
PenaltyDraw drawSixCards(ZentoTable& table, RandomSource& random) {
    return drawPenaltyCards(table, 6, random);
}

StepResult takeCardsIntoHand(ZentoTable& table, std::int32_t playerId, int count,
                             const std::vector<std::int32_t>& namedIds) {
    auto* hand = table.findHand(playerId);
    if (!hand) return StepResult::ignoredBecause("penalty for a player without a hand");
    StepResult r;
    r.cardsTakenBy = playerId;
    auto& pile = table.zentoCards;
    const auto n =
        static_cast<std::ptrdiff_t>(std::min(static_cast<std::size_t>(std::max(count, 0)), pile.size()));
    const auto taken = pile.begin() + n;
    // The sender drew the same cards from the top of its own copy of the pile, after any rebuild it sent
    // first; a penalty that names others is stale (a draw that crossed it took one) or forged. The ids
    // only say what the sender saw: the penalty itself is the rule's count from the top.
    if (namedIds.size() != static_cast<std::size_t>(n) || !std::equal(pile.begin(), taken, namedIds.begin()))
        r.addCorrection("the penalty does not name the top " + std::to_string(n) +
                        " cards of the draw pile: those were taken instead");
    hand->insert(hand->end(), pile.begin(), taken);
    r.cardsTaken.assign(pile.begin(), taken);
    pile.erase(pile.begin(), taken);
    return r;
}

}  // namespace zc
