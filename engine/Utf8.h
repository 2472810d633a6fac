// Well-formed UTF-8, checked the strict way: shortest forms only, no surrogates, nothing above
// U+10FFFF. Every text that arrives from outside (a peer, a service, a file) is checked with
// these before it is kept or shown.
#pragma once

#include <cstddef>
#include <string_view>

namespace zc {

// The length of the well-formed sequence that starts at text[i], or 0 when it is malformed (or i
// is past the end).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

bool isStrictUtf8(std::string_view text);

}  // namespace zc
