#include "match/EventCodec.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/Overloaded.h"
#include "rules/CardTable.h"
#include "services/rooms/Utf8.h"

namespace zc {
namespace {

using rooms::NoPayload;
using rooms::Payload;
using rooms::PayloadKind;
using Words = std::vector<std::int32_t>;

constexpr std::int32_t kMinMatchValue = -1;
constexpr std::int32_t kMaxMatchValue = static_cast<std::int32_t>(Card::ZentoCardValue::DRAW_FOUR);
constexpr std::int32_t kBlack = static_cast<std::int32_t>(Card::ZentoCardColor::BLACK);
constexpr std::int32_t kBlue = static_cast<std::int32_t>(Card::ZentoCardColor::BLUE);

const char* kindName(PayloadKind kind) {
    switch (kind) {
        case PayloadKind::None:
            return "none";
        case PayloadKind::Int:
            return "int";
        case PayloadKind::IntArray:
            return "int array";
        case PayloadKind::String:
            return "string";
        case PayloadKind::Byte:
            return "byte";
    }
    return "?";
}

DecodeDrop drop(const EventShape& row, const std::string& detail) {
    return {std::string(row.name) + " (" + std::to_string(static_cast<int>(row.code)) + "): " + detail};
}

// Why a word breaks its rule; null when it keeps it.
const char* wordError(WordRule rule, std::int32_t v, std::int32_t senderId, const DecodeContext& context) {
    switch (rule) {
        case WordRule::MatchPlayer:
            return context.isPlayer(v) ? nullptr : "player id not in the match";
        case WordRule::AnyBotId:
            return isBotId(v) ? nullptr : "not a bot id";
        case WordRule::SenderId:
            return v == senderId ? nullptr : "not the sender's id";
        case WordRule::CardId:
            return v >= 0 && v < TOTAL_ZENTO_CARDS ? nullptr : "card id out of range";
        case WordRule::AnyColor:
            return v >= 0 && v <= kBlack ? nullptr : "colour out of range";
        case WordRule::ChosenColor:
            return v >= 0 && v <= kBlue ? nullptr : "chosen colour out of range";
        case WordRule::MatchValue:
            return v >= kMinMatchValue && v <= kMaxMatchValue ? nullptr : "value out of range";
        case WordRule::Flag:
            return v == 0 || v == 1 ? nullptr : "flag not 0 or 1";
        case WordRule::Index:
            return v >= 0 ? nullptr : "negative index";
    }
    return "unknown rule";
}

std::optional<DecodeDrop> checkWords(const EventShape& row, std::span<const std::int32_t> words,
                                     std::int32_t senderId, const DecodeContext& context) {
    std::bitset<TOTAL_ZENTO_CARDS> seenCards;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool inHead = i < row.headCount;
        const WordRule rule = inHead ? row.head[i] : row.tail;
        const std::int32_t v = words[i];
        const auto at = [&] { return "word " + std::to_string(i) + " = " + std::to_string(v) + ": "; };
        if (const char* error = wordError(rule, v, senderId, context)) return drop(row, at() + error);
        if (rule == WordRule::CardId) {
            if (seenCards.test(static_cast<std::size_t>(v))) return drop(row, at() + "card id repeated");
            seenCards.set(static_cast<std::size_t>(v));
        } else if (!inHead && rule == WordRule::MatchPlayer &&
                   std::find(words.begin() + row.headCount, words.begin() + i, v) != words.begin() + i) {
            return drop(row, at() + "player id repeated");
        }
    }
    return std::nullopt;
}

std::optional<DecodeDrop> checkSender(const EventShape& row, std::int32_t senderId, std::int32_t namedId,
                                      const DecodeContext& context) {
    const auto sentBy = [&] { return "sent by " + std::to_string(senderId) + ", "; };
    switch (row.sender) {
        case SenderRule::Master:
            if (!context.isMaster(senderId)) return drop(row, sentBy() + "not the master");
            break;
        case SenderRule::NamedPlayer:
            // The master plays the bots' seats, so a bot's move comes from the master.
            if (senderId != namedId && !(isBotId(namedId) && context.isMaster(senderId))) {
                return drop(row,
                            sentBy() + "not player " + std::to_string(namedId) + " or the master for a bot");
            }
            break;
        case SenderRule::NamedOrMaster:
            if (senderId != namedId && !context.isMaster(senderId))
                return drop(row, sentBy() + "not player " + std::to_string(namedId) + " or the master");
            break;
        case SenderRule::AnyPlayer:
            if (!context.isPlayer(senderId)) return drop(row, sentBy() + "not a player of the match");
            break;
        case SenderRule::Anyone:
            break;
    }
    return std::nullopt;
}

std::optional<DecodeDrop> checkText(const EventShape& row, const std::string& text) {
    // Four bytes is the longest character: anything longer cannot fit and is not scanned.
    if (text.size() > std::size_t{row.maxChars} * 4) return drop(row, "text too long");
    if (!rooms::isValidUtf8(text)) return drop(row, "text is not UTF-8");
    const auto chars = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // every byte that starts a character
    });
    if (static_cast<std::size_t>(chars) > row.maxChars) return drop(row, "text too long");
    return std::nullopt;
}

