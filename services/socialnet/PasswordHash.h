// Passwords as the social network keeps them: Argon2id hashes in libsodium's self-describing text
// form (salt and cost inside), never the password itself. The cost is a setting so tests can make
// hashing cheap; a hash made at one cost still verifies after the setting changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zc::social {

struct PasswordCost {
    unsigned long long opsLimit;
    std::size_t memLimit;  // bytes
};

// libsodium's interactive level: about a tenth of a second and 64 MiB per hash.
PasswordCost interactivePasswordCost();
// The least libsodium allows: for tests only.
PasswordCost cheapestPasswordCost();

// False when libsodium cannot start (no usable random source); nothing else here works then.
bool startSodium();

// Nothing when hashing failed (out of memory).
std::optional<std::string> hashPassword(std::string_view password, PasswordCost cost);
// False for a wrong password and for a stored text that is no hash.
bool passwordMatches(std::string_view password, const std::string& storedHash);

}  // namespace zc::social
