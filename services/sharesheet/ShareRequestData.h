// What an app request made from a shared text hands its recipient: the room code the text
// invites to, so the friend's game can open that room, or "share" for any other text.
#pragma once

#include <string>
#include <string_view>

namespace zc {

// The four-digit room code when exactly one number from 1000 to 9999 stands alone in the text
// (as a word of its own, punctuation round it allowed), else "share". A number inside a link
// or glued to letters is no code; two candidates are ambiguous, so neither is taken.
std::string shareRequestData(std::string_view text);

}  // namespace zc
