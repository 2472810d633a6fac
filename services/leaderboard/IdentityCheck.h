// How the leaderboard service checks a save's identity token: with the social network's public key
// (PEM, P-256), through the identity library's check, each verdict mapped to the answer's error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardService.h"

namespace zc::board {

// The answer a save gets for a token's verdict.
BoardError identityError(identity::TokenVerdict verdict);

// Nothing, with the reason, when the text is no P-256 public key in PEM.
std::optional<IdentityVerifier> identityVerifierFromPem(std::string pem, std::string* error);

// The same with the key read from that file, once. Nothing, with the reason, when the file is
// missing, empty, unreadable, far too large or holds no such key.
std::optional<IdentityVerifier> identityVerifierFromFile(const std::filesystem::path& pemFile,
                                                         std::string* error);

}  // namespace zc::board
