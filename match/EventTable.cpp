#include "match/EventTable.h"

#include <algorithm>
#include <initializer_list>

#include "rules/CardTable.h"

namespace zc {
namespace {

using rooms::PayloadKind;
using W = WordRule;
using S = SenderRule;

constexpr std::uint8_t kDealtCards = 7;

constexpr EventShape none(EventCode code, std::string_view name, SenderRule sender) {
    return {code, name, PayloadKind::None, sender};
}

constexpr EventShape oneInt(EventCode code, std::string_view name, SenderRule sender, WordRule rule) {
    EventShape shape{code, name, PayloadKind::Int, sender};
    shape.head[0] = rule;
    shape.headCount = 1;
    return shape;
}

constexpr EventShape ints(EventCode code, std::string_view name, SenderRule sender,
                          std::initializer_list<WordRule> head, WordRule tail = W::CardId,
                          std::uint8_t minTail = 0, std::uint8_t maxTail = 0) {
    EventShape shape{code, name, PayloadKind::IntArray, sender};
    for (WordRule rule : head) shape.head[shape.headCount++] = rule;
    shape.tail = tail;
    shape.minTail = minTail;
    shape.maxTail = maxTail;
    return shape;
}

constexpr EventShape text(EventCode code, std::string_view name, SenderRule sender) {
    EventShape shape{code, name, PayloadKind::String, sender};
    shape.maxChars = kMaxEventTextChars;
    return shape;
}

constexpr EventShape byte(EventCode code, std::string_view name, SenderRule sender) {
    return {code, name, PayloadKind::Byte, sender};
}

using E = EventCode;
using P = MatchPhase;
using T = TableRule;

// The phases an event may arrive in and what must hold on the table then.
constexpr EventShape when(EventShape shape, PhaseMask phases, TableRule holds = T::None) {
    shape.phases = phases;
    shape.holds = holds;
    return shape;
}

constexpr PhaseMask kDeal = phases({P::Dealing});
constexpr PhaseMask kPlay = phases({P::Playing});

constexpr std::array kTable = {
    when(ints(E::SEND_PLAYER_1_ZENTO_CARDS, "SEND_PLAYER_1_ZENTO_CARDS", S::Master, {W::MatchPlayer}, W::CardId,
              kDealtCards, kDealtCards),
         kDeal, T::DealtSeat),
    when(ints(E::SEND_PLAYER_2_ZENTO_CARDS, "SEND_PLAYER_2_ZENTO_CARDS", S::Master, {W::MatchPlayer}, W::CardId,
              kDealtCards, kDealtCards),
         kDeal, T::DealtSeat),
    when(ints(E::SEND_PLAYER_3_ZENTO_CARDS, "SEND_PLAYER_3_ZENTO_CARDS", S::Master, {W::MatchPlayer}, W::CardId,
              kDealtCards, kDealtCards),
         kDeal, T::DealtSeat),
    when(ints(E::SEND_PLAYER_4_ZENTO_CARDS, "SEND_PLAYER_4_ZENTO_CARDS", S::Master, {W::MatchPlayer}, W::CardId,
              kDealtCards, kDealtCards),
         kDeal, T::DealtSeat),
    when(ints(E::DRAWN_BEGIN_CARD, "DRAWN_BEGIN_CARD", S::Master, {W::MatchPlayer, W::CardId}), kPlay,
         T::SecondSeat),
    // Only the master shuffles: whoever orders the pile chooses the cards everyone draws next.
    when(ints(E::SEND_DRAW_PILE, "SEND_DRAW_PILE", S::Master, {}, W::CardId, 0, TOTAL_ZENTO_CARDS),
         phases({P::Dealing, P::Playing}), T::RebuiltPile),
    when(ints(E::SEND_ZENTO_PLAYERS_LIST, "SEND_ZENTO_PLAYERS_LIST", S::Master, {}, W::MatchPlayer, 2, 4),
         phases({P::Waiting, P::Dealing})),
    when(ints(E::DRAW_TWO_CARD, "DRAW_TWO_CARD", S::Master,
              {W::MatchPlayer, W::CardId, W::CardId, W::Flag, W::Flag}),
         kPlay),
    when(oneInt(E::PLAYER_TURN, "PLAYER_TURN", S::Master, W::MatchPlayer), kPlay, T::NamesMover),
    when(ints(E::HIGHLIGHT_CARD, "HIGHLIGHT_CARD", S::Master, {W::MatchPlayer, W::AnyColor, W::Flag, W::MatchValue}),
         kPlay, T::NamesMover),
    when(oneInt(E::CHOOSE_COLOR, "CHOOSE_COLOR", S::Master, W::MatchPlayer), kPlay, T::NamesMover),
    when(ints(E::PUSHED_ZENTO_CARD, "PUSHED_ZENTO_CARD", S::NamedPlayer, {W::MatchPlayer, W::CardId}), kPlay,
         T::NamesMover),
    when(none(E::BEGIN_GAME, "BEGIN_GAME", S::Master), kDeal),
    // The master picks for a chooser whose time ran out without a word.
    when(ints(E::COLOR_CHOOSEN, "COLOR_CHOOSEN", S::NamedOrMaster, {W::MatchPlayer, W::ChosenColor}), kPlay,
         T::NamesColorChooser),
    when(ints(E::FROM_DECK_TO_PLAYER, "FROM_DECK_TO_PLAYER", S::NamedPlayer, {W::MatchPlayer, W::CardId}), kPlay,
         T::NamesMover),
    when(ints(E::FROM_DECK_TO_DISCARD_PILE, "FROM_DECK_TO_DISCARD_PILE", S::NamedPlayer,
              {W::MatchPlayer, W::CardId}),
         kPlay, T::NamesMover),
    when(ints(E::PUSHED_WILD_FOUR_CARD, "PUSHED_WILD_FOUR_CARD", S::NamedPlayer,
              {W::MatchPlayer, W::CardId, W::ChosenColor, W::Flag}),
         kPlay, T::NamesMover),
    // Sent by the answering player's device (or the master for it), but it names the player who
    // played the draw four.
    when(ints(E::DRAW_FOUR_CARDS, "DRAW_FOUR_CARDS", S::AnyPlayer, {W::MatchPlayer}, W::CardId, 0, 4), kPlay,
         T::SentByMover),
    // A challenge is also the answer of a person who let the time run out.
    when(ints(E::DRAW_SIX_CARDS, "DRAW_SIX_CARDS", S::NamedOrMaster, {W::MatchPlayer}, W::CardId, 0, 6), kPlay,
         T::NamesMover),
    when(ints(E::NO_CHALLENGE, "NO_CHALLENGE", S::NamedPlayer, {W::MatchPlayer}, W::CardId, 0, 4), kPlay,
         T::NamesMover),
    when(oneInt(E::SAY_ZENTO, "SAY_ZENTO", S::NamedPlayer, W::MatchPlayer), kPlay, T::NamesMover),
    when(ints(E::PUSHED_WILD_CARD, "PUSHED_WILD_CARD", S::NamedPlayer, {W::MatchPlayer, W::CardId, W::ChosenColor}),
         kPlay, T::NamesMover),
    when(ints(E::OFFLINE_PLAYER_JOINED, "OFFLINE_PLAYER_JOINED", S::Master, {W::SenderId, W::AnyBotId, W::Index}),
         phases({P::Waiting})),
    // Sent by whoever caught the player, or the master when a bot did.
    when(oneInt(E::CHALLENGE_ZENTO_PLAYER, "CHALLENGE_ZENTO_PLAYER", S::AnyPlayer, W::MatchPlayer), kPlay,
         T::NotSelf),
    when(ints(E::FINE_PLAYER, "FINE_PLAYER", S::Master, {W::MatchPlayer}, W::CardId, 0, 2), kPlay),
    when(oneInt(E::PLAYER_SKIPPED, "PLAYER_SKIPPED", S::Master, W::MatchPlayer), kPlay),
    // The master announces the time-out of a person whose device stays silent.
    when(oneInt(E::PLAYER_TURN_ENDS, "PLAYER_TURN_ENDS", S::NamedOrMaster, W::MatchPlayer), kPlay,
         T::NamesMover),
    when(text(E::SEND_ZENTO_MESSAGE, "SEND_ZENTO_MESSAGE", S::NamedPlayer), kPlay),
    byte(E::SYNCH_MAX_PLAYERS, "SYNCH_MAX_PLAYERS", S::Master),
    text(E::SEND_MESSAGE, "SEND_MESSAGE", S::Anyone),
};

static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const EventShape& a, const EventShape& b) { return a.code < b.code; }),
              "rows in code order");

// Each code's row, looked up directly: the decoder finds a row for every event it receives.
constexpr std::uint8_t kNoRow = 0xFF;
constexpr std::array<std::uint8_t, 256> rowsOfCodes() {
    std::array<std::uint8_t, 256> rows{};
    rows.fill(kNoRow);
    for (std::size_t i = 0; i < kTable.size(); ++i)
        rows[static_cast<std::uint8_t>(kTable[i].code)] = static_cast<std::uint8_t>(i);
    return rows;
}
constexpr std::array<std::uint8_t, 256> kRowOfCode = rowsOfCodes();
static_assert(kTable.size() < kNoRow, "a row number fits in a byte");

}  // namespace

std::span<const EventShape> eventTable() {
    return kTable;
}

const EventShape* findEventShape(std::uint8_t code) {
    const std::uint8_t row = kRowOfCode[code];
    return row == kNoRow ? nullptr : &kTable[row];
}

EventRoute route(std::uint8_t code) {
    if (code == static_cast<std::uint8_t>(EventCode::SEND_MESSAGE)) return EventRoute::Chat;
    if (code >= 21 && code <= 49) return EventRoute::Game;
    return EventRoute::Ignored;
}

}  // namespace zc
