// The event table: for every code of the main game's match events, its name, its payload kind and
// the rules its event declares beside its struct (rules/MatchEvent.h, kRules; rules/EventRules.h
// says what they mean). The table is made from those declarations, so an event is declared in one
// place; nothing here is written twice.
//
// The decoder (EventCodec.h) checks an incoming event against its row before any handler sees
// it, and EventPermits.h checks the row's phase and table rule; nothing else in the program
// repeats these rules.
//
// Receiving: the controller routes 111 to the chat and 21..49 to the game; every other code,
// SYNCH_MAX_PLAYERS (50) included, is dropped on arrival without being looked at.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rules/EventCode.h"
#include "rules/EventRules.h"
#include "services/rooms/RoomService.h"

namespace zc {

// An id is a bot's exactly when it is one of these four.
constexpr bool isBotId(std::int32_t id) {
    return id == 30 || id == 40 || id == 50 || id == 60;
}

enum class EventRoute : std::uint8_t { Game, Chat, Ignored };

// One code's row: its event's rules, and the code, name and payload kind that go with them.
struct EventShape : EventRules {
    EventCode code{};
    std::string_view name;
    rooms::PayloadKind kind = rooms::PayloadKind::None;
};

// Every row, in code order.
std::span<const EventShape> eventTable();
// The row of a code; null for a code the game does not use.
const EventShape* findEventShape(std::uint8_t code);
// Where the receiver passes an event of this code.
EventRoute route(std::uint8_t code);

}  // namespace zc
