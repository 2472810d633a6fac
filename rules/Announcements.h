// What a rule step reports back to the match controller.
//
// Rule steps send nothing themselves. They return a StepResult: the events to send, in order, each
// tagged with who sends it (the master only, or this device whatever its role, e.g. a player's own draw),
// and what happened so the controller can show and play it. The events are the typed match events
// (MatchEvent.h), the same values the codec puts on the wire and every device applies.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "rules/EventCode.h"
#include "rules/EventVisit.h"
#include "rules/EventWords.h"
#include "rules/MatchEvent.h"
#include "rules/SmallVector.h"

namespace zc {

enum class Sender : std::uint8_t {
    MASTER,       // sent only if this device is the room's master client
    THIS_DEVICE,  // sent by the device that ran the step (the mover)
};

namespace announcement_detail {
// One bit per event that needs no destructor (every event of ints alone).
template <std::size_t... I>
constexpr std::uint32_t plainEvents(std::index_sequence<I...>) {
    return ((std::is_trivially_destructible_v<std::variant_alternative_t<I, MatchEvent>> ? 1U << I : 0U) |
            ...);
}
static_assert(std::variant_size_v<MatchEvent> <= 32, "one bit per event");
inline constexpr std::uint32_t kPlainEvents =
    plainEvents(std::make_index_sequence<std::variant_size_v<MatchEvent>>{});
// An event an announcement is made from: a struct of MatchEvent.h, or a MatchEvent.
template <class E>
concept OneEvent =
    !std::is_same_v<std::remove_cvref_t<E>, struct Announcement> && std::is_constructible_v<MatchEvent, E&&>;
}  // namespace announcement_detail

struct Announcement {
    // In a union so that copying, moving and destroying the event take visitEvent's inlined
    // switch rather than std::variant's table of function pointers (rules/EventVisit.h): every
    // announcement is moved and destroyed a few times on its way from a rule step to the table.
    union {
        MatchEvent event;
    };
    Sender by = Sender::MASTER;

    Announcement() : event() {}
    // From one event (a struct of MatchEvent.h, or a MatchEvent) and its sender.
    template <announcement_detail::OneEvent E>
    Announcement(E&& e, Sender sender = Sender::MASTER) : by(sender) {
        place(std::forward<E>(e));
    }
    Announcement(const Announcement& other) : by(other.by) { place(other.event); }
    Announcement(Announcement&& other) noexcept : by(other.by) { place(std::move(other.event)); }
    Announcement& operator=(const Announcement& other) {
        if (this != &other) *this = Announcement(other);
        return *this;
    }
    Announcement& operator=(Announcement&& other) noexcept {
        if (this != &other) {
            destroy();
            place(std::move(other.event));
            by = other.by;
        }
        return *this;
    }
    ~Announcement() { destroy(); }

    // The code it goes out under, and its words in wire order (empty for a text).
    EventCode code() const { return codeOf(event).value_or(EventCode{}); }
    std::vector<std::int32_t> words() const { return wordsOf(event); }
    // The words after the first: a penalty's or a deal's cards, after the player it names.
    std::vector<std::int32_t> tailWords() const {
        std::vector<std::int32_t> all = words();
        return all.empty() ? all : std::vector<std::int32_t>(all.begin() + 1, all.end());
    }

    // The announcement of a code made of these words: for steps that pick the code at run time
    // (a penalty's) and for tables of raw words. The words must fit the code's layout.
    static Announcement ofWords(EventCode code, const std::vector<std::int32_t>& words,
                                Sender by = Sender::MASTER) {
        auto event = eventFromWords(code, words);
        if (!event) {
            std::fprintf(stderr, "Announcement: %zu words do not make event %d\n", words.size(),
                         static_cast<int>(code));
            std::abort();
        }
        return {*std::move(event), by};
    }

