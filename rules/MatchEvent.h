// The main game's match events as typed values, and their layout on the wire.
//
// One struct per event (the four deal events share one, told apart by `seat`), and everything about
// an event is declared in its struct:
//
//     kCode, kName   its code and name on the wire (a deal: the first of four codes, and four names)
//     words()        its fields in the order they go on the wire; the codec (match/EventCodec.h)
//                    builds both the encoder and the decoder from that one list
//     kRules         who may send it, in which phases, what must hold on the table, and what each
//                    word must hold (rules/EventRules.h); the event table (match/EventTable.h) and
//                    so every receiving check is made from these
//
// What an event does to the table is its applyTo in rules/ApplyEvent.h, one per event in the order
// of this file. Adding or changing an event is one struct here (and its applyTo). A handler only
// ever sees an event that passed every check of its rules, so it can use the ids without testing
// them again. Player ids are the room service's actor numbers or the bot ids 30/40/50/60; card ids
// are 0..107 (rules/CardTable.h); colours and values are the Card enumerations.
//
// How a field becomes words: an int, a colour or a bool (0/1) is one word, an array of n of them is
// n words, a vector is the tail of every word that is left. An event of one int field travels as an
// int payload, a text as a string, SYNCH_MAX_PLAYERS as one byte, BEGIN_GAME as nothing:
//
//     code  event                      payload
//     21..24 SEND_PLAYER_<s>_ZENTO_CARDS [player, c1, c2, c3, c4, c5, c6, c7]  (s = seat 1..4)
//     25    DRAWN_BEGIN_CARD           [player after the dealer, first card]
//     26    SEND_DRAW_PILE             [card, card, ...]           the whole pile, top first, 0..108
//     27    SEND_ZENTO_PLAYERS_LIST    [player, player, ...]       2..4, in turn order
//     29    DRAW_TWO_CARD              [victim, card 1, card 2, taken off top 1, taken off top 2]
//     30    PLAYER_TURN                int: player to move
//     31    HIGHLIGHT_CARD             [player, colour, consider colour, value]
//     32    CHOOSE_COLOR               int: chooser of a first-card wild's colour
//     33    PUSHED_ZENTO_CARD          [player, card]
//     34    BEGIN_GAME                 none
//     35    COLOR_CHOOSEN              [chooser, colour]
//     36    FROM_DECK_TO_PLAYER        [player, card]
//     37    FROM_DECK_TO_DISCARD_PILE  [player, card]
//     38    PUSHED_WILD_FOUR_CARD      [player, card, colour, held colour]
//     39    DRAW_FOUR_CARDS            [draw-four player, card, ...]   0..4 cards
//     40    DRAW_SIX_CARDS             [challenger, card, ...]         0..6 cards
//     41    NO_CHALLENGE               [answering player, card, ...]   0..4 cards
//     42    SAY_ZENTO                  int: caller
//     43    PUSHED_WILD_CARD           [player, card, colour]
//     44    OFFLINE_PLAYER_JOINED      [sender, bot id, identity index]
//     45    CHALLENGE_ZENTO_PLAYER     int: player caught without calling
//     46    FINE_PLAYER                [fined player, card, ...]       0..2 cards
//     47    PLAYER_SKIPPED             int: skipped player
//     48    PLAYER_TURN_ENDS           int: player whose time ran out
//     49    SEND_ZENTO_MESSAGE         string: "<call text>:<caller id>"
//     50    SYNCH_MAX_PLAYERS          byte: maxPlayers
//     111   SEND_MESSAGE               string: chat text
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "rules/Card.h"
#include "rules/CardTable.h"
#include "rules/EventCode.h"
#include "rules/EventRules.h"
#include "rules/EventVisit.h"

namespace zc {

using ZentoColor = Card::ZentoCardColor;

// 21..24: one seat's dealt hand.
struct SendPlayerZentoCards {
    int seat = 1;  // 1..4: code SEND_PLAYER_<seat>_ZENTO_CARDS
    std::int32_t playerId = 0;
    std::array<std::int32_t, 7> cardIds{};
    static constexpr EventCode kCode = EventCode::SEND_PLAYER_1_ZENTO_CARDS;
    static constexpr std::array<std::string_view, 4> kNames = {
        "SEND_PLAYER_1_ZENTO_CARDS", "SEND_PLAYER_2_ZENTO_CARDS", "SEND_PLAYER_3_ZENTO_CARDS",
        "SEND_PLAYER_4_ZENTO_CARDS"};
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kDealingPhase)
                                             .holding(TableRule::DealtSeat)
                                             .words({WordRule::MatchPlayer})
                                             .tailOf(WordRule::CardId, 7, 7);
    static constexpr std::uint8_t kCodeCount = 4;  // code kCode + seat - 1
    static constexpr auto words() {
        return std::tuple{&SendPlayerZentoCards::playerId, &SendPlayerZentoCards::cardIds};
    }
    friend bool operator==(const SendPlayerZentoCards&, const SendPlayerZentoCards&) = default;
};

