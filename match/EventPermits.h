// The second gate an event passes, after its payload decoded: may it arrive now, on this table?
//
// The decoder (EventCodec.h) checks an event's shape and its sender's role in the room; this checks
// the two columns of the event table that need the match itself (EventTable.h): the phase the
// match is in and what must hold on the table, such as "names the player to move". It reads only
// the replicated table and state that every device derives from the same events in the same order,
// never a timer, so every device refuses exactly the same events and the copies stay equal.
//
// The move itself (is the card playable, is it the top of the pile) is the rule steps' business.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "match/EventTable.h"
#include "rules/ZentoTable.h"

namespace zc {

struct PermitContext {
    const ZentoTable* table = nullptr;
    MatchPhase phase = MatchPhase::Waiting;
    // Who is asked for the first card's colour; NO_CHALLENGE_PLAYER_ID when nobody.
    std::int32_t colorChooserId = NO_CHALLENGE_PLAYER_ID;
    // The sender is the master (or the previous one, whose events are still on their way).
    bool senderIsMaster = false;
};

// The phase a table is in: the seat list makes it Dealing, BEGIN_GAME Playing, an empty hand Over.
MatchPhase phaseOf(const ZentoTable& table, bool seatListArrived, bool gameStarted);

const char* phaseName(MatchPhase phase);

// Why the event may not be applied now; none when it may. `words` is the int payload (empty for
// other kinds); `namedId` the player it names (first word, or a call text's caller).
std::optional<std::string> permitRefusal(const EventShape& row, std::span<const std::int32_t> words,
                                         std::int32_t namedId, std::int32_t senderId,
                                         const PermitContext& context);

}  // namespace zc
