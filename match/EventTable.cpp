/*
 * Builds the event table at compile time from the structs listed in MatchEvent, so rules that do
 * not fit their struct's words stop the build. Each alternative adds one row for every code it
 * covers: kRowCount sizes the array, addRows fills it, and a 256-entry index maps a code to its
 * row. Finding a row at run time is then two array reads. route works from the code's number alone
 * and does not consult the rows.
 */
#include "match/EventTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "rules/EventWords.h"
#include "rules/MatchEvent.h"

namespace zc {
namespace {

using rooms::PayloadKind;

// How an event travels: nothing, one int, one byte, a string, or an int array.
template <class T>
constexpr PayloadKind kindOf() {
    using Fields = decltype(T::words());
    // Only the type of the words tuple is used; no event object is needed. Text is tested before
    // the one-field case, so a text event never reaches the field type tests.
    if constexpr (std::tuple_size_v<Fields> == 0) {
        return PayloadKind::None;
    } else if constexpr (event_words::isText<T>()) {
        return PayloadKind::String;
    } else if constexpr (std::tuple_size_v<Fields> == 1) {
        using F = event_words::FieldType<T, std::tuple_element_t<0, Fields>>;
        // A lone field that is neither an int nor a byte, such as a list, travels as an array.
        if constexpr (std::is_same_v<F, std::int32_t>)
            return PayloadKind::Int;
        else if constexpr (std::is_same_v<F, std::uint8_t>)
            return PayloadKind::Byte;
        else
            return PayloadKind::IntArray;
    } else {
        return PayloadKind::IntArray;
    }
}

// The rules must describe the words the struct declares: as many fixed words, and a tail exactly
// when the struct ends in one.
template <class T>
constexpr bool rulesFitWords() {
    constexpr EventRules r = T::kRules;
    if constexpr (event_words::isText<T>()) return r.headCount == 0 && r.maxChars > 0;
    if constexpr (kindOf<T>() == PayloadKind::Byte || kindOf<T>() == PayloadKind::None)
        return r.headCount == 0;
    if constexpr (event_words::hasTail<T>())
        return r.headCount == event_words::fixedWords<T>() && r.minTail <= r.maxTail;
    // Without a tail in the struct, the rules may still split its words into a head and a tail of
    // fixed length: three words fit headCount 1 with minTail and maxTail both 2.
    return r.headCount + std::size_t{r.minTail} == event_words::fixedWords<T>() && r.minTail == r.maxTail;
}

template <class T>
constexpr std::string_view nameOf(int k) {
    // A struct that declares kNames has one name per code, picked by k; the others share kName.
    if constexpr (requires { T::kNames; })
        return T::kNames[static_cast<std::size_t>(k)];
    else
        return T::kName;
}

// The array's size must be a constant before any row is written, so the codes are counted in a
// pass of their own.
constexpr std::size_t kRowCount = [] {
    std::size_t n = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((n += static_cast<std::size_t>(event_words::codeCount<std::variant_alternative_t<I, MatchEvent>>())),
         ...);
    }
    (std::make_index_sequence<std::variant_size_v<MatchEvent>>{});
    return n;
}();

template <class T>
constexpr void addRows(std::array<EventShape, kRowCount>& rows, std::size_t& at) {
    static_assert(rulesFitWords<T>(), "an event's rules describe the words of its struct");
    for (int k = 0; k < event_words::codeCount<T>(); ++k) {
        EventShape& row = rows[at++];
        // The cast assigns just the EventRules part of the row; code, name and kind are filled in
        // below. An event's codes are consecutive, so k = 2 gets kCode + 2.
        static_cast<EventRules&>(row) = T::kRules;
        row.code = static_cast<EventCode>(static_cast<int>(T::kCode) + k);
        row.name = nameOf<T>(k);
        row.kind = kindOf<T>();
    }
}

// Every event's rows, in the order of MatchEvent's alternatives, which is code order.
constexpr std::array<EventShape, kRowCount> kTable = [] {
    std::array<EventShape, kRowCount> rows{};
    std::size_t at = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (addRows<std::variant_alternative_t<I, MatchEvent>>(rows, at), ...);
    }
    (std::make_index_sequence<std::variant_size_v<MatchEvent>>{});
    return rows;
}();

static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const EventShape& a, const EventShape& b) { return a.code < b.code; }),
              "rows in code order");

// Each code's row, looked up directly: the decoder finds a row for every event it receives.
constexpr std::uint8_t kNoRow = 0xFF;
// Codes without an event keep kNoRow, which is why the assertion below demands fewer rows than
// that value: no real row number can be mistaken for the mark.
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
    // A byte cannot exceed 255, so it always falls inside the index and needs no range check.
    const std::uint8_t row = kRowOfCode[code];
    return row == kNoRow ? nullptr : &kTable[row];
}

EventRoute route(std::uint8_t code) {
    if (code == static_cast<std::uint8_t>(EventCode::SEND_MESSAGE)) return EventRoute::Chat;
    // Both ends belong to the range, and a code inside it may still have no row, so Game does not
    // promise that findEventShape succeeds.
    if (code >= 21 && code <= 49) return EventRoute::Game;
    return EventRoute::Ignored;
}

}  // namespace zc
