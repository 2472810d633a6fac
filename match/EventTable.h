// The one schema of the main game's match events: for every code, its name, the payload kind,
// the payload's shape and what each word of it must hold, and who may send it.
//
// The decoder (EventCodec.h) checks an incoming event against its row before any handler sees
// it; nothing else in the program repeats these rules. A row describes an int or int-array
// payload as a head of fixed positions followed by a tail of one repeated kind of word:
//
//     PUSHED_ZENTO_CARD    [player, card]                 head 2, no tail
//     DRAW_SIX_CARDS       [player, card, card, ...]      head 1, tail of 0..6 cards
//     SEND_DRAW_PILE       [card, card, ...]              no head, tail of 0..108 cards
//
// Card ids within one event are distinct, and so are the player ids of a tail (the turn order):
// a repeated id would put a card in two places or a player in two seats.
//
// Receiving: the controller routes 111 to the chat and 21..49 to the game; every other code,
// SYNCH_MAX_PLAYERS (50) included, is dropped on arrival without being looked at.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/EventCode.h"
#include "services/rooms/RoomService.h"

namespace zc {

// An id is a bot's exactly when it is one of these four.
constexpr bool isBotId(std::int32_t id) {
    return id == 30 || id == 40 || id == 50 || id == 60;
}

// What one word of an int payload must hold.
enum class WordRule : std::uint8_t {
    MatchPlayer,  // a player of the match (DecodeContext::players)
    AnyBotId,     // 30, 40, 50 or 60, joined or not: a bot being added is not in the match yet
    SenderId,     // the event's own sender
    CardId,       // 0..107
    AnyColor,     // RED..BLACK: the colour to match may be a black wild's
    ChosenColor,  // RED..BLUE: the colour picked for a wild
    MatchValue,   // a ZentoCardValue 0..14, or -1 (matches nothing)
    Flag,         // 0 or 1
    Index,        // 0 or more; the receiver reduces it into its own list
};

// Who may send an event; a mismatch drops it.
enum class SenderRule : std::uint8_t {
    Master,       // the room's master client alone
    NamedPlayer,  // the player the event names (first word, or the call text's id) or, when that
                  // player is a bot, the master playing for it
    AnyPlayer,    // any player of the match: the event names someone other than its sender
    Anyone,       // any device in the room
};

enum class EventRoute : std::uint8_t { Game, Chat, Ignored };

inline constexpr std::size_t kMaxHeadWords = 5;
// Longest text of a chat line or a call, in characters (code points).
inline constexpr std::size_t kMaxEventTextChars = 200;

struct EventShape {
    EventCode code;
    std::string_view name;
    rooms::PayloadKind kind;
    SenderRule sender;
    // Int payloads use head[0]; int arrays head[0..headCount) then the tail.
    std::array<WordRule, kMaxHeadWords> head{};
    std::uint8_t headCount = 0;
    WordRule tail = WordRule::CardId;
    std::uint8_t minTail = 0;
    std::uint8_t maxTail = 0;
    // Strings: most characters.
    std::uint16_t maxChars = 0;

    std::size_t minLength() const { return headCount + std::size_t{minTail}; }
    std::size_t maxLength() const { return headCount + std::size_t{maxTail}; }
};

// Every row, in code order.
std::span<const EventShape> eventTable();
// The row of a code; null for a code the game does not use.
const EventShape* findEventShape(std::uint8_t code);
// Where the receiver passes an event of this code.
EventRoute route(std::uint8_t code);

}  // namespace zc
