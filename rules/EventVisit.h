// Visiting a variant through a switch over its index, for the match events.
//
// libstdc++ visits a variant of more than 11 alternatives through a table of function pointers
// that the compiler cannot inline, and it copies, moves and destroys such a variant the same way.
// The match event has more alternatives than that and is visited, moved and destroyed in the
// referee's and the decoder's hottest loops, so those paths go through this switch instead, which
// the compiler inlines into the caller.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

namespace zc {

namespace event_visit {

inline constexpr std::size_t kMaxAlternatives = 32;

[[noreturn]] inline void valueless() {
    throw std::bad_variant_access{};
}

}  // namespace event_visit

// f(std::integral_constant<std::size_t, index>{}) for an index below N; every index's call
// returns the same type. An index of N or more throws std::bad_variant_access, as std::visit does
// for a variant without a value.
// Always inlined: in the caller, the cases that do the same (nothing, for destroying an event of
// plain ints) fold together, and the switch becomes a jump or a compare or two.
template <std::size_t N, class F>
[[gnu::always_inline]] constexpr decltype(auto) visitIndex(std::size_t index, F&& f) {
    static_assert(N <= event_visit::kMaxAlternatives, "one case per alternative below");
    switch (index) {
#define ZC_EVENT_VISIT_CASE(i)                                                                    \
    case i:                                                                                       \
        if constexpr (i < N) return std::forward<F>(f)(std::integral_constant<std::size_t, i>{}); \
        break;
        ZC_EVENT_VISIT_CASE(0)
        ZC_EVENT_VISIT_CASE(1)
        ZC_EVENT_VISIT_CASE(2)
        ZC_EVENT_VISIT_CASE(3)
        ZC_EVENT_VISIT_CASE(4)
        ZC_EVENT_VISIT_CASE(5)
        ZC_EVENT_VISIT_CASE(6)
        ZC_EVENT_VISIT_CASE(7)
        ZC_EVENT_VISIT_CASE(8)
        ZC_EVENT_VISIT_CASE(9)
        ZC_EVENT_VISIT_CASE(10)
        ZC_EVENT_VISIT_CASE(11)
        ZC_EVENT_VISIT_CASE(12)
        ZC_EVENT_VISIT_CASE(13)
        ZC_EVENT_VISIT_CASE(14)
        ZC_EVENT_VISIT_CASE(15)
        ZC_EVENT_VISIT_CASE(16)
        ZC_EVENT_VISIT_CASE(17)
        ZC_EVENT_VISIT_CASE(18)
        ZC_EVENT_VISIT_CASE(19)
        ZC_EVENT_VISIT_CASE(20)
        ZC_EVENT_VISIT_CASE(21)
        ZC_EVENT_VISIT_CASE(22)
        ZC_EVENT_VISIT_CASE(23)
        ZC_EVENT_VISIT_CASE(24)
        ZC_EVENT_VISIT_CASE(25)
        ZC_EVENT_VISIT_CASE(26)
        ZC_EVENT_VISIT_CASE(27)
        ZC_EVENT_VISIT_CASE(28)
        ZC_EVENT_VISIT_CASE(29)
        ZC_EVENT_VISIT_CASE(30)
        ZC_EVENT_VISIT_CASE(31)
#undef ZC_EVENT_VISIT_CASE
        default:
            break;
    }
    event_visit::valueless();
}

// std::visit for one variant, with the same result.
template <class F, class V>
[[gnu::always_inline]] constexpr decltype(auto) visitEvent(F&& f, V&& variant) {
    constexpr std::size_t n = std::variant_size_v<std::remove_cvref_t<V>>;
    return visitIndex<n>(
        variant.index(), [&](auto i) __attribute__((always_inline))->decltype(auto) {
            // std::get's own check of the index folds into the case it is in.
            return std::forward<F>(f)(std::get<decltype(i)::value>(std::forward<V>(variant)));
        });
}

}  // namespace zc
