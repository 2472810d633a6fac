// A player's name as the game shows it: names come from players and from outside services,
// so they are cleaned and cut before they reach a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zc {

// The name with broken UTF-8 bytes and control characters replaced by '?', and cut after at
// most maxBytes bytes without splitting a letter, followed by "..." when cut. The result is
// meant for a text that shows it literally (no mark-up read).
std::string shownName(std::string_view name, std::size_t maxBytes);

// A player's name as the game stores and shows it: control characters and broken UTF-8 bytes
// dropped, surrounding spaces trimmed, and cut after at most maxCodePoints letters (never
// inside one). Meant for a text that shows it literally (no mark-up read); empty when nothing
// is left.
std::string cleanPlayerName(std::string_view name, std::size_t maxCodePoints);

// True when the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace zc
