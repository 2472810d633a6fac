// The identity tokens' key pair in the data folder: identity-private.pem (mode 0600, read by this
// service only) and identity-public.pem (the file zento-boardd reads by default). Made on the first
// start and kept, so tokens and the boards that check them survive a restart.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "services/identity/IdentityToken.h"

namespace zc::social {

inline constexpr const char* kIdentityPrivateKeyFile = "identity-private.pem";
inline constexpr const char* kIdentityPublicKeyFile = "identity-public.pem";

// The pair in `folder`, made when the private key is missing; the public file is written again
// from the private key whenever it is missing or does not match. Nothing, with the reason (never
// a key's text), when a file cannot be read, written or holds no P-256 key.
std::optional<identity::KeyPair> loadOrMakeIdentityKeys(const std::filesystem::path& folder,
                                                        std::string* error);

}  // namespace zc::social