// 25: the first card turned up, and the player after the dealer.
struct DrawnBeginCard {
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    static constexpr EventCode kCode = EventCode::DRAWN_BEGIN_CARD;
    static constexpr std::string_view kName = "DRAWN_BEGIN_CARD";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::SecondSeat)
                                             .words({WordRule::MatchPlayer, WordRule::CardId});
    static constexpr auto words() { return std::tuple{&DrawnBeginCard::playerId, &DrawnBeginCard::cardId}; }
    friend bool operator==(const DrawnBeginCard&, const DrawnBeginCard&) = default;
};

// 26: the whole new draw pile, top first.
struct SendDrawPile {
    std::vector<std::int32_t> cardIds;
    static constexpr EventCode kCode = EventCode::SEND_DRAW_PILE;
    static constexpr std::string_view kName = "SEND_DRAW_PILE";
    // Only the master shuffles: whoever orders the pile chooses the cards everyone draws next.
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::Master)
            .in(phases({MatchPhase::Dealing, MatchPhase::Playing}))
            .holding(TableRule::RebuiltPile)
            .tailOf(WordRule::CardId, 0, static_cast<std::uint8_t>(TOTAL_ZENTO_CARDS));
    static constexpr auto words() { return std::tuple{&SendDrawPile::cardIds}; }
    friend bool operator==(const SendDrawPile&, const SendDrawPile&) = default;
};

// 27: seat and turn order.
struct SendZentoPlayersList {
    std::vector<std::int32_t> playerIds;
    static constexpr EventCode kCode = EventCode::SEND_ZENTO_PLAYERS_LIST;
    static constexpr std::string_view kName = "SEND_ZENTO_PLAYERS_LIST";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(phases({MatchPhase::Waiting, MatchPhase::Dealing}))
                                             .tailOf(WordRule::MatchPlayer, 2, 4);
    static constexpr auto words() { return std::tuple{&SendZentoPlayersList::playerIds}; }
    friend bool operator==(const SendZentoPlayersList&, const SendZentoPlayersList&) = default;
};

// 29: the two cards of a forced draw of two. takenOffTop[n] is true when every device already
// took card n off its own pile; false when it was read from a pile that had just been rebuilt.
struct DrawTwoCard {
    std::int32_t playerId = 0;
    std::array<std::int32_t, 2> cardIds{};
    std::array<bool, 2> takenOffTop{};
    static constexpr EventCode kCode = EventCode::DRAW_TWO_CARD;
    static constexpr std::string_view kName = "DRAW_TWO_CARD";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kPlayingPhase)
                                             .words({WordRule::MatchPlayer, WordRule::CardId,
                                                     WordRule::CardId, WordRule::Flag, WordRule::Flag});
    static constexpr auto words() {
        return std::tuple{&DrawTwoCard::playerId, &DrawTwoCard::cardIds, &DrawTwoCard::takenOffTop};
    }
    friend bool operator==(const DrawTwoCard&, const DrawTwoCard&) = default;
};

struct PlayerTurn {  // 30
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::PLAYER_TURN;
    static constexpr std::string_view kName = "PLAYER_TURN";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&PlayerTurn::playerId}; }
    friend bool operator==(const PlayerTurn&, const PlayerTurn&) = default;
};

// 31: what the player to move must match. The words are kept as sent so a device can store and
// later re-send them unchanged (`highlights`).
struct HighlightCard {
    std::int32_t playerId = 0;
    ZentoColor color = ZentoColor::RED;
    std::int32_t considerColor = Card::CONSIDER_COLOR;
    std::int32_t value = 0;  // a ZentoCardValue, or -1 after a wild's colour was chosen
    static constexpr EventCode kCode = EventCode::HIGHLIGHT_CARD;
    static constexpr std::string_view kName = "HIGHLIGHT_CARD";
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::Master)
            .in(kPlayingPhase)
            .holding(TableRule::NamesMover)
            .words({WordRule::MatchPlayer, WordRule::AnyColor, WordRule::Flag, WordRule::MatchValue});
    static constexpr auto words() {
        return std::tuple{&HighlightCard::playerId, &HighlightCard::color, &HighlightCard::considerColor,
                          &HighlightCard::value};
    }
    friend bool operator==(const HighlightCard&, const HighlightCard&) = default;
};

