// What a match event must be to be let through: the rules each event declares beside its struct
// (MatchEvent.h, kRules), from which the event table (match/EventTable.h) is made.
//
// An event's words are a head of fixed positions followed by a tail of one repeated kind of word:
//
//     PUSHED_ZENTO_CARD    [player, card]                 head 2, no tail
//     DRAW_SIX_CARDS       [player, card, card, ...]      head 1, tail of 0..6 cards
//     SEND_DRAW_PILE       [card, card, ...]              no head, tail of 0..108 cards
//
// Card ids within one event are distinct, and so are the player ids of a tail (the turn order):
// a repeated id would put a card in two places or a player in two seats.
//
// The rules also say who may send the event, in which phases of the match it may arrive, and what
// must hold on the receiving device's table (match/EventPermits.h checks the last two). A device
// that is not allowed to send an event, or an event out of its phase, is refused on every device
// alike, on the same table, so the copies stay equal whatever a hostile peer sends:
//
//     who             Master          the room's master client (deal, turns, fines, bots' moves)
//                     NamedPlayer     the player the event names, or the master for a bot
//                     NamedOrMaster   the same, or the master for a person who let the turn time
//                                     run out without a word (its device may be frozen or hostile)
//                     AnyPlayer       any player of the match (a catch names someone else)
//     phase           Waiting → Dealing (seat list) → Playing (BEGIN_GAME) → Over (a hand is empty)
//     table           e.g. "names the player to move", "holds the cards of both piles"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zc {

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
    Master,         // the room's master client alone
    NamedPlayer,    // the player the event names (first word, or the call text's id) or, when that
                    // player is a bot, the master playing for it
    NamedOrMaster,  // the named player, or the master: for a bot, or for a person whose time ran out
    AnyPlayer,      // any player of the match: the event names someone other than its sender
    Anyone,         // any device in the room
};

// Where a match stands, as every device's copy of the table says (never a timer, which runs a
// frame apart on each device).
enum class MatchPhase : std::uint8_t {
    Waiting = 1,  // before the seat list: people and bots arrive
    Dealing = 2,  // the seat list, the hands and the pile arrive, up to BEGIN_GAME
    Playing = 4,  // from BEGIN_GAME until a hand is empty
    Over = 8,     // a hand is empty: nothing more happens at the table
};
using PhaseMask = std::uint8_t;
constexpr PhaseMask phases(std::initializer_list<MatchPhase> list) {
    PhaseMask mask = 0;
    for (MatchPhase p : list) mask = static_cast<PhaseMask>(mask | static_cast<PhaseMask>(p));
    return mask;
}
inline constexpr PhaseMask kAnyPhase = 15;
inline constexpr PhaseMask kDealingPhase = phases({MatchPhase::Dealing});
inline constexpr PhaseMask kPlayingPhase = phases({MatchPhase::Playing});

// What must hold on the receiving device's table before an event is applied. The rule steps check
// the move itself (a playable card, the top of the draw pile, the penalty's cards); these are the
// conditions of who and when that come before any step runs.
enum class TableRule : std::uint8_t {
    None,
    DealtSeat,          // 21..24: names the player in that seat of the seat list
    SecondSeat,         // names zentoPlayers[1], the player after the dealer
    NamesMover,         // names the player to move
    NamesColorChooser,  // names the player asked for the first card's colour
    SentByMover,        // sent by the player to move (the one answering a draw four) or the master
    NotSelf,            // sent by someone other than the player it names (a catch)
    RebuiltPile,        // at the deal every card in no hand; later the cards of both piles, each once
};

inline constexpr std::size_t kMaxHeadWords = 5;
// Longest text of a chat line or a call, in characters (code points).
inline constexpr std::size_t kMaxEventTextChars = 200;

// One event's rules, written as sentBy(who).in(phases).holding(rule).words({head...}).tailOf(...).
struct EventRules {
    SenderRule sender = SenderRule::Master;
    PhaseMask phases = kAnyPhase;
    TableRule holds = TableRule::None;
    // Int payloads use head[0]; int arrays head[0..headCount) then the tail.
    std::array<WordRule, kMaxHeadWords> head{};
    std::uint8_t headCount = 0;
    WordRule tail = WordRule::CardId;
    std::uint8_t minTail = 0;
    std::uint8_t maxTail = 0;
    // Texts: most characters.
    std::uint16_t maxChars = 0;

    std::size_t minLength() const { return headCount + std::size_t{minTail}; }
    std::size_t maxLength() const { return headCount + std::size_t{maxTail}; }

    static constexpr EventRules sentBy(SenderRule who) {
        EventRules rules;
        rules.sender = who;
        return rules;
    }
    // The phases the event may arrive in.
    constexpr EventRules in(PhaseMask mask) const {
        EventRules rules = *this;
        rules.phases = mask;
        return rules;
    }
    constexpr EventRules holding(TableRule rule) const {
        EventRules rules = *this;
        rules.holds = rule;
        return rules;
    }
    constexpr EventRules words(std::initializer_list<WordRule> list) const {
        EventRules rules = *this;
        rules.headCount = 0;
        for (WordRule w : list) rules.head[rules.headCount++] = w;
        return rules;
    }
    constexpr EventRules tailOf(WordRule rule, std::uint8_t least, std::uint8_t most) const {
        EventRules rules = *this;
        rules.tail = rule;
        rules.minTail = least;
        rules.maxTail = most;
        return rules;
    }
    constexpr EventRules text() const {
        EventRules rules = *this;
        rules.maxChars = kMaxEventTextChars;
        return rules;
    }
};

}  // namespace zc
