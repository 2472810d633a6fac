// Colour mark-up in UI texts: "<color=#RRGGBBAA>name</color>" (or #RRGGBB) colours a span;
// spans nest. "<noparse>…</noparse>" shows its content literally, which is how a text made
// by a player (a name) is put inside mark-up without being interpreted: use escapeMarkup.
// Anything that is not a well-formed tag is shown as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace zc::ui {

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text into runs of one colour each; baseColor is the colour outside any tag.
std::vector<TextRun> parseMarkup(std::string_view text, Color baseColor);
// The text with its tags removed, as it would read on screen.
std::string plainText(std::string_view text);
// Wraps text so that parseMarkup shows it exactly as it stands.
std::string escapeMarkup(std::string_view text);
// "<color=#RRGGBBAA>" + escapeMarkup(text) + "</color>" for a colour given as "RRGGBB" or "RRGGBBAA".
std::string colored(std::string_view text, std::string_view hexColor);

}  // namespace zc::ui
