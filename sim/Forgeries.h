// The intruder's catalogue: for each hostile kind, the events it forges at one moment.
//
// A forgery is aimed at the table as the intruder's own game holds it (its game runs honestly
// and never applies a forgery, so that copy follows the honest devices as long as they refuse
// them). Well-formed forgeries are built as typed events and encoded by the match codec;
// malformed ones are raw (code, payload) pairs. Every function draws from the generator it is
// given and nothing else, so a seeded intruder forges the same things in the same order. Each
// answers an empty list when the moment offers nothing of its kind to forge (no table yet, no
// card to aim at).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "rules/CardTable.h"
#include "rules/Legality.h"
#include "rules/MatchEvent.h"
#include "rules/ZentoTable.h"
#include "services/rooms/RoomService.h"

namespace zc::sim {

struct Forgery {
    std::uint8_t code = 0;
    rooms::Payload payload;
    friend bool operator==(const Forgery&, const Forgery&) = default;
};
using Forgeries = std::vector<Forgery>;

Forgery forged(const MatchEvent& event);
Forgery raw(std::uint8_t code, rooms::Payload payload);

// What the intruder knows at the moment it forges.
struct ForgeryTarget {
    const ZentoTable* table = nullptr;  // its game's copy; null before the game is up
    const CardTable* cards = &CardTable::standard();
    std::int32_t self = 0;    // its own player id
    std::int32_t master = 0;  // the room's master client
    // Every other player it knows of: the people in the room and the bots that joined.
    std::vector<std::int32_t> others;
    bool dealt = false;              // its game has begun
    bool ownTurn = false;            // its game lets it play now
    bool answeringDrawFour = false;  // its game asks it to answer a draw four

    const std::vector<std::int32_t>& ownHand() const;
    // Colour and value a play must match now; none before the first card.
    std::optional<MatchTarget> toMatch() const;
    bool matches(std::int32_t cardId) const;
    // The player to move, 0 when none.
    std::int32_t mover() const;
    // Another player: the one to move when that is not the intruder, else any; 0 when none.
    std::int32_t victim(Random& random) const;
    // Cards of the intruder's hand that match / do not match now.
    std::vector<std::int32_t> ownCards(bool matching) const;
    // Cards in nobody's hand and not on the draw pile: the discard pile.
    const std::vector<std::int32_t>& discards() const;
    const std::vector<std::int32_t>& drawPile() const;
};

// Picks one item of a list that must not be empty.
template <class T>
const T& pickOne(Random& random, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(random.range(0, static_cast<int>(items.size())))];
}
Card::ZentoCardColor randomColor(Random& random);
// n distinct card ids taken at random from list (all of it when n is larger).
std::vector<std::int32_t> pickCards(Random& random, std::vector<std::int32_t> list, std::size_t n);
void shuffleCards(Random& random, std::vector<std::int32_t>& list);

// In another player's name, or what only the master sends: plays, draws, calls, answers,
// time-outs, turn announcements, deal events, draw piles and bot joins. Before the deal only
// the deal and bot joins.
Forgeries forgeSender(const ForgeryTarget& target, Random& random);
// On its own turn: a card that matches nothing, a card it does not hold, a wild played as a
// plain card, a draw four with a false held-colour flag, a play instead of the draw-four
// answer; otherwise a play, draw or colour out of turn.
Forgeries illegalPlay(const ForgeryTarget& target, Random& random);
// A card of its choosing off the draw pile (deep in it, a draw four if there is one) to its
// hand or to the discard pile, the top card to the discard pile when it does not match, and
// draw-four answers naming chosen cards or too few.
Forgeries drawAny(const ForgeryTarget& target, Random& random);
// SEND_DRAW_PILE empty, short, with a duplicate, with cards from a hand, with the discards, or
// the right cards reordered while the pile is not empty.
Forgeries badDrawPile(const ForgeryTarget& target, Random& random);
// count events of chat and noise: long, mark-up and control-character texts, texts that are not
// UTF-8 or beyond the wire's limits (the room client refuses to send those), codes the game
// does not use, game codes with the wrong payload kind, lengths or ids out of range, and repeats.
Forgeries flood(const ForgeryTarget& target, Random& random, int count);

}  // namespace zc::sim
