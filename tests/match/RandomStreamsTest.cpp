// The game's random numbers apart from the presentation's: a seed deals the same cards however many
// tilts, delays and looks were drawn before, and the engine-free generator the rules' tests use is
// the engine's generator number for number.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"
#include "match/PhotonManager.h"
#include "rules/SeededRandomSource.h"
#include "tests/match/HubTable.h"

namespace zc::testing {
namespace {

struct Dealt {
    std::vector<std::vector<std::int32_t>> hands;  // by seat
    std::vector<std::int32_t> drawPile;
    bool operator==(const Dealt&) const = default;
};

// One device alone in a random match: the bots fill the table and it deals. `cosmeticDraws` numbers
// are taken from the presentation's generator before the scene opens and again while it waits.
Dealt dealAlone(std::uint64_t seed, int cosmeticDraws) {
    HubTable t(1, seed);
    for (int i = 0; i < cosmeticDraws; ++i) t.world(0).random().next64();
    t.open(0, GameMode::MULTIPLAYER);
    EXPECT_TRUE(t.runUntil([&] { return t.inRoom(0); }, 2));
    for (int i = 0; i < cosmeticDraws; ++i) t.world(0).random().range(0, 7);
    EXPECT_TRUE(t.runUntil([&] { return t.photon(0)->isGameStarted(); }, 40));
    const ZentoTable& table = t.photon(0)->table();
    Dealt out;
    for (const std::int32_t id : table.zentoPlayers) out.hands.push_back(table.handOf(id));
    out.drawPile = table.zentoCards;
    return out;
}

TEST(RandomStreams, CosmeticDrawsLeaveTheDealOfASeedAlone) {
    for (const std::uint64_t seed : {1u, 9u}) {
        const Dealt plain = dealAlone(seed, 0);
        ASSERT_EQ(plain.hands.size(), 4u);
        for (const int extra : {1, 5, 33}) EXPECT_EQ(dealAlone(seed, extra), plain) << seed << " +" << extra;
    }
    EXPECT_NE(dealAlone(1, 0), dealAlone(9, 0)) << "the seed still names the game";
}

TEST(RandomStreams, AStreamDependsOnTheSeedAndItsTagOnly) {
    World a(5), b(5), other(6);
    for (int i = 0; i < 10; ++i) b.random().next64();
    Random& first = a.stream(1);
    EXPECT_EQ(&first, &a.stream(1)) << "one generator for the World's life";
    for (int i = 0; i < 20; ++i) ASSERT_EQ(first.next64(), b.stream(1).next64()) << i;
    EXPECT_NE(a.stream(2).next64(), b.stream(1).next64());
    EXPECT_NE(Random(5).next64(), World(5).stream(1).next64()) << "a stream is not the cosmetic one";
    EXPECT_NE(other.stream(1).next64(), World(5).stream(1).next64());
}

TEST(RandomStreams, TheRulesGeneratorIsTheEnginesNumberForNumber) {
    struct Span {
        int lo, hi;
    };
    for (const std::uint64_t seed : {0ull, 1ull, 7ull, 0xffffffffffffffffull}) {
        Random engine(seed);
        SeededRandomSource rules(seed);
        for (const Span s :
             {Span{0, 108}, Span{0, 1}, Span{-3, 2}, Span{5, 5}, Span{INT_MIN, INT_MAX}, Span{0, 3}})
            for (int i = 0; i < 200; ++i)
                ASSERT_EQ(rules.range(s.lo, s.hi), engine.range(s.lo, s.hi)) << seed;
        EXPECT_EQ(rules.next64(), engine.next64());
    }
}

}  // namespace
}  // namespace zc::testing
