// Breaking coloured text into lines that fit a width. Pure logic over a measuring function,
// so it is the same for any font and testable without one.
//
// Words (runs of non-space characters, which may change colour in the middle) are kept
// whole; spaces between words become line breaks where needed, "\n" always breaks. A word
// wider than the whole line gets a line of its own (the caller shrinks the text for that).
// Adjacent pieces of one colour are merged, so a line is drawn in as few pieces as it has
// colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Markup.h"

namespace zc::sdl {

struct TextPiece {
    std::string text;
    Color color;
    float width = 0;
    friend bool operator==(const TextPiece& a, const TextPiece& b) {
        return a.text == b.text && a.color == b.color;
    }
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float widestWord = 0;  // the widest unbreakable word, to tell whether the text can fit
    float widestLine = 0;
};

using MeasureText = std::function<float(std::string_view)>;

// maxWidth <= 0 or wrap false: lines break only at "\n".
TextLayout layoutText(const std::vector<ui::TextRun>& runs, float maxWidth, bool wrap,
                      const MeasureText& measure);

}  // namespace zc::sdl
