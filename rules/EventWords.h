// A typed match event as the words it is made of, and back: generated from each event's words()
// (MatchEvent.h), so the codec, the rule steps and the tests all read an event the same way.
//
// An int, a colour or a bool (0/1) is one word, an array its items, a vector the tail of every word
// left. Text events (the call text and the chat) have no words; the codec writes their strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "rules/EventVisit.h"
#include "rules/MatchEvent.h"

namespace zc {

namespace event_words {

using Words = std::vector<std::int32_t>;

template <class F>
struct Field;

template <>
struct Field<std::int32_t> {
    static constexpr std::size_t kFixed = 1;
    static void put(Words& out, std::int32_t v) { out.push_back(v); }
    static std::int32_t get(std::span<const std::int32_t> w, std::size_t& at) { return w[at++]; }
};

template <>
struct Field<ZentoColor> {
    static constexpr std::size_t kFixed = 1;
    static void put(Words& out, ZentoColor c) { out.push_back(static_cast<std::int32_t>(c)); }
    static ZentoColor get(std::span<const std::int32_t> w, std::size_t& at) {
        return static_cast<ZentoColor>(w[at++]);
    }
};

template <>
struct Field<bool> {
    static constexpr std::size_t kFixed = 1;
    static void put(Words& out, bool flag) { out.push_back(flag ? 1 : 0); }
    static bool get(std::span<const std::int32_t> w, std::size_t& at) { return w[at++] == 1; }
};

template <>
struct Field<std::uint8_t> {
    static constexpr std::size_t kFixed = 1;
    static void put(Words& out, std::uint8_t v) { out.push_back(v); }
    static std::uint8_t get(std::span<const std::int32_t> w, std::size_t& at) {
        return static_cast<std::uint8_t>(w[at++]);
    }
};

template <class T, std::size_t N>
struct Field<std::array<T, N>> {
    static constexpr std::size_t kFixed = N * Field<T>::kFixed;
    static void put(Words& out, const std::array<T, N>& items) {
        for (const T& item : items) Field<T>::put(out, item);
    }
    static std::array<T, N> get(std::span<const std::int32_t> w, std::size_t& at) {
        std::array<T, N> items{};
        for (T& item : items) item = Field<T>::get(w, at);
        return items;
    }
};

// The tail: whatever words are left.
template <>
struct Field<std::vector<std::int32_t>> {
    static constexpr std::size_t kFixed = 0;
    static constexpr bool kTail = true;
    static void put(Words& out, const std::vector<std::int32_t>& tail) {
        out.insert(out.end(), tail.begin(), tail.end());
    }
    static std::vector<std::int32_t> get(std::span<const std::int32_t> w, std::size_t& at) {
        std::vector<std::int32_t> tail(w.begin() + static_cast<std::ptrdiff_t>(at), w.end());
        at = w.size();
        return tail;
    }
};

template <class T, class M>
using FieldType = std::decay_t<decltype(std::declval<const T&>().*std::declval<M>())>;

template <class T>
constexpr bool isText() {
    if constexpr (std::tuple_size_v<decltype(T::words())> == 0)
        return false;
    else
        return std::is_same_v<FieldType<T, std::tuple_element_t<0, decltype(T::words())>>, std::string>;
}

template <class T>
constexpr std::size_t fixedWords() {
    if constexpr (isText<T>())
        return 0;
    else
        return std::apply(
            [](auto... field) {
                return (std::size_t{0} + ... + Field<FieldType<T, decltype(field)>>::kFixed);
            },
            T::words());
}

template <class T>
constexpr bool hasTail() {
    if constexpr (isText<T>())
        return false;
    else
        return std::apply(
            [](auto... field) {
                return (false || ... || requires { Field<FieldType<T, decltype(field)>>::kTail; });
            },
            T::words());
}

template <class T>
constexpr int codeCount() {
    if constexpr (requires { T::kCodeCount; })
        return T::kCodeCount;
    else
        return 1;
}

// Which event a code makes, and how many words it takes.
struct Maker {
    static constexpr std::uint8_t kNone = 0xFF;
    std::uint8_t index = kNone;  // the event's alternative of MatchEvent
    std::size_t fixed = 0;
    bool tail = false;

