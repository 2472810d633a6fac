// Reading a profile picture's address out of the social network's graph answer
// ({"data": {"url": ...}}), for every place that shows a player's picture: the menu header, the
// other seats at the table, the trick game and the leaderboard rows. The answer is outside input:
// anything but an object of that shape, with an http(s) address, is no picture.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zc {

// A web address the game may download from: "http://" or "https://", a host, and no spaces or
// control characters anywhere. Only such an address is fetched: the image store also reads local
// files, and a path in a network's answer must not make the game read the player's files.
bool isWebAddress(std::string_view url);

// The picture's address in a graph answer, or nothing; answers over maxBytes are not read.
inline constexpr std::size_t kMaxGraphAnswerBytes = 64 * 1024;
std::optional<std::string> pictureUrlOf(std::string_view graphAnswer);

}  // namespace zc
