// What the master does so that no peer can stall a match: it keeps the draw pile stocked, since
// only the master may shuffle, and it ends the turn of a person whose device stays silent.
//
// The pile. Every other device refuses a pile from anyone but the master (whoever orders the pile
// chooses the cards everyone draws next), so a player's device cannot rebuild an empty pile for
// its own draw. The master rebuilds as soon as an event leaves the pile empty, and before a draw
// four is answered from a pile too short for the penalty, on a copy of its table: its own table
// changes like everyone's, when the pile arrives. Only one rebuild is on its way at a time; one
// that a crossing event made stale is refused everywhere, and the next event asks again.
//
// The silent mover. A turn ends when its player's device plays, draws or sends its time-out. A
// device that is connected but silent (frozen, or hostile) would hold the table for ever, so the
// master waits the turn time and a grace for the room's clocks, then sends for that player what
// its own device would have sent on the time-out: PLAYER_TURN_ENDS for a turn, the challenge for
// a draw four to answer, a random colour for the first card's wild. A late word from the player
// then finds its turn over and is refused like any other out-of-turn move.
#include "engine/World.h"
#include "match/EventPermits.h"
#include "match/MasterRole.h"
#include "match/PhotonManager.h"
#include "rules/CallAndChallenge.h"
#include "rules/Drawing.h"

namespace zc {

namespace {

// The most cards one answer to a draw four takes.
constexpr std::size_t kLargestPenalty = 6;

}  // namespace

ZentoTable PhotonManager::actingCopy() const {
    // Only the master may rebuild the draw pile.
    return copyToActOn(table_, isMaster());
}

bool PhotonManager::matchInPlay() const {
    return phaseOf(table_, seatListArrived_, IsGameStarted) == MatchPhase::Playing && !IsGameOver;
}

void PhotonManager::restockDrawPile() {
    if (master_->restockInFlight() || !isMaster() || !matchInPlay() || table_.zentoDiscardPile.empty())
        return;
    const bool empty = table_.zentoCards.empty();
    const bool shortForAnswer =
        table_.hasSameColorCards != SAME_COLOR_CARDS_UNSET && table_.zentoCards.size() < kLargestPenalty;
    if (!empty && !shortForAnswer) return;
    ZentoTable copy = table_;
    StepResult rebuilt = shuffleDiscardPileAndCreateDrawPileWithoutMaster(copy, *random_);
    master_->restockSent();
    logLine("Rebuilding the draw pile from " + std::to_string(table_.zentoDiscardPile.size()) + " cards");
    sendResult(rebuilt);
}

// ---------------------------------------------------------------- the silent mover

void PhotonManager::noteTurnStarted() {
    master_->turnStarted();
}

void PhotonManager::watchSilentMover() {
    const auto turn = master_->turnToWatch(isMaster() && matchInPlay());
    if (!turn) return;
    cancelInvoke("silentMoverTimeOut");
    invoke("silentMoverTimeOut", TURN_DELAY + SILENT_MOVER_GRACE,
           [this, turn = *turn] { silentMoverTimeOut(turn); });
}

void PhotonManager::silentMoverTimeOut(long long turn) {
    // A turn that has moved on since, or a bot's (the master plays it), is nobody's to end.
    if (!master_->isCurrentTurn(turn) || !isMaster() || !matchInPlay()) return;
    const auto mover = table_.currentPlayer();
    if (!mover || IsPlayerBot(*mover)) return;
    // This device's own player runs out of time by its own timer, as on every device.
    if (*mover == thisPlayerId_) return;
    warnLine("Player " + std::to_string(*mover) + " sent nothing for its turn: the master ends it");
    if (colorChooserPlayerId == *mover && isBeginWildCard) {
        const auto colors = std::array{Card::ZentoCardColor::RED, Card::ZentoCardColor::YELLOW,
                                       Card::ZentoCardColor::GREEN, Card::ZentoCardColor::BLUE};
        raise(ColorChoosen{*mover, colors[static_cast<std::size_t>(random_->range(0, 4))]});
        return;
    }
    if (table_.hasSameColorCards != SAME_COLOR_CARDS_UNSET) {
        // Letting the time run out on a draw four is a challenge; the master draws for the
        // answering player from a copy of the table, which changes when the answer arrives.
        ZentoTable acting = actingCopy();
        const DrawFourAnswer answer = challengeYesClicked(acting, *random_);
        if (!answer.result.ignored) sendResult(answer.result);
        return;
    }
    raise(PlayerTurnEnds{*mover});
}

}  // namespace zc
