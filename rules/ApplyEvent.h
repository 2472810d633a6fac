// What a match event does to the table every device holds, written once: the referee, the random
// sweeps and the match controller all apply an event through applyTo/applyEvent, and add only their own
// side effects (the referee's bot decisions, the controller's sounds, motions and views).
//
// The event has passed the event table's checks where it came from the network; the rule steps
// it runs still refuse input that does not fit the table (StepResult::ignored) or replace what
// they must (StepResult::correction).
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rules/Announcements.h"
#include "rules/CallAndChallenge.h"
#include "rules/CardEffects.h"
#include "rules/CardTable.h"
#include "rules/Drawing.h"
#include "rules/EventWords.h"
#include "rules/FirstCard.h"
#include "rules/Legality.h"
#include "rules/MatchEvent.h"
#include "rules/RandomSource.h"
#include "rules/Seats.h"
#include "rules/Shuffle.h"
#include "rules/TurnOrder.h"
#include "rules/ZentoTable.h"

namespace zc {

// One overload per event the table takes. Those that change the table without a rule step return
// nothing; the others return their step's result: what to announce next and what happened, for
// the caller to send and show.
StepResult applyTo(ZentoTable& table, const CardTable& cards, const SendZentoPlayersList& e,
                   RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const SendPlayerZentoCards& e,
                   RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const SendDrawPile& e, RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const PlayerTurn& e, RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const HighlightCard& e, RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const ChooseColor& e, RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const PlayerSkipped& e, RandomSource& random);
void applyTo(ZentoTable& table, const CardTable& cards, const SynchMaxPlayers& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const BeginGame& e, RandomSource& random);
// Placing the first card, then (once it lies) the first turn.
StepResult applyTo(ZentoTable& table, const CardTable& cards, const DrawnBeginCard& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const ColorChoosen& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedZentoCard& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedWildCard& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedWildFourCard& e,
                   RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const DrawTwoCard& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const FromDeckToPlayer& e,
                   RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const FromDeckToDiscardPile& e,
                   RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const SayZento& e, RandomSource& random);
// A catch that stands says whom the master fines now (StepResult::finePlayerId).
StepResult applyTo(ZentoTable& table, const CardTable& cards, const ChallengeZentoPlayer& e,
                   RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const FinePlayer& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const DrawFourCards& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const DrawSixCards& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const NoChallenge& e, RandomSource& random);
StepResult applyTo(ZentoTable& table, const CardTable& cards, const PlayerTurnEnds& e, RandomSource& random);

// Any event: its overload's step, an empty result for an event without one, and an ignored result
// for an event the table does not take (a bot joining, a call text, chat: the caller's own).
StepResult applyEvent(ZentoTable& table, const CardTable& cards, const MatchEvent& event,
                      RandomSource& random);

// ---- the definitions, inline: the referee applies every event through them, in its hottest loop ----

namespace apply_event {

// Room for the draws of a usual game, so a dealt hand is not reallocated on the way.
constexpr std::size_t kDealtHandRoom = 14;

inline std::int32_t word(ZentoColor c) {
    return static_cast<std::int32_t>(c);
}

}  // namespace apply_event

// The seat rules refuse a list or a hand that does not fit the table; the step then says why.
namespace apply_event {
inline StepResult seatStep(const SeatChange& change, const char* what) {
    StepResult result;
    if (change.ignored) {
        result.ignored = true;
        result.reason = std::string(what) + " refused: " + change.reason;
    }
    return result;
}
}  // namespace apply_event

inline StepResult applyTo(ZentoTable& table, const CardTable&, const SendZentoPlayersList& e, RandomSource&) {
    return apply_event::seatStep(seatDealtPlayers(table, e.playerIds), "seat list");
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const SendPlayerZentoCards& e, RandomSource&) {
    std::vector<std::int32_t> hand;
    hand.reserve(apply_event::kDealtHandRoom);
    hand.assign(e.cardIds.begin(), e.cardIds.end());
    return apply_event::seatStep(dealHand(table, e.playerId, std::move(hand)), "hand");
}

inline void applyTo(ZentoTable& table, const CardTable&, const SendDrawPile& e, RandomSource&) {
    onSendDrawPile(table, e.cardIds);
}

inline void applyTo(ZentoTable& table, const CardTable&, const PlayerTurn& e, RandomSource&) {
    lapseCallAtTurn(table, e.playerId);
}

inline void applyTo(ZentoTable& table, const CardTable&, const HighlightCard& e, RandomSource&) {
    onHighlightCard(table, {e.playerId, apply_event::word(e.color), e.considerColor, e.value});
}

// Asking for a colour, a skip and the seat count change nothing at the table.
inline void applyTo(ZentoTable&, const CardTable&, const ChooseColor&, RandomSource&) {}
inline void applyTo(ZentoTable&, const CardTable&, const PlayerSkipped&, RandomSource&) {}
inline void applyTo(ZentoTable&, const CardTable&, const SynchMaxPlayers&, RandomSource&) {}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const BeginGame&, RandomSource&) {
    return drawCardFromDrawPile(table, cards);
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const DrawnBeginCard& e,
                          RandomSource& random) {
    // Placing the card announces nothing; the first turn follows once it lies.
    StepResult placed = placeBeginCard(table, cards, e.cardId);
    if (placed.ignored) return placed;
    return whoShouldBeginTheGame(table, cards, random);
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const ColorChoosen& e, RandomSource&) {
    return onColorChoosen(table, cards, e.playerId, apply_event::word(e.color));
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedZentoCard& e,
                          RandomSource& random) {
    return onPushedZentoCard(table, cards, e.playerId, e.cardId, random);
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedWildCard& e, RandomSource&) {
    return onPushedWildCard(table, cards, e.playerId, e.cardId, apply_event::word(e.color));
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const PushedWildFourCard& e,
                          RandomSource&) {
    return onPushedWildFourCard(table, cards, e.playerId, e.cardId, apply_event::word(e.color),
                                e.heldColorInPlay ? 1 : 0);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const DrawTwoCard& e, RandomSource&) {
    return onDrawTwoCard(table, e.playerId, e.cardIds[0], e.cardIds[1], e.takenOffTop[0] ? 1 : 0,
                         e.takenOffTop[1] ? 1 : 0);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const FromDeckToPlayer& e, RandomSource&) {
    return onFromDeckToPlayer(table, e.playerId, e.cardId);
}