// "<message>:<caller id>"; the id follows the last ':' so a message may itself hold one.
std::optional<SendZentoMessage> splitCallText(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    SendZentoMessage call{text.substr(0, colon), 0};
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, call.callerId);
    if (first == last || error != std::errc{} || end != last) return std::nullopt;
    // One spelling per id ("7", never "07" or "+7"), so a call text re-encodes to itself.
    if (std::string_view(first, static_cast<std::size_t>(last - first)) != std::to_string(call.callerId))
        return std::nullopt;
    return call;
}

ZentoColor color(std::int32_t v) {
    return static_cast<ZentoColor>(v);
}
Words tail(std::span<const std::int32_t> words, std::size_t from) {
    return {words.begin() + from, words.end()};
}

// Builds the typed event of a payload that passed its row's checks.
MatchEvent typedIntsEvent(EventCode code, std::span<const std::int32_t> w) {
    switch (code) {
        case EventCode::SEND_PLAYER_1_ZENTO_CARDS:
        case EventCode::SEND_PLAYER_2_ZENTO_CARDS:
        case EventCode::SEND_PLAYER_3_ZENTO_CARDS:
        case EventCode::SEND_PLAYER_4_ZENTO_CARDS: {
            SendPlayerZentoCards deal;
            deal.seat = static_cast<int>(code) - static_cast<int>(EventCode::SEND_PLAYER_1_ZENTO_CARDS) + 1;
            deal.playerId = w[0];
            std::copy(w.begin() + 1, w.end(), deal.cardIds.begin());
            return deal;
        }
        case EventCode::DRAWN_BEGIN_CARD:
            return DrawnBeginCard{w[0], w[1]};
        case EventCode::SEND_DRAW_PILE:
            return SendDrawPile{tail(w, 0)};
        case EventCode::SEND_ZENTO_PLAYERS_LIST:
            return SendZentoPlayersList{tail(w, 0)};
        case EventCode::DRAW_TWO_CARD:
            return DrawTwoCard{w[0], {w[1], w[2]}, {w[3] == 1, w[4] == 1}};
        case EventCode::PLAYER_TURN:
            return PlayerTurn{w[0]};
        case EventCode::HIGHLIGHT_CARD:
            return HighlightCard{w[0], color(w[1]), w[2], w[3]};
        case EventCode::CHOOSE_COLOR:
            return ChooseColor{w[0]};
        case EventCode::PUSHED_ZENTO_CARD:
            return PushedZentoCard{w[0], w[1]};
        case EventCode::COLOR_CHOOSEN:
            return ColorChoosen{w[0], color(w[1])};
        case EventCode::FROM_DECK_TO_PLAYER:
            return FromDeckToPlayer{w[0], w[1]};
        case EventCode::FROM_DECK_TO_DISCARD_PILE:
            return FromDeckToDiscardPile{w[0], w[1]};
        case EventCode::PUSHED_WILD_FOUR_CARD:
            return PushedWildFourCard{w[0], w[1], color(w[2]), w[3] == 1};
        case EventCode::DRAW_FOUR_CARDS:
            return DrawFourCards{w[0], tail(w, 1)};
        case EventCode::DRAW_SIX_CARDS:
            return DrawSixCards{w[0], tail(w, 1)};
        case EventCode::NO_CHALLENGE:
            return NoChallenge{w[0], tail(w, 1)};
        case EventCode::SAY_ZENTO:
            return SayZento{w[0]};
        case EventCode::PUSHED_WILD_CARD:
            return PushedWildCard{w[0], w[1], color(w[2])};
        case EventCode::OFFLINE_PLAYER_JOINED:
            return OfflinePlayerJoined{w[0], w[1], w[2]};
        case EventCode::CHALLENGE_ZENTO_PLAYER:
            return ChallengeZentoPlayer{w[0]};
        case EventCode::FINE_PLAYER:
            return FinePlayer{w[0], tail(w, 1)};
        case EventCode::PLAYER_SKIPPED:
            return PlayerSkipped{w[0]};
        case EventCode::PLAYER_TURN_ENDS:
            return PlayerTurnEnds{w[0]};
        default:
            break;
    }
    // Every int or int-array row is listed above; reaching here means the table grew alone.
    std::fprintf(stderr, "EventCodec: no typed event for code %d\n", static_cast<int>(code));
    std::abort();
}

