#include "rules/CardEffects.h"

#include <algorithm>

#include "rules/CallAndChallenge.h"
#include "rules/Drawing.h"
#include "rules/Legality.h"
#include "rules/TurnOrder.h"

namespace zc {
namespace {

using Value = Card::ZentoCardValue;

void appendSends(StepResult& into, const StepResult& from) {
    into.sends.insert(into.sends.end(), from.sends.begin(), from.sends.end());
    into.rebuilds += from.rebuilds;
}

// A play the table takes: the hand it comes from and where the card lies in it.
struct PlayFromHand {
    std::vector<std::int32_t>* hand = nullptr;
    std::vector<std::int32_t>::iterator card;
};

// Why the play does not fit the table, or nullptr when it does; asked before anything changes, so that a
// refused play leaves the table as it was. Only the player to move plays, a card of its own hand that
// matches what is to be matched now (a wild always does): every device refuses the same late or forged
// play. A play that fits says where its card lies, so that the hand is looked up and searched once.
const char* playRefusal(ZentoTable& table, const CardTable& cards, std::int32_t playerId, std::int32_t cardId,
                        PlayFromHand& play) {
    auto* hand = table.findHand(playerId);
    if (!hand) return "play by a player without a hand";
    if (const char* why = turnActionRefusal(table, playerId)) return why;
    const auto card = std::find(hand->begin(), hand->end(), cardId);
    if (card == hand->end()) return "played card is not in the player's hand";
    const auto target = targetToMatch(table);
    if (!target || !isPlayable(cards.at(cardId), target->color, target->value))
        return "played card matches neither the colour nor the value to match";
    play = {hand, card};
    return nullptr;
}

}  // namespace

DrawTwoTake takeDrawTwoCards(ZentoTable& table, RandomSource& random, StepResult& result) {
    DrawTwoTake t;
    auto& pile = table.zentoCards;
    // Every device runs this step with a random source of its own, and only the master's shuffle
    // is sent. So the table itself takes the discard pile under the draw pile in a fixed order, the
    // same on every device, until the master's SEND_DRAW_PILE replaces it; the cards named for the
    // victim are read from this device's shuffle, which for the master is the order it sends.
    auto rebuild = [&] {
        ZentoTable shuffled = table;
        appendSends(result, shuffleDiscardPileAndCreateDrawPile(shuffled, random));
        pile.insert(pile.end(), table.zentoDiscardPile.begin(), table.zentoDiscardPile.end());
        table.zentoDiscardPile.clear();
        ++t.rebuilds;
        return std::move(shuffled.zentoCards);
    };
    if (pile.empty()) {
        // Nothing is removed from a pile this device rebuilt itself: its order is only final once the
        // master's SEND_DRAW_PILE arrives, and DRAW_TWO_CARD's flags tell the receivers to take them then.
        const std::vector<std::int32_t> order = rebuild();
        if (order.empty()) return t;  // unreachable while the DRAW_TWO itself lies on the discard pile
        t.taken = true;
        t.first = order[0];
        // With a single card the victim takes it once; the receiver takes a repeated id once.
        t.second = order.size() > 1 ? order[1] : order[0];
        return t;
    }
    t.taken = true;
    t.first = pile.front();
    pile.erase(pile.begin());
    t.firstRemoved = true;
    if (pile.empty()) {
        const std::vector<std::int32_t> order = rebuild();
        if (order.empty()) {
            t.second = t.first;
            t.secondRemoved = true;
            return t;
        }
        t.second = order.front();
        return t;
    }
    t.second = pile.front();
    pile.erase(pile.begin());
    t.secondRemoved = true;
    return t;
}

namespace {

// The step bodies write into the caller's result rather than returning their own: a StepResult holds its
// announcements inline, and every return that is not elided would move all of them.
void markIgnored(StepResult& r, const char* reason) {
    r.ignored = true;
    r.reason = reason;
}

void skipNextPlayerInto(ZentoTable& table, const Card& card, bool showMessage, StepResult& r) {
    if (table.zentoPlayers.empty()) return markIgnored(r, "no seats");
    if (showMessage) r.messages.push_back("SKIP");
    updateGamePlayerIndex(table);
    const std::int32_t skipped = *table.currentPlayer();
    r.skippedPlayerId = skipped;
    r.sends.emplace_back(PlayerSkipped{skipped}, Sender::MASTER);
    updateGamePlayerIndex(table);
    handTurnOn(table, {toInt(card.cardColor), toInt(Value::SKIP)}, r);
}

void whoShouldMoveNextInto(ZentoTable& table, const Card& card, RandomSource& random, StepResult& r) {
    if (table.zentoPlayers.empty()) return markIgnored(r, "no seats");
    if (isWild(card))
        return markIgnored(r, "wild cards are played through PUSHED_WILD_CARD / PUSHED_WILD_FOUR_CARD");
    const std::int32_t color = toInt(card.cardColor);
    if (!isAction(card)) {
        updateGamePlayerIndex(table);
        handTurnOn(table, matchTopCard(card), r);
        return;
    }
    switch (card.cardValue) {
        case Value::DRAW_TWO: {
            updateGamePlayerIndex(table);
            const std::int32_t victim = *table.currentPlayer();
            const DrawTwoTake t = takeDrawTwoCards(table, random, r);
            if (t.taken)
                r.sends.emplace_back(
                    DrawTwoCard{victim, {t.first, t.second}, {t.firstRemoved, t.secondRemoved}},
                    Sender::MASTER);
            updateGamePlayerIndex(table);
            handTurnOn(table, {color, toInt(Value::DRAW_TWO)}, r);
            return;
        }
        case Value::REVERSE:
            r.messages.push_back("REVERSE");
            reverseDirection(table);
            r.directionFlipped = true;
            updateGamePlayerIndex(table);
            handTurnOn(table, {color, toInt(Value::REVERSE)}, r);
            return;
        case Value::SKIP:
            return skipNextPlayerInto(table, card, true, r);
        default:
            // An action-typed card with no action value of its own passes the turn like a number card.
            updateGamePlayerIndex(table);
            handTurnOn(table, matchTopCard(card), r);
            return;
    }
}

}  // namespace

StepResult skipNextPlayer(ZentoTable& table, const Card& card, bool showMessage) {
    StepResult r;
    skipNextPlayerInto(table, card, showMessage, r);
    return r;
}

StepResult whoShouldMoveNext(ZentoTable& table, const CardTable& /*cards*/, const Card& card,
                             RandomSource& random) {
    StepResult r;
    whoShouldMoveNextInto(table, card, random, r);
    return r;
}

StepResult onPushedZentoCard(ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                             std::int32_t cardId, RandomSource& random) {
    StepResult r;
    if (!cards.validId(cardId) || isWild(cards.at(cardId))) {
        markIgnored(r, "PUSHED_ZENTO_CARD card is unknown or a wild");
        return r;
    }
    PlayFromHand play;
    if (const char* why = playRefusal(table, cards, playerId, cardId, play)) {
        markIgnored(r, why);
        return r;
    }
    play.hand->erase(play.card);
    const Card& card = cards.at(cardId);
    table.lastChallengedPlayerId = NO_CHALLENGE_PLAYER_ID;
    table.zentoDiscardPile.push_back(cardId);
    table.currentZentoCard = card;
    if (play.hand->empty()) {
        r.finishedPlayerId = playerId;
        return r;
    }
    whoShouldMoveNextInto(table, card, random, r);
    r.callCheckPlayerId = playerId;
    return r;
}

StepResult onDrawTwoCard(ZentoTable& table, std::int32_t victimId, std::int32_t card1, std::int32_t card2,
                         std::int32_t flag1, std::int32_t flag2) {
    auto* hand = table.findHand(victimId);
    if (!hand) return StepResult::ignoredBecause("DRAW_TWO_CARD for a player without a hand");
    StepResult r;
    r.messages.push_back("DRAW 2 CARDS");
    r.cardsTakenBy = victimId;
    auto take = [&](std::int32_t id, std::int32_t flag) {
        // Flag 0: still on the pile here. If it is not, it is elsewhere already and must not be duplicated.
        if (flag == 0 && !removeFirst(table.zentoCards, id)) return;
        hand->push_back(id);
        r.cardsTaken.push_back(id);
    };
    take(card1, flag1);
    if (card2 != card1) take(card2, flag2);
    return r;
}

bool applyColoredWild(ZentoTable& table, const CardTable& cards, std::int32_t color) {
    const auto colored = cards.coloredWild(color, table.isDrawFourWildCard);
    if (!colored) return false;
    table.currentZentoCard = *colored;
    return true;
}

namespace {

StepResult pushWild(ZentoTable& table, const CardTable& cards, std::int32_t playerId, std::int32_t cardId,
                    std::int32_t chosenColor, bool drawFour, std::int32_t heldColorFlag) {
    const Value expected = drawFour ? Value::DRAW_FOUR : Value::WILD_CARD;
    if (!cards.validId(cardId) || cards.at(cardId).cardValue != expected)
        return StepResult::ignoredBecause(drawFour ? "PUSHED_WILD_FOUR_CARD card is not a draw four"
                                                   : "PUSHED_WILD_CARD card is not a wild");
    // A colour without a template of its own would leave the previous card on top in the wild's place.
    if (!cards.coloredWild(chosenColor, drawFour))
        return StepResult::ignoredBecause("the wild names no colour a wild can show");
    PlayFromHand play;
    if (const char* why = playRefusal(table, cards, playerId, cardId, play))
        return StepResult::ignoredBecause(why);
    StepResult r;
    if (drawFour) {
        // The flag settles the challenge, so it is not taken on the player's word: every device works
        // it out from the hand as it is now. A differing claim may be honest (a fine that landed
        // between the play and its arrival changes the hand), so it is corrected, not refused.
        const std::int32_t held = holdsColorOfTopCard(table, cards, playerId) ? 1 : 0;
        if (heldColorFlag != held)
            r.addCorrection(held ? "the draw four's player holds the colour on top, though it claimed not to"
                                 : "the draw four's player holds no card of the colour on top, though it "
                                   "claimed to");
        table.hasSameColorCards = held;
    }
    play.hand->erase(play.card);
    table.draw4SentPlayerId = playerId;
    table.zentoPlayerSelectedColor = chosenColor;
    table.zentoDiscardPile.push_back(cardId);
    // Set on every device, the sender's too, so the replicated tables agree.
    table.isDrawFourWildCard = drawFour;
    applyColoredWild(table, cards, chosenColor);

    if (play.hand->empty()) {
        r.finishedPlayerId = playerId;
        return r;
    }
    updateGamePlayerIndex(table);
    r.callCheckPlayerId = playerId;
    // After a draw four the next player must answer it first; any other card hands the turn on.
    if (drawFour) r.answeringPlayerId = table.currentPlayer();
    if (r.answeringPlayerId) {
        lapseCallAtTurn(table, *r.answeringPlayerId);
    } else {
        handTurnOn(table, matchChosenColor(chosenColor), r);
    }
    return r;
}

}  // namespace

StepResult onPushedWildCard(ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                            std::int32_t cardId, std::int32_t chosenColor) {
    return pushWild(table, cards, playerId, cardId, chosenColor, false, 0);
}

StepResult onPushedWildFourCard(ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                                std::int32_t cardId, std::int32_t chosenColor, std::int32_t heldColorFlag) {
    return pushWild(table, cards, playerId, cardId, chosenColor, true, heldColorFlag);
}

}  // namespace zc