struct ChooseColor {  // 32: the player who picks the colour of a first-card wild
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::CHOOSE_COLOR;
    static constexpr std::string_view kName = "CHOOSE_COLOR";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&ChooseColor::playerId}; }
    friend bool operator==(const ChooseColor&, const ChooseColor&) = default;
};

struct PushedZentoCard {  // 33
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    static constexpr EventCode kCode = EventCode::PUSHED_ZENTO_CARD;
    static constexpr std::string_view kName = "PUSHED_ZENTO_CARD";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer, WordRule::CardId});
    static constexpr auto words() { return std::tuple{&PushedZentoCard::playerId, &PushedZentoCard::cardId}; }
    friend bool operator==(const PushedZentoCard&, const PushedZentoCard&) = default;
};

struct BeginGame {  // 34
    static constexpr EventCode kCode = EventCode::BEGIN_GAME;
    static constexpr std::string_view kName = "BEGIN_GAME";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master).in(kDealingPhase);
    static constexpr auto words() { return std::tuple{}; }
    friend bool operator==(const BeginGame&, const BeginGame&) = default;
};

struct ColorChoosen {  // 35
    std::int32_t playerId = 0;
    ZentoColor color = ZentoColor::RED;
    static constexpr EventCode kCode = EventCode::COLOR_CHOOSEN;
    static constexpr std::string_view kName = "COLOR_CHOOSEN";
    // The master picks for a chooser whose time ran out without a word.
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedOrMaster)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesColorChooser)
                                             .words({WordRule::MatchPlayer, WordRule::ChosenColor});
    static constexpr auto words() { return std::tuple{&ColorChoosen::playerId, &ColorChoosen::color}; }
    friend bool operator==(const ColorChoosen&, const ColorChoosen&) = default;
};

struct FromDeckToPlayer {  // 36
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    static constexpr EventCode kCode = EventCode::FROM_DECK_TO_PLAYER;
    static constexpr std::string_view kName = "FROM_DECK_TO_PLAYER";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer, WordRule::CardId});
    static constexpr auto words() {
        return std::tuple{&FromDeckToPlayer::playerId, &FromDeckToPlayer::cardId};
    }
    friend bool operator==(const FromDeckToPlayer&, const FromDeckToPlayer&) = default;
};

struct FromDeckToDiscardPile {  // 37
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    static constexpr EventCode kCode = EventCode::FROM_DECK_TO_DISCARD_PILE;
    static constexpr std::string_view kName = "FROM_DECK_TO_DISCARD_PILE";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer, WordRule::CardId});
    static constexpr auto words() {
        return std::tuple{&FromDeckToDiscardPile::playerId, &FromDeckToDiscardPile::cardId};
    }
    friend bool operator==(const FromDeckToDiscardPile&, const FromDeckToDiscardPile&) = default;
};

struct PushedWildFourCard {  // 38
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    ZentoColor color = ZentoColor::RED;
    bool heldColorInPlay = false;  // the player held a card of the colour that was on top
    static constexpr EventCode kCode = EventCode::PUSHED_WILD_FOUR_CARD;
    static constexpr std::string_view kName = "PUSHED_WILD_FOUR_CARD";
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::NamedPlayer)
            .in(kPlayingPhase)
            .holding(TableRule::NamesMover)
            .words({WordRule::MatchPlayer, WordRule::CardId, WordRule::ChosenColor, WordRule::Flag});
    static constexpr auto words() {
        return std::tuple{&PushedWildFourCard::playerId, &PushedWildFourCard::cardId,
                          &PushedWildFourCard::color, &PushedWildFourCard::heldColorInPlay};
    }
    friend bool operator==(const PushedWildFourCard&, const PushedWildFourCard&) = default;
};

