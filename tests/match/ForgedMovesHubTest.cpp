// A hostile device seated in a real room on the hub forges moves on its own turn: every device,
// the forger's own included, refuses the same ones (or corrects them the same way), the tables
// stay equal, and the match goes on.
#include <gtest/gtest.h>

#include <functional>

#include "match/PhotonManager.h"
#include "rules/CardTable.h"
#include "rules/Legality.h"
#include "tests/match/HubTable.h"

namespace zc::testing {
namespace {

using Ints = std::vector<std::int32_t>;

struct Forgery {
    const char* name;
    std::uint8_t code;
    // The forged payload for the hostile player `me` on the table as it stands; none to skip the
    // case when this deal offers no such move.
    std::function<std::optional<rooms::Payload>(const ZentoTable&, std::int32_t me)> payload;
};

const CardTable& cards() {
    return CardTable::standard();
}

std::optional<std::int32_t> cardOfHand(const ZentoTable& t, std::int32_t me, bool playable) {
    const auto target = targetToMatch(t);
    if (!target) return std::nullopt;
    for (const std::int32_t id : t.handOf(me))
        if (!isWild(cards().at(id)) && isPlayable(cards().at(id), target->color, target->value) == playable)
            return id;
    return std::nullopt;
}

const std::vector<Forgery>& forgeries() {
    static const std::vector<Forgery> all = {
        {"aCardThatMatchesNothing", 33,
         [](const ZentoTable& t, std::int32_t me) -> std::optional<rooms::Payload> {
             const auto card = cardOfHand(t, me, false);
             if (!card) return std::nullopt;
             return Ints{me, *card};
         }},
        {"aCardOfAnotherHand", 33,
         [](const ZentoTable& t, std::int32_t me) -> std::optional<rooms::Payload> {
             for (const auto& [id, hand] : t.zentoPlayersCard)
                 if (id != me && !hand.empty()) return Ints{me, hand.front()};
             return std::nullopt;
         }},
        {"theBottomCardOfThePile", 36,
         [](const ZentoTable& t, std::int32_t me) -> std::optional<rooms::Payload> {
             if (t.zentoCards.size() < 2) return std::nullopt;
             return Ints{me, t.zentoCards.back()};
         }},
        {"theBottomCardOfThePileOntoTheDiscardPile", 37,
         [](const ZentoTable& t, std::int32_t me) -> std::optional<rooms::Payload> {
             if (t.zentoCards.size() < 2) return std::nullopt;
             return Ints{me, t.zentoCards.back()};
         }},
        {"anEmptyDrawPile", 26,
         [](const ZentoTable&, std::int32_t) -> std::optional<rooms::Payload> { return Ints{}; }},
        {"theSamePileReversed", 26,
         [](const ZentoTable& t, std::int32_t) -> std::optional<rooms::Payload> {
             Ints pile(t.zentoCards.rbegin(), t.zentoCards.rend());
             pile.insert(pile.end(), t.zentoDiscardPile.begin(), t.zentoDiscardPile.end());
             return pile;
         }},
        {"aCatchOfAPlayerWithManyCards", 45,
         [](const ZentoTable& t, std::int32_t me) -> std::optional<rooms::Payload> {
             for (const std::int32_t id : t.zentoPlayers)
                 if (id != me) return std::int32_t{id};
             return std::nullopt;
         }},
        {"theNextTurnForItself", 30,
         [](const ZentoTable&, std::int32_t me) -> std::optional<rooms::Payload> {
             return std::int32_t{me};
         }},
    };
    return all;
}

class ForgedMoves : public ::testing::TestWithParam<Forgery> {};

TEST_P(ForgedMoves, EveryDeviceTreatsThemAlikeAndTheMatchGoesOn) {
    // Device 0 is an honest person and the master; device 1, the forger, plays nothing itself.
    HubTable t(2, 41);
    AutoPlayerOptions honest;
    honest.startWhenPlayers = 2;
    t.autoPlay(0, honest);
    t.open(0, GameMode::CREATE_ROOM);
    ASSERT_TRUE(t.runUntil([&] { return t.inRoom(0); }, 2));
    t.open(1, GameMode::JOIN_ROOM, std::to_string(t.photon(0)->roomCode()));
    const std::int32_t forger = [&] {
        t.runUntil([&] { return t.photon(1) && t.photon(1)->thisPlayerId() != 0; }, 5);
        return t.photon(1)->thisPlayerId();
    }();
    ASSERT_TRUE(t.runUntil([&] { return t.photon(1)->table().currentPlayer() == forger && t.quiet(); }, 120));

    const auto payload = GetParam().payload(t.photon(1)->table(), forger);
    if (!payload) GTEST_SKIP() << "this deal offers no such move";
    const long long refused0 = t.photon(0)->eventsRefused();
    const long long refused1 = t.photon(1)->eventsRefused();
    t.harness().device(1).rooms().raiseEvent(GetParam().code, *payload, true);
    ASSERT_TRUE(t.runUntil([&] { return t.quiet(); }, 2));
    t.run(0.2f);

    EXPECT_EQ(t.photon(0)->table(), t.photon(1)->table());
    EXPECT_EQ(t.photon(0)->eventsRefused(), refused0 + 1) << "the honest device refused it";
    EXPECT_EQ(t.photon(1)->eventsRefused(), refused1 + 1) << "so did the forger's own";

    // The forger's turn still runs out by the clock, and the honest player plays on.
    const auto events = t.photon(0)->eventsHandled();
    ASSERT_TRUE(t.runUntil([&] { return t.photon(0)->eventsHandled() > events + 6 && t.quiet(); }, 200));
    EXPECT_EQ(t.photon(0)->table(), t.photon(1)->table());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForgedMoves, ::testing::ValuesIn(forgeries()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zc::testing
