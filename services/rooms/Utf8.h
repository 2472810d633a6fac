// UTF-8 checks for texts that cross the wire.
//
// Every string in a room message is UTF-8; the codec refuses anything else so a broken or
// hostile sender cannot hand other devices bytes their text rendering would choke on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zc::rooms {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The longest well-formed prefix of text that fits in maxBytes, with every malformed sequence
// replaced by '?' first. For texts a person typed (nicknames), which are better shortened
// than refused.
std::string fitUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace zc::rooms