// 39, 40, 41 and 46: a penalty draw. Normally 4, 6, 4 and 2 cards; fewer when the draw pile
// could not supply them.
struct DrawFourCards {  // 39: the draw-four player, after a successful challenge
    std::int32_t playerId = 0;
    std::vector<std::int32_t> cardIds;
    static constexpr EventCode kCode = EventCode::DRAW_FOUR_CARDS;
    static constexpr std::string_view kName = "DRAW_FOUR_CARDS";
    // Sent by the answering player's device (or the master for it), but it names the player who
    // played the draw four.
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::AnyPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::SentByMover)
                                             .words({WordRule::MatchPlayer})
                                             .tailOf(WordRule::CardId, 0, 4);
    static constexpr auto words() { return std::tuple{&DrawFourCards::playerId, &DrawFourCards::cardIds}; }
    friend bool operator==(const DrawFourCards&, const DrawFourCards&) = default;
};

struct DrawSixCards {  // 40: the challenger, after a failed challenge
    std::int32_t playerId = 0;
    std::vector<std::int32_t> cardIds;
    static constexpr EventCode kCode = EventCode::DRAW_SIX_CARDS;
    static constexpr std::string_view kName = "DRAW_SIX_CARDS";
    // A challenge is also the answer of a person who let the time run out.
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedOrMaster)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer})
                                             .tailOf(WordRule::CardId, 0, 6);
    static constexpr auto words() { return std::tuple{&DrawSixCards::playerId, &DrawSixCards::cardIds}; }
    friend bool operator==(const DrawSixCards&, const DrawSixCards&) = default;
};

struct NoChallenge {  // 41: the answering player, who did not challenge
    std::int32_t playerId = 0;
    std::vector<std::int32_t> cardIds;
    static constexpr EventCode kCode = EventCode::NO_CHALLENGE;
    static constexpr std::string_view kName = "NO_CHALLENGE";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer})
                                             .tailOf(WordRule::CardId, 0, 4);
    static constexpr auto words() { return std::tuple{&NoChallenge::playerId, &NoChallenge::cardIds}; }
    friend bool operator==(const NoChallenge&, const NoChallenge&) = default;
};

struct SayZento {  // 42
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::SAY_ZENTO;
    static constexpr std::string_view kName = "SAY_ZENTO";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&SayZento::playerId}; }
    friend bool operator==(const SayZento&, const SayZento&) = default;
};

struct PushedWildCard {  // 43
    std::int32_t playerId = 0;
    std::int32_t cardId = 0;
    ZentoColor color = ZentoColor::RED;
    static constexpr EventCode kCode = EventCode::PUSHED_WILD_CARD;
    static constexpr std::string_view kName = "PUSHED_WILD_CARD";
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::NamedPlayer)
            .in(kPlayingPhase)
            .holding(TableRule::NamesMover)
            .words({WordRule::MatchPlayer, WordRule::CardId, WordRule::ChosenColor});
    static constexpr auto words() {
        return std::tuple{&PushedWildCard::playerId, &PushedWildCard::cardId, &PushedWildCard::color};
    }
    friend bool operator==(const PushedWildCard&, const PushedWildCard&) = default;
};

struct OfflinePlayerJoined {         // 44
    std::int32_t senderId = 0;       // the master that added the bot
    std::int32_t botId = 0;          // 30, 40, 50 or 60
    std::int32_t identityIndex = 0;  // into the bot identity pool; the pool reduces it modulo its size
    static constexpr EventCode kCode = EventCode::OFFLINE_PLAYER_JOINED;
    static constexpr std::string_view kName = "OFFLINE_PLAYER_JOINED";
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::Master)
            .in(phases({MatchPhase::Waiting}))
            .words({WordRule::SenderId, WordRule::AnyBotId, WordRule::Index});
    static constexpr auto words() {
        return std::tuple{&OfflinePlayerJoined::senderId, &OfflinePlayerJoined::botId,
                          &OfflinePlayerJoined::identityIndex};
    }
    friend bool operator==(const OfflinePlayerJoined&, const OfflinePlayerJoined&) = default;
};

struct ChallengeZentoPlayer {  // 45: the player caught without calling
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::CHALLENGE_ZENTO_PLAYER;
    static constexpr std::string_view kName = "CHALLENGE_ZENTO_PLAYER";
    // Sent by whoever caught the player, or the master when a bot did.
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::AnyPlayer)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NotSelf)
                                             .words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&ChallengeZentoPlayer::playerId}; }
    friend bool operator==(const ChallengeZentoPlayer&, const ChallengeZentoPlayer&) = default;
};

