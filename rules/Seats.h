// Who sits at the table: the waiting room filling and emptying, bots filling a random match, the deal's
// seat order and hands, and a bot taking over the seat of a player who left.
//
// Every device runs these on its own copy at the same point of the room's order of notices and events,
// so the copies stay equal. Each function changes the table and reports what it did; an input that does
// not fit (a player who is not there, a full table, an id no seat can hold) changes nothing and says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/ZentoTable.h"

namespace zc {

// A table seats four at most.
inline constexpr std::size_t MAX_SEATS = 4;

struct SeatChange {
    // Nothing changed: `reason` says why, for the log.
    bool ignored = false;
    std::string reason;
    // Whoever holds the seat afterwards (the bot, after a hand-over; 0 for a seat given up), and its
    // index in zentoPlayers.
    std::int32_t holderId = 0;
    std::size_t seat = 0;
};

// The bot that takes over the seat at this index of zentoPlayers: 30, 40, 50, 60.
std::int32_t botIdForSeat(std::size_t seat);

// A person arriving in the waiting room takes the next seat. Ignored for a bot's id, an id already seated
// and a full table.
SeatChange seatWaitingPlayer(ZentoTable& table, std::int32_t playerId);
// A person leaving the waiting room gives the seat up; the seats after it move up one. Ignored for a
// player who is not seated.
SeatChange unseatWaitingPlayer(ZentoTable& table, std::int32_t playerId);
// Entering the room again: the waiting room is seated afresh from who is there now.
void emptySeats(ZentoTable& table);

// A bot filling a random match takes the next seat. Ignored for an id that is no bot's, a bot already
// seated and a full table.
SeatChange seatFillInBot(ZentoTable& table, std::int32_t botId);

// The bot of the leaver's seat (botIdForSeat) takes it over: the seat, the hand, and whatever the table
// remembers of the leaver (the highlighted player, the draw four's sender, the players to be challenged).
// Ignored for a player who is not seated, a seat a bot holds already, and a bot that sits elsewhere.
SeatChange handSeatToBot(ZentoTable& table, std::int32_t leaverId);

// The deal's seat order replaces the seats. Ignored unless it holds two to four different ids.
SeatChange seatDealtPlayers(ZentoTable& table, const std::vector<std::int32_t>& playerIds);
// A dealt hand, kept in ascending card id, replaces the player's hand. Ignored for a player who is not
// seated, and for card ids outside the deck.
SeatChange dealHand(ZentoTable& table, std::int32_t playerId, std::vector<std::int32_t> cardIds);

}  // namespace zc
