#include "services/socialnet/PasswordHash.h"

#include <sodium.h>

namespace zc::social {

PasswordCost interactivePasswordCost() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost cheapestPasswordCost() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool startSodium() {
    // sodium_init is safe to call again and from several threads; 1 means it had already run.
    return sodium_init() >= 0;
}

std::optional<std::string> hashPassword(std::string_view password, PasswordCost cost) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), cost.opsLimit, cost.memLimit) != 0)
        return std::nullopt;
    return std::string(out);
}

bool passwordMatches(std::string_view password, const std::string& storedHash) {
    // libsodium reads the stored text up to its terminator; a text longer than a hash is no hash.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace zc::social
