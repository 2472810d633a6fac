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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/EventCode.h"
#include "rules/EventWords.h"
#include "rules/MatchEvent.h"
#include "rules/SmallVector.h"

namespace zc {

enum class Sender : std::uint8_t {
    MASTER,       // sent only if this device is the room's master client
    THIS_DEVICE,  // sent by the device that ran the step (the mover)
};

struct Announcement {
    MatchEvent event;
    Sender by = Sender::MASTER;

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

    bool operator==(const Announcement&) const = default;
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
    // Cards that went into a hand, and whose hand (a DRAW_TWO victim, a kept drawn card).
    std::optional<std::int32_t> cardsTakenBy;
    std::vector<std::int32_t> cardsTaken;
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