inline StepResult applyTo(ZentoTable& table, const CardTable& cards, const FromDeckToDiscardPile& e,
                          RandomSource& random) {
    return onFromDeckToDiscardPile(table, cards, e.playerId, e.cardId, random);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const SayZento& e, RandomSource&) {
    return onSayZento(table, e.playerId);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const ChallengeZentoPlayer& e, RandomSource&) {
    ZentoCatch caught = onZentoCatch(table, e.playerId);
    caught.result.finePlayerId = caught.finedPlayerId;
    return std::move(caught.result);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const FinePlayer& e, RandomSource&) {
    return onFinePlayer(table, e.playerId, e.cardIds);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const DrawFourCards& e, RandomSource&) {
    return onDrawFourCards(table, e.playerId, e.cardIds);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const DrawSixCards& e, RandomSource&) {
    return onDrawSixCards(table, e.playerId, e.cardIds);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const NoChallenge& e, RandomSource&) {
    return onNoChallenge(table, e.playerId, e.cardIds);
}

inline StepResult applyTo(ZentoTable& table, const CardTable&, const PlayerTurnEnds& e, RandomSource&) {
    return onPlayerTurnEnds(table, e.playerId);
}

inline StepResult applyEvent(ZentoTable& table, const CardTable& cards, const MatchEvent& event,
                             RandomSource& random) {
    return visitEvent(
        [&](const auto& e) -> StepResult {
            if constexpr (!requires { applyTo(table, cards, e, random); }) {
                return StepResult::ignoredBecause(
                    "event " + std::to_string(static_cast<int>(codeOf(e).value_or(EventCode{}))) +
                    " is not the table's");
            } else if constexpr (std::is_void_v<decltype(applyTo(table, cards, e, random))>) {
                applyTo(table, cards, e, random);
                return {};
            } else {
                return applyTo(table, cards, e, random);
            }
        },
        event);
}

}  // namespace zc