struct FinePlayer {  // 46
    std::int32_t playerId = 0;
    std::vector<std::int32_t> cardIds;
    static constexpr EventCode kCode = EventCode::FINE_PLAYER;
    static constexpr std::string_view kName = "FINE_PLAYER";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master)
                                             .in(kPlayingPhase)
                                             .words({WordRule::MatchPlayer})
                                             .tailOf(WordRule::CardId, 0, 2);
    static constexpr auto words() { return std::tuple{&FinePlayer::playerId, &FinePlayer::cardIds}; }
    friend bool operator==(const FinePlayer&, const FinePlayer&) = default;
};

struct PlayerSkipped {  // 47
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::PLAYER_SKIPPED;
    static constexpr std::string_view kName = "PLAYER_SKIPPED";
    static constexpr EventRules kRules =
        EventRules::sentBy(SenderRule::Master).in(kPlayingPhase).words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&PlayerSkipped::playerId}; }
    friend bool operator==(const PlayerSkipped&, const PlayerSkipped&) = default;
};

struct PlayerTurnEnds {  // 48
    std::int32_t playerId = 0;
    static constexpr EventCode kCode = EventCode::PLAYER_TURN_ENDS;
    static constexpr std::string_view kName = "PLAYER_TURN_ENDS";
    // The master announces the time-out of a person whose device stays silent.
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedOrMaster)
                                             .in(kPlayingPhase)
                                             .holding(TableRule::NamesMover)
                                             .words({WordRule::MatchPlayer});
    static constexpr auto words() { return std::tuple{&PlayerTurnEnds::playerId}; }
    friend bool operator==(const PlayerTurnEnds&, const PlayerTurnEnds&) = default;
};

// 49: the call text shown at the caller's seat; on the wire "<message>:<caller id>".
struct SendZentoMessage {
    std::string message;
    std::int32_t callerId = 0;
    static constexpr EventCode kCode = EventCode::SEND_ZENTO_MESSAGE;
    static constexpr std::string_view kName = "SEND_ZENTO_MESSAGE";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::NamedPlayer).in(kPlayingPhase).text();
    static constexpr auto words() {
        return std::tuple{&SendZentoMessage::message, &SendZentoMessage::callerId};
    }
    friend bool operator==(const SendZentoMessage&, const SendZentoMessage&) = default;
};

struct SynchMaxPlayers {  // 50: sent first in a deal; nobody acts on it
    std::uint8_t maxPlayers = 0;
    static constexpr EventCode kCode = EventCode::SYNCH_MAX_PLAYERS;
    static constexpr std::string_view kName = "SYNCH_MAX_PLAYERS";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Master);
    static constexpr auto words() { return std::tuple{&SynchMaxPlayers::maxPlayers}; }
    friend bool operator==(const SynchMaxPlayers&, const SynchMaxPlayers&) = default;
};

// 111: chat; the seat it is shown at is the event's sender, not anything in the text.
struct SendMessage {
    std::string text;
    static constexpr EventCode kCode = EventCode::SEND_MESSAGE;
    static constexpr std::string_view kName = "SEND_MESSAGE";
    static constexpr EventRules kRules = EventRules::sentBy(SenderRule::Anyone).text();
    static constexpr auto words() { return std::tuple{&SendMessage::text}; }
    friend bool operator==(const SendMessage&, const SendMessage&) = default;
};

using MatchEvent =
    std::variant<SendPlayerZentoCards, DrawnBeginCard, SendDrawPile, SendZentoPlayersList, DrawTwoCard,
                 PlayerTurn, HighlightCard, ChooseColor, PushedZentoCard, BeginGame, ColorChoosen,
                 FromDeckToPlayer, FromDeckToDiscardPile, PushedWildFourCard, DrawFourCards, DrawSixCards,
                 NoChallenge, SayZento, PushedWildCard, OfflinePlayerJoined, ChallengeZentoPlayer, FinePlayer,
                 PlayerSkipped, PlayerTurnEnds, SendZentoMessage, SynchMaxPlayers, SendMessage>;

// The player an event names: its first word, or a call text's caller; 0 for an event that names
// nobody (the pile, the seat list, BEGIN_GAME, chat).
inline std::int32_t namedPlayerOf(const MatchEvent& event) {
    return visitEvent(
        [](const auto& e) -> std::int32_t {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, SendZentoMessage>)
                return e.callerId;
            else if constexpr (std::is_same_v<T, OfflinePlayerJoined>)
                return e.senderId;
            else if constexpr (requires { e.playerId; })
                return e.playerId;
            else
                return 0;
        },
        event);
}

}  // namespace zc