DecodeResult decodeInts(const EventShape& row, std::span<const std::int32_t> words, std::int32_t senderId,
                        const DecodeContext& context) {
    if (row.kind == PayloadKind::IntArray &&
        (words.size() < row.minLength() || words.size() > row.maxLength())) {
        const std::string expected =
            row.minLength() == row.maxLength()
                ? std::to_string(row.minLength())
                : std::to_string(row.minLength()) + ".." + std::to_string(row.maxLength());
        return drop(row, "length " + std::to_string(words.size()) + ", expected " + expected);
    }
    if (auto bad = checkWords(row, words, senderId, context)) return *bad;
    const std::int32_t named = words.empty() ? 0 : words[0];
    if (auto bad = checkSender(row, senderId, named, context)) return *bad;
    return typedIntsEvent(row.code, words);
}

DecodeResult decodeText(const EventShape& row, const std::string& text, std::int32_t senderId,
                        const DecodeContext& context) {
    if (auto bad = checkText(row, text)) return *bad;
    if (row.code == EventCode::SEND_MESSAGE) return SendMessage{text};

    auto call = splitCallText(text);
    if (!call) return drop(row, "text does not end in ':' and a player id");
    if (!context.isPlayer(call->callerId)) {
        return drop(row, "caller " + std::to_string(call->callerId) + ": player id not in the match");
    }
    if (auto bad = checkSender(row, senderId, call->callerId, context)) return *bad;
    return *std::move(call);
}

Payload ints(std::initializer_list<std::int32_t> head, const Words& rest = {}) {
    Words words(head);
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
}

std::int32_t word(ZentoColor c) {
    return static_cast<std::int32_t>(c);
}
std::int32_t word(bool flag) {
    return flag ? 1 : 0;
}

}  // namespace

bool DecodeContext::isPlayer(std::int32_t id) const {
    return std::find(players.begin(), players.end(), id) != players.end();
}

