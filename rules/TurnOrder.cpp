#include "rules/TurnOrder.h"

namespace zc {

std::int32_t strayNextPlayerIndex(std::int32_t index, std::int32_t playerCount, bool directionLeft) {
    if (playerCount <= 0) return 0;
    // Modular stepping brings a stray index back into range instead of reading past the list.
    const std::int32_t step = directionLeft ? 1 : -1;
    return ((index + step) % playerCount + playerCount) % playerCount;
}

void reverseDirection(ZentoTable& table) {
    table.isDirectionLeft = !table.isDirectionLeft;
}

void handTurnOn(ZentoTable& table, MatchTarget target, StepResult& result) {
    const auto player = table.currentPlayer();
    if (!player) return;
    const auto payload = highlightPayload(*player, target.color, target.value);
    table.highlights = payload;
    result.sends.emplace_back(PlayerTurn{*player}, Sender::MASTER);
    result.sends.emplace_back(
        HighlightCard{payload[0], static_cast<ZentoColor>(payload[1]), payload[2], payload[3]},
        Sender::MASTER);
    result.nextPlayerId = *player;
}

TimeoutDecision onTurnTimeEnds(const ZentoTable& table, const TurnTimeoutView& view, RandomSource& random) {
    TimeoutDecision d;
    if (view.gameOver) return d;
    if (view.isZentoPlayerTurn) {
        if (const auto player = table.currentPlayer()) {
            d.action = TimeoutAction::END_LOCAL_TURN;
            d.result.sends.emplace_back(PlayerTurnEnds{*player}, Sender::THIS_DEVICE);
        }
        return d;
    }
    if (view.challengePanelOpen) {
        d.action = TimeoutAction::ANSWER_CHALLENGE;
    } else if (view.colorPickerOpen) {
        d.action = TimeoutAction::CHOOSE_RANDOM_COLOR;
        d.color = random.range(toInt(Card::ZentoCardColor::RED), toInt(Card::ZentoCardColor::BLUE) + 1);
    }
    return d;
}

StepResult onPlayerTurnEnds(ZentoTable& table, std::int32_t playerId) {
    StepResult r;
    // Only the mover's own device sends it, for the player at the index; anything else is stale or forged
    // and must not pass over a player who did nothing. A draw four's answer is no turn to give up: the
    // answering player's time-out challenges instead.
    if (const char* why = turnActionRefusal(table, playerId)) {
        r.ignored = true;
        r.reason = why;
        return r;
    }
    r.messages.push_back("TIME OUT! SKIPPED");
    r.sends.emplace_back(PlayerSkipped{playerId}, Sender::MASTER);
    r.skippedPlayerId = playerId;
    updateGamePlayerIndex(table);
    handTurnOn(table, matchTopCard(*table.currentZentoCard), r);
    return r;
}

}  // namespace zc
