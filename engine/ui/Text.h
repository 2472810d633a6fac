// A UI text: colour mark-up (see Markup.h) unless richText is off, wrapped to the object's
// rectangle, aligned within it.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Markup.h"

namespace zc::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Cloneable<Text> {
public:
    std::string text;
    float fontSize = 32;  // canvas pixels
    Color color;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    bool shadow = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;

    std::vector<TextRun> runs() const {
        if (!richText) return {{text, color}};
        return parseMarkup(text, color);
    }
    // What a reader sees, tags removed.
    std::string shownText() const { return richText ? plainText(text) : text; }
};

}  // namespace zc::ui
