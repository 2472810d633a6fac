/*
 * Answers one question for a decoded event: may it be applied at this moment? The phase is tested
 * first, against the mask in the event's row, and then the single table rule that the row names. A
 * failed test returns the reason as text, which the caller puts in its log line; an empty optional
 * lets the event through. phaseOf derives the phase that the caller stores in the context, so both
 * tests rest on the same table, which is read and not changed.
 */
#include "match/EventPermits.h"

#include "rules/CardTable.h"
#include "rules/Shuffle.h"

namespace zc {

namespace {

std::string seatText(std::int32_t id) {
    return std::to_string(id);
}

}  // namespace

// An empty hand ends the match only if its owner is still seated, so an empty hand kept under an
// id without a seat leaves the phase at Playing.
MatchPhase phaseOf(const ZentoTable& table, bool seatListArrived, bool gameStarted) {
    if (gameStarted) {
        for (const auto& [id, hand] : table.zentoPlayersCard)
            if (hand.empty() && table.isSeated(id)) return MatchPhase::Over;
        return MatchPhase::Playing;
    }
    return seatListArrived ? MatchPhase::Dealing : MatchPhase::Waiting;
}

const char* phaseName(MatchPhase phase) {
    switch (phase) {
        case MatchPhase::Waiting:
            return "waiting";
        case MatchPhase::Dealing:
            return "dealing";
        case MatchPhase::Playing:
            return "playing";
        case MatchPhase::Over:
            return "over";
    }
    return "?";
}

std::optional<std::string> permitRefusal(const EventShape& row, std::span<const std::int32_t> words,
                                         std::int32_t namedId, std::int32_t senderId,
                                         const PermitContext& context) {
    // The phase is used as a bit of the row's mask, so a row allowed in two phases carries both
    // bits.
    if ((row.phases & static_cast<PhaseMask>(context.phase)) == 0)
        return std::string("not while the match is ") + phaseName(context.phase);
    const ZentoTable& table = *context.table;
    const auto mover = table.currentPlayer();
    const auto notTheMover = [&] {
        return "names " + seatText(namedId) + ", but " + (mover ? seatText(*mover) : std::string("nobody")) +
               " is to move";
    };
    switch (row.holds) {
        case TableRule::None:
            return std::nullopt;
        case TableRule::DealtSeat: {
            // The seat is the code's distance from the first player's code: the next code gives
            // index 1, reported as seat 2. A lower code would wrap to a huge index and fail the
            // size test.
            const auto seat = static_cast<std::size_t>(
                static_cast<int>(row.code) - static_cast<int>(EventCode::SEND_PLAYER_1_ZENTO_CARDS));
            if (seat >= table.zentoPlayers.size() || table.zentoPlayers[seat] != namedId)
                return "names " + seatText(namedId) + ", who is not in seat " + std::to_string(seat + 1);
            return std::nullopt;
        }
        case TableRule::SecondSeat:
            if (table.zentoPlayers.size() < 2 || table.zentoPlayers[1] != namedId)
                return "names " + seatText(namedId) + ", who is not in the second seat";
            return std::nullopt;
        case TableRule::NamesMover:
            // An empty mover equals no id, so nobody can be named while nobody is to move.
            if (mover != namedId) return notTheMover();
            return std::nullopt;
        case TableRule::NamesColorChooser:
            if (namedId != context.colorChooserId)
                return "names " + seatText(namedId) + ", who was not asked for a colour";
            return std::nullopt;
        case TableRule::SentByMover:
            // This compares the sender, not the named player. For a departed sender,
            // permitRefusalFor has already put in the bot that holds the seat.
            if (senderId != mover && !context.senderIsMaster)
                return "sent by " + seatText(senderId) + ", who is not answering";
            return std::nullopt;
        case TableRule::NotSelf:
            // The master catches for the bots, its own player's seat included.
            if (senderId == namedId && !context.senderIsMaster)
                return std::string("a player cannot catch itself");
            return std::nullopt;
        case TableRule::RebuiltPile:
            return drawPileRefusal(table, words);
    }
    return std::nullopt;
}

}  // namespace zc