    bool fits(std::size_t words) const { return index != kNone && (tail ? words >= fixed : words == fixed); }
};
using Makers = std::array<Maker, 256>;

template <class T>
T build(EventCode code, std::span<const std::int32_t> words) {
    T e{};
    std::size_t at = 0;
    std::apply(
        [&](auto... field) { ((e.*field = Field<FieldType<T, decltype(field)>>::get(words, at)), ...); },
        T::words());
    if constexpr (requires { T::kCodeCount; })
        e.seat = static_cast<int>(code) - static_cast<int>(T::kCode) + 1;
    return e;
}

template <std::size_t I>
constexpr void addMaker(Makers& makers) {
    using T = std::variant_alternative_t<I, MatchEvent>;
    if constexpr (!isText<T>()) {
        for (int c = static_cast<int>(T::kCode); c < static_cast<int>(T::kCode) + codeCount<T>(); ++c)
            makers[static_cast<std::size_t>(c)] = {static_cast<std::uint8_t>(I), fixedWords<T>(),
                                                   hasTail<T>()};
    }
}

template <std::size_t... I>
constexpr Makers makeMakers(std::index_sequence<I...>) {
    Makers makers{};
    (addMaker<I>(makers), ...);
    return makers;
}

// Every event that is not text, by code.
inline constexpr Makers kMakers = makeMakers(std::make_index_sequence<std::variant_size_v<MatchEvent>>{});

// make(event) for the typed event of a code made of words that fit it (Maker::fits): a switch over
// the event, so each builder is inlined where it is used and the event is built straight into
// make's result (a MatchEvent, or a result that holds one) without a move of the variant.
template <class Out, class Make>
Out buildEvent(const Maker& maker, EventCode code, std::span<const std::int32_t> words, Make&& make) {
    return visitIndex<std::variant_size_v<MatchEvent>>(maker.index, [&](auto i) -> Out {
        using T = std::variant_alternative_t<decltype(i)::value, MatchEvent>;
        if constexpr (isText<T>())
            event_visit::valueless();  // no maker names a text event
        else
            return std::forward<Make>(make)(build<T>(code, words));
    });
}

}  // namespace event_words

// The words of an event (none for a text event).
template <class T>
std::vector<std::int32_t> wordsOf(const T& e) {
    std::vector<std::int32_t> out;
    if constexpr (!event_words::isText<T>()) {
        out.reserve(event_words::fixedWords<T>());
        std::apply(
            [&](auto... field) {
                (event_words::Field<std::decay_t<decltype(e.*field)>>::put(out, e.*field), ...);
            },
            T::words());
    }
    return out;
}
inline std::vector<std::int32_t> wordsOf(const MatchEvent& event) {
    return visitEvent([](const auto& e) { return wordsOf(e); }, event);
}

// The code an event goes out under; none for a deal to a seat outside 1..4.
template <class T>
std::optional<EventCode> codeOf(const T& e) {
    if constexpr (requires { T::kCodeCount; }) {
        if (e.seat < 1 || e.seat > T::kCodeCount) return std::nullopt;
        return static_cast<EventCode>(static_cast<int>(T::kCode) + e.seat - 1);
    } else {
        return T::kCode;
    }
}
inline std::optional<EventCode> codeOf(const MatchEvent& event) {
    return visitEvent([](const auto& e) { return codeOf(e); }, event);
}

// The event of a code made of these words; none for a text event's code, a code that is not the
// game's, or words too few or too many for it. Whether the words hold fitting ids is the event
// table's to check (match/EventTable.h).
inline std::optional<MatchEvent> eventFromWords(EventCode code, std::span<const std::int32_t> words) {
    const event_words::Maker& maker = event_words::kMakers[static_cast<std::uint8_t>(code)];
    if (!maker.fits(words.size())) return std::nullopt;
    return event_words::buildEvent<std::optional<MatchEvent>>(maker, code, words, [](auto&& e) {
        using T = std::remove_cvref_t<decltype(e)>;
        return std::optional<MatchEvent>(std::in_place, std::in_place_type<T>, std::move(e));
    });
}

}  // namespace zc
