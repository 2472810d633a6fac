// The games a zento-boardd serves, read from a file of key pairs: one game a line,
//
//   NAME PUBLICKEY PRIVATEKEY
//
// separated by spaces or tabs, each key 32 hexadecimal characters. Everything from a '#' to the end
// of the line is a comment; blank lines are skipped. A line that does not fit refuses the whole
// file, naming the line but never echoing its text, since a mistyped line may hold a private key.
// Several lines may name one game, so a new key pair can be served beside the one it replaces; a
// public key appears once, since the service tells the games apart by it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/leaderboard/BoardService.h"

namespace zc::boardd {

struct GameKeysRead {
    std::vector<board::GameKey> games;  // public keys in lower case, as the signature header sends them
    std::string error;                  // empty when every line was read

    bool ok() const { return error.empty(); }
};

// A file far longer than any list of games is refused unread.
inline constexpr std::uintmax_t kMaxGamesFileBytes = 1 << 20;

GameKeysRead parseGameKeys(std::string_view text);
GameKeysRead readGameKeysFile(const std::filesystem::path& file);

}  // namespace zc::boardd
