#include "engine/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc::sdl {
namespace {

// Every byte is 10 pixels wide, so expected breaks can be worked out by hand.
float tenPerByte(std::string_view s) {
    return float(s.size()) * 10;
}

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string text;
        for (const TextPiece& p : line.pieces) text += p.text;
        out.push_back(text);
    }
    return out;
}

struct WrapCase {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksBetweenWordsToFitTheWidth) {
    const WrapCase cases[] = {
        {"hello world", 200, true, {"hello world"}},
        {"hello world", 80, true, {"hello", "world"}},
        {"a b c d", 30, true, {"a b", "c d"}},     // "a b" is exactly 30: it still fits
        {"one\ntwo", 1000, true, {"one", "two"}},  // a newline always breaks
        {"one\n\ntwo", 1000, true, {"one", "", "two"}},
        {"hello world", 50, false, {"hello world"}},  // no wrapping: one line however wide
        {"  lead", 100, true, {"lead"}},              // no space before the first word
        {"longerthanthebox x", 50, true, {"longerthanthebox", "x"}},
        {"", 100, true, {""}},
    };
    for (const WrapCase& c : cases) {
        const TextLayout layout = layoutText({{c.text, Color{}}}, c.width, c.wrap, tenPerByte);
        EXPECT_EQ(lineTexts(layout), c.lines) << '"' << c.text << "\" in " << c.width;
    }
}

TEST(TextLayoutTest, ReportsTheWidestWordSoTheCallerCanShrink) {
    const TextLayout layout = layoutText({{"tiny enormousword", Color{}}}, 60, true, tenPerByte);
    EXPECT_FLOAT_EQ(layout.widestWord, 120);
    EXPECT_FLOAT_EQ(layout.widestLine, 120);
}

TEST(TextLayoutTest, KeepsColoursApartAndMergesPiecesOfOneColour) {
    const Color red = Color::rgb(0xFF0000), blue = Color::rgb(0x0000FF);
    const TextLayout layout = layoutText({{"red and ", red}, {"blue", blue}}, 1000, true, tenPerByte);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], (TextPiece{"red and ", red}));
    EXPECT_EQ(pieces[1], (TextPiece{"blue", blue}));
    EXPECT_FLOAT_EQ(pieces[0].width, 80);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 120);
}

TEST(TextLayoutTest, AWordThatChangesColourIsNeverBrokenApart) {
    // A player's name coloured inside a sentence: "Bob" then "'s" is one word.
    const TextLayout layout =
        layoutText({{"Bob", Color::rgb(0xFF0000)}, {"'s turn", Color{}}}, 55, true, tenPerByte);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Bob's", "turn"}));
    EXPECT_EQ(layout.lines[0].pieces.size(), 2u);
}

}  // namespace
}  // namespace zc::sdl