    friend bool operator==(const Announcement& a, const Announcement& b) {
        return a.event == b.event && a.by == b.by;
    }

private:
    // Builds the event in the union, from one alternative or from any event.
    template <class E>
    void place(E&& e) {
        using T = std::remove_cvref_t<E>;
        if constexpr (std::is_same_v<T, MatchEvent>) {
            visitEvent(
                [&](auto&& alternative) {
                    using A = std::remove_cvref_t<decltype(alternative)>;
                    ::new (static_cast<void*>(&event))
                        MatchEvent(std::in_place_type<A>, std::forward<decltype(alternative)>(alternative));
                },
                std::forward<E>(e));
        } else {
            ::new (static_cast<void*>(&event)) MatchEvent(std::forward<E>(e));
        }
    }
    // Ends the event's alternative; the variant around it holds nothing that needs ending. Most
    // events are plain ints, which need no end at all: one bit test spares them the switch.
    void destroy() {
        if ((announcement_detail::kPlainEvents >> event.index()) & 1U) return;
        visitEvent([](auto& alternative) { std::destroy_at(&alternative); }, event);
    }
};

struct StepResult {
    // Events to send, in this order. Inline room for the usual step: a play and the next turn's two.
    SmallVector<Announcement, 4> sends;
    // Table message texts to show, in order ("SKIP", "REVERSE", "DRAW 2 CARDS", "TIME OUT! SKIPPED").
    // Nearly always one at most: kept inline so that it costs no allocation.
    SmallVector<std::string, 1> messages;

    // The step did nothing: its input did not fit the table (unknown player, card not where it should
    // be). The table is unchanged and `reason` says why, for the log.
    bool ignored = false;
    std::string reason;
    // The step went on by the rules, but part of its input did not fit and was replaced (a drawn card
    // that was no longer on top, penalty cards other than the top of the pile, a held-colour claim the
    // hand does not bear out); this says what, for the log. Empty when the input fitted.
    std::string correction;

    // Player the turn was handed to (PLAYER_TURN announced), if any.
    std::optional<std::int32_t> nextPlayerId;
    // isDirectionLeft was flipped: the arrows follow.
    bool directionFlipped = false;
    // Player passed over by a SKIP (PLAYER_SKIPPED announced).
    std::optional<std::int32_t> skippedPlayerId;
    // Cards that went into a hand, and whose hand (a DRAW_TWO victim, a kept drawn card). Inline room
    // for the largest penalty: a draw takes a card on most turns, and none of them reaches the heap.
    std::optional<std::int32_t> cardsTakenBy;
    SmallVector<std::int32_t, 6> cardsTaken;
    // How often the draw pile was rebuilt from the discard pile during the step.
    int rebuilds = 0;
    // The player emptied its hand: the game ends.
    std::optional<std::int32_t> finishedPlayerId;
    // A catch that stands: the master fines this player now (finePlayer).
    std::optional<std::int32_t> finePlayerId;
    // Run the call check (call/challenge rules) for this player now.
    std::optional<std::int32_t> callCheckPlayerId;
    // A first-card wild: this player chooses the colour (CHOOSE_COLOR announced).
    std::optional<std::int32_t> colorChooserId;
    // A wild draw four: this player must answer it (challenge or draw); its turn timer starts.
    std::optional<std::int32_t> answeringPlayerId;
    // A player's draw: the card read from the pile, and whether it is played at once.
    std::optional<std::int32_t> drawnCardId;
    bool drawnCardPlayed = false;
    // The drawing player keeps one card after playing the drawn card: it says ZENTO automatically.
    bool saysZentoAutomatically = false;

    // Announcements of one sender, in order.
    std::vector<Announcement> sentBy(Sender who) const {
        std::vector<Announcement> out;
        for (const auto& a : sends)
            if (a.by == who) out.push_back(a);
        return out;
    }

    // Notes one replaced part of the input; several are joined with "; ".
    void addCorrection(std::string_view what) {
        if (!correction.empty()) correction += "; ";
        correction += what;
    }

    // A step whose input did not fit the table: nothing changed, and the reason is for the log.
    static StepResult ignoredBecause(std::string why) {
        StepResult r;
        r.ignored = true;
        r.reason = std::move(why);
        return r;
    }
};

}  // namespace zc