EncodedEvent encode(const MatchEvent& event) {
    using C = EventCode;
    return std::visit(
        Overloaded{
            [](const SendPlayerZentoCards& e) -> EncodedEvent {
                if (e.seat < 1 || e.seat > 4) {
                    std::fprintf(stderr, "EventCodec: deal for seat %d\n", e.seat);
                    std::abort();
                }
                const auto code = static_cast<C>(static_cast<int>(C::SEND_PLAYER_1_ZENTO_CARDS) + e.seat - 1);
                return {code, ints({e.playerId}, Words(e.cardIds.begin(), e.cardIds.end()))};
            },
            [](const DrawnBeginCard& e) -> EncodedEvent {
                return {C::DRAWN_BEGIN_CARD, ints({e.playerId, e.cardId})};
            },
            [](const SendDrawPile& e) -> EncodedEvent {
                return {C::SEND_DRAW_PILE, e.cardIds};
            },
            [](const SendZentoPlayersList& e) -> EncodedEvent {
                return {C::SEND_ZENTO_PLAYERS_LIST, e.playerIds};
            },
            [](const DrawTwoCard& e) -> EncodedEvent {
                return {C::DRAW_TWO_CARD, ints({e.playerId, e.cardIds[0], e.cardIds[1],
                                                word(e.takenOffTop[0]), word(e.takenOffTop[1])})};
            },
            [](const PlayerTurn& e) -> EncodedEvent {
                return {C::PLAYER_TURN, e.playerId};
            },
            [](const HighlightCard& e) -> EncodedEvent {
                return {C::HIGHLIGHT_CARD, ints({e.playerId, word(e.color), e.considerColor, e.value})};
            },
            [](const ChooseColor& e) -> EncodedEvent {
                return {C::CHOOSE_COLOR, e.playerId};
            },
            [](const PushedZentoCard& e) -> EncodedEvent {
                return {C::PUSHED_ZENTO_CARD, ints({e.playerId, e.cardId})};
            },
            [](const BeginGame&) -> EncodedEvent {
                return {C::BEGIN_GAME, NoPayload{}};
            },
            [](const ColorChoosen& e) -> EncodedEvent {
                return {C::COLOR_CHOOSEN, ints({e.playerId, word(e.color)})};
            },
            [](const FromDeckToPlayer& e) -> EncodedEvent {
                return {C::FROM_DECK_TO_PLAYER, ints({e.playerId, e.cardId})};
            },
            [](const FromDeckToDiscardPile& e) -> EncodedEvent {
                return {C::FROM_DECK_TO_DISCARD_PILE, ints({e.playerId, e.cardId})};
            },
            [](const PushedWildFourCard& e) -> EncodedEvent {
                return {C::PUSHED_WILD_FOUR_CARD,
                        ints({e.playerId, e.cardId, word(e.color), word(e.heldColorInPlay)})};
            },
            [](const DrawFourCards& e) -> EncodedEvent {
                return {C::DRAW_FOUR_CARDS, ints({e.playerId}, e.cardIds)};
            },
            [](const DrawSixCards& e) -> EncodedEvent {
                return {C::DRAW_SIX_CARDS, ints({e.playerId}, e.cardIds)};
            },
            [](const NoChallenge& e) -> EncodedEvent {
                return {C::NO_CHALLENGE, ints({e.playerId}, e.cardIds)};
            },
            [](const SayZento& e) -> EncodedEvent {
                return {C::SAY_ZENTO, e.playerId};
            },
            [](const PushedWildCard& e) -> EncodedEvent {
                return {C::PUSHED_WILD_CARD, ints({e.playerId, e.cardId, word(e.color)})};
            },
            [](const OfflinePlayerJoined& e) -> EncodedEvent {
                return {C::OFFLINE_PLAYER_JOINED, ints({e.senderId, e.botId, e.identityIndex})};
            },
            [](const ChallengeZentoPlayer& e) -> EncodedEvent {
                return {C::CHALLENGE_ZENTO_PLAYER, e.playerId};
            },
            [](const FinePlayer& e) -> EncodedEvent {
                return {C::FINE_PLAYER, ints({e.playerId}, e.cardIds)};
            },
            [](const PlayerSkipped& e) -> EncodedEvent {
                return {C::PLAYER_SKIPPED, e.playerId};
            },
            [](const PlayerTurnEnds& e) -> EncodedEvent {
                return {C::PLAYER_TURN_ENDS, e.playerId};
            },
            [](const SendZentoMessage& e) -> EncodedEvent {
                return {C::SEND_ZENTO_MESSAGE, e.message + ":" + std::to_string(e.callerId)};
            },
            [](const SynchMaxPlayers& e) -> EncodedEvent {
                return {C::SYNCH_MAX_PLAYERS, e.maxPlayers};
            },
            [](const SendMessage& e) -> EncodedEvent {
                return {C::SEND_MESSAGE, e.text};
            },
        },
        event);
}

DecodeResult decode(std::uint8_t code, const Payload& payload, std::int32_t senderId,
                    const DecodeContext& context) {
    const EventShape* row = findEventShape(code);
    if (!row) return DecodeIgnore{};
    const PayloadKind kind = rooms::kindOf(payload);
    if (kind != row->kind) {
        return drop(*row, std::string("payload is ") + kindName(kind) + ", expected " + kindName(row->kind));
    }
    switch (kind) {
        case PayloadKind::None:  // BEGIN_GAME is the one event without a payload
            if (auto bad = checkSender(*row, senderId, 0, context)) return *bad;
            return BeginGame{};
        case PayloadKind::Int: {
            const std::int32_t value = std::get<std::int32_t>(payload);
            return decodeInts(*row, std::span<const std::int32_t>(&value, 1), senderId, context);
        }
        case PayloadKind::IntArray:
            return decodeInts(*row, std::get<Words>(payload), senderId, context);
        case PayloadKind::String:
            return decodeText(*row, std::get<std::string>(payload), senderId, context);
        case PayloadKind::Byte:  // and SYNCH_MAX_PLAYERS the one with a byte
            if (auto bad = checkSender(*row, senderId, 0, context)) return *bad;
            return SynchMaxPlayers{std::get<std::uint8_t>(payload)};
    }
    return DecodeIgnore{};
}

}  // namespace zc
