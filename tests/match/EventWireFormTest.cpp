// The wire form of every match event, written out word by word as the encoder sent it before the
// codec was generated from one declaration per event. Devices of older builds read exactly these
// payloads (kMatchEventsVersion 1), so a change here splits the players into two incompatible
// builds.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "match/EventCodec.h"

namespace zc {
namespace {

using rooms::NoPayload;
using rooms::Payload;
using Color = Card::ZentoCardColor;
using Words = std::vector<std::int32_t>;

// The expected side is written out by hand and takes nothing from the codec, so an error in encode
// cannot also slip into the expectation.
struct WireCase {
    const char* name;
    MatchEvent event;
    // A plain number instead of an EventCode, so that renumbering the enum fails the test.
    std::uint8_t code;
    // The type counts as well as the value: the player limit is written as a byte, because
    // receivers drop an int sent under that code.
    Payload payload;
};

// A descending pile has a clear direction, so an encoder that sorted or reversed the cards would
// be noticed.
Words pile() {
    Words ids(108);
    std::iota(ids.rbegin(), ids.rend(), 0);  // top first: 107 down to 0
    return ids;
}

// Colours appear as bare numbers on the expected side: red 0, yellow 1, green 2, blue 3 and black
// 4. Optional or variable parts have a case for each form, such as both orders of the draw two
// flags, both values of the wild four flag, and an empty penalty that leaves only the player word.
std::vector<WireCase> wireCases() {
    return {
        {"deal seat 1", SendPlayerZentoCards{1, 7, {0, 1, 2, 3, 4, 5, 6}}, 21, Words{7, 0, 1, 2, 3, 4, 5, 6}},
        {"deal seat 2", SendPlayerZentoCards{2, 30, {9, 8, 7, 6, 5, 4, 3}}, 22,
         Words{30, 9, 8, 7, 6, 5, 4, 3}},
        {"deal seat 3", SendPlayerZentoCards{3, 40, {1, 2, 3, 4, 5, 6, 7}}, 23,
         Words{40, 1, 2, 3, 4, 5, 6, 7}},
        {"deal seat 4", SendPlayerZentoCards{4, 60, {101, 102, 103, 104, 105, 106, 107}}, 24,
         Words{60, 101, 102, 103, 104, 105, 106, 107}},
        {"first card", DrawnBeginCard{30, 17}, 25, Words{30, 17}},
        {"whole pile", SendDrawPile{pile()}, 26, pile()},
        {"empty pile", SendDrawPile{{}}, 26, Words{}},
        {"seat list", SendZentoPlayersList{{7, 30, 40}}, 27, Words{7, 30, 40}},
        {"draw two, second rebuilt", DrawTwoCard{40, {5, 6}, {true, false}}, 29, Words{40, 5, 6, 1, 0}},
        {"draw two, first rebuilt", DrawTwoCard{40, {8, 9}, {false, true}}, 29, Words{40, 8, 9, 0, 1}},
        {"turn", PlayerTurn{50}, 30, std::int32_t{50}},
        {"highlight a value", HighlightCard{7, Color::GREEN, Card::CONSIDER_COLOR, 12}, 31,
         Words{7, 2, Card::CONSIDER_COLOR, 12}},
        {"highlight after a wild", HighlightCard{7, Color::BLACK, 0, -1}, 31, Words{7, 4, 0, -1}},
        {"choose colour", ChooseColor{30}, 32, std::int32_t{30}},
        {"play", PushedZentoCard{7, 33}, 33, Words{7, 33}},
        {"begin", BeginGame{}, 34, NoPayload{}},
        {"colour chosen", ColorChoosen{30, Color::BLUE}, 35, Words{30, 3}},
        {"draw to hand", FromDeckToPlayer{7, 0}, 36, Words{7, 0}},
        {"draw and play", FromDeckToDiscardPile{7, 107}, 37, Words{7, 107}},
        {"wild four, colour held", PushedWildFourCard{7, 104, Color::YELLOW, true}, 38, Words{7, 104, 1, 1}},
        {"wild four, colour not held", PushedWildFourCard{7, 105, Color::RED, false}, 38,
         Words{7, 105, 0, 0}},
        {"draw four", DrawFourCards{40, {1, 2, 3, 4}}, 39, Words{40, 1, 2, 3, 4}},
        {"draw six", DrawSixCards{7, {1, 2, 3, 4, 5, 6}}, 40, Words{7, 1, 2, 3, 4, 5, 6}},
        {"no challenge", NoChallenge{50, {9, 10, 11, 12}}, 41, Words{50, 9, 10, 11, 12}},
        {"no challenge, empty pile", NoChallenge{50, {}}, 41, Words{50}},
        {"call", SayZento{7}, 42, std::int32_t{7}},
        {"wild", PushedWildCard{7, 100, Color::GREEN}, 43, Words{7, 100, 2}},
        {"bot joins", OfflinePlayerJoined{7, 60, 11}, 44, Words{7, 60, 11}},
        {"catch", ChallengeZentoPlayer{30}, 45, std::int32_t{30}},
        {"fine", FinePlayer{30, {10, 11}}, 46, Words{30, 10, 11}},
        {"skip", PlayerSkipped{40}, 47, std::int32_t{40}},
        {"time out", PlayerTurnEnds{7}, 48, std::int32_t{7}},
        {"call text", SendZentoMessage{"ZENTO", 40}, 49, std::string("ZENTO:40")},
        {"call text holding a colon", SendZentoMessage{"a:b", 7}, 49, std::string("a:b:7")},
        {"max players", SynchMaxPlayers{3}, 50, std::uint8_t{3}},
        {"chat", SendMessage{"h\xC3\xA9llo"}, 111, std::string("h\xC3\xA9llo")},
    };
}

// Only encode is run, with no sender or context, so the ids need not belong to a match.
TEST(EventWireFormTest, EveryEventEncodesToTheWordsOfVersionOne) {
    // The expected words hold for version 1 alone. With another version the test stops here,
    // before it compares any payload.
    ASSERT_EQ(kMatchEventsVersion, 1);
    for (const WireCase& c : wireCases()) {
        SCOPED_TRACE(c.name);
        const EncodedEvent wire = encode(c.event);
        // Compared apart from the payload, since several events share one payload shape: a turn
        // and a skip are both a single player id and differ only in their code.
        EXPECT_EQ(static_cast<int>(wire.code), c.code);
        EXPECT_EQ(wire.payload, c.payload);
    }
}

}  // namespace
}  // namespace zc
