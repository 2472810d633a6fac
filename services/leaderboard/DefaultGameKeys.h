// The game's default key pair for the leaderboard service: the configuration default that the game's
// leaderboard client and the embedded service share, so a game started with no settings can sign
// its requests and have them accepted by the board it serves itself. It is a default, not a secret
// worth the name: anyone with the game has it. A server with players to protect runs zento-boardd
// with --games FILE (or ZC_BOARD_GAMES) and its own pairs; the game's side has its own setting.
#pragma once

#include <string_view>

namespace zc::board {

inline constexpr std::string_view kDefaultGameName = "zento-corvels";
inline constexpr std::string_view kDefaultGamePublicKey = "39e7e29f93cbdc1d5228dd3fc7c1fec3";
inline constexpr std::string_view kDefaultGamePrivateKey = "37c6961330edf5c5be0c69732866f6dd";

}  // namespace zc::board
