// What the game's HTTP clients write to the log of a service's message: the message may hold
// anything, so it is made printable and cut short, never inside a UTF-8 sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zc::http {

inline constexpr std::size_t kMaxLoggedMessageBytes = 200;

std::string forLog(std::string_view text, std::size_t maxBytes = kMaxLoggedMessageBytes);

}  // namespace zc::http
