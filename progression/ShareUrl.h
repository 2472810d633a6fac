// The store address every share text ends with: the menu's share-app text, the match's room
// code and score texts, and the link a social-network post shares. Kept here, below match/,
// menu/ and social/, so all of them read the same one.
#pragma once

#include <string_view>

namespace zc {

// A placeholder until the real store page exists; http(s), because the desktop opens nothing else.
inline constexpr std::string_view kShareUrl = "https://zentocorvels.example/download";

}  // namespace zc
