// Turn order: stepping zentoGamePlayerIndex round zentoPlayers, reversing, and the turn time-out.
//
// isDirectionLeft true means the index increases, wrapping from the last seat to 0; false means it
// decreases, wrapping from 0 to the last seat. With two players every single step reaches the other one.
#pragma once

#include <cstdint>

#include "rules/Announcements.h"
#include "rules/CardTable.h"
#include "rules/Legality.h"
#include "rules/RandomSource.h"
#include "rules/ZentoTable.h"

namespace zc {

// The index after index among playerCount seats; 0 when there are no seats. An index outside the seats is
// brought back into range by modular stepping (strayNextPlayerIndex) instead of reading past the list.
std::int32_t strayNextPlayerIndex(std::int32_t index, std::int32_t playerCount, bool directionLeft);
inline std::int32_t nextPlayerIndex(std::int32_t index, std::int32_t playerCount, bool directionLeft) {
    // An index in range takes the plain wrap, without a division: this runs on every turn.
    if (index >= 0 && index < playerCount) {
        if (directionLeft) return index + 1 == playerCount ? 0 : index + 1;
        return index == 0 ? playerCount - 1 : index - 1;
    }
    return strayNextPlayerIndex(index, playerCount, directionLeft);
}

// One step in the current direction (updateGamePlayerIndex). Inline: most plays take one or two.
inline void updateGamePlayerIndex(ZentoTable& table) {
    table.zentoGamePlayerIndex =
        nextPlayerIndex(table.zentoGamePlayerIndex, static_cast<std::int32_t>(table.zentoPlayers.size()),
                        table.isDirectionLeft);
}

// Flips isDirectionLeft. The arrows' "reverse" flag is arrowsReversed() afterwards.
void reverseDirection(ZentoTable& table);
// True while the turn moves to decreasing indexes.
inline bool arrowsReversed(const ZentoTable& table) {
    return !table.isDirectionLeft;
}

// Stores the highlight payload on this device and has the master announce the turn of the player at
// zentoGamePlayerIndex: PLAYER_TURN, then HIGHLIGHT_CARD with target. Does nothing without seats.
void handTurnOn(ZentoTable& table, MatchTarget target, StepResult& result);

// What a device does when the turn timer runs out (OnTurnTimeEnds), in this order of tests.
struct TurnTimeoutView {
    bool isZentoPlayerTurn = false;   // the local player is to move
    bool challengePanelOpen = false;  // the draw-four challenge panel is shown
    bool colorPickerOpen = false;
    bool gameOver = false;
};
enum class TimeoutAction : std::uint8_t {
    NOTHING,
    END_LOCAL_TURN,       // give up the local turn and send PLAYER_TURN_ENDS (in `result.sends`)
    ANSWER_CHALLENGE,     // press "yes" on the challenge panel
    CHOOSE_RANDOM_COLOR,  // confirm `color`, drawn uniformly from RED..BLUE
};
struct TimeoutDecision {
    TimeoutAction action = TimeoutAction::NOTHING;
    std::int32_t color = 0;
    StepResult result;
};
TimeoutDecision onTurnTimeEnds(const ZentoTable& table, const TurnTimeoutView& view, RandomSource& random);

// Receipt of PLAYER_TURN_ENDS: "TIME OUT! SKIPPED", the master sends PLAYER_SKIPPED, one step, and the
// turn is handed on against the unchanged top card. The player draws nothing. Refused for a player who
// may not act now (turnActionRefusal): not to move, or answering a draw four.
StepResult onPlayerTurnEnds(ZentoTable& table, std::int32_t playerId);

}  // namespace zc
