#include "services/leaderboard/IdentityCheck.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>

namespace zc::board {
namespace {

// A PEM public key is a few hundred bytes; a file far larger is not one.
constexpr std::uintmax_t kMaxPemBytes = 64 * 1024;

std::optional<IdentityVerifier> fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

BoardError identityError(identity::TokenVerdict verdict) {
    switch (verdict) {
        case identity::TokenVerdict::Valid:
            return BoardError::None;
        case identity::TokenVerdict::Missing:
            return BoardError::IdentityMissing;
        case identity::TokenVerdict::Expired:
            return BoardError::IdentityExpired;
        case identity::TokenVerdict::OtherUser:
            return BoardError::IdentityMismatch;
        case identity::TokenVerdict::Invalid:
            break;
    }
    return BoardError::IdentityInvalid;
}

namespace {

// A full check parses the key and verifies an ECDSA signature, far dearer than the save it guards,
// and a player's game sends the same token with every save for its whole lifetime. So a token
// found valid for a player is taken again without the full check for a short while; the check
// already tolerates a minute of clock skew, and this adds at most kTrustSeconds to it.
class VerifiedTokens {
public:
    static constexpr std::int64_t kTrustSeconds = 30;
    static constexpr std::size_t kCapacity = 8192;

    bool recentlyValid(const std::string& key, std::int64_t nowSeconds) {
        std::lock_guard lock(mutex_);
        const auto found = checkedAt_.find(key);
        return found != checkedAt_.end() && nowSeconds >= found->second &&
               nowSeconds - found->second <= kTrustSeconds;
    }
    void remember(std::string key, std::int64_t nowSeconds) {
        std::lock_guard lock(mutex_);
        // Forgetting everything at once is crude, but only costs a full check per token again.
        if (checkedAt_.size() >= kCapacity) checkedAt_.clear();
        checkedAt_[std::move(key)] = nowSeconds;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> checkedAt_;
};

}  // namespace

std::optional<IdentityVerifier> identityVerifierFromPem(std::string pem, std::string* error) {
    if (!identity::isIdentityPublicKey(pem)) return fail(error, "not a P-256 public key in PEM");
    auto verified = std::make_shared<VerifiedTokens>();
    return IdentityVerifier([pem = std::move(pem), verified](
                                std::string_view token, std::string_view playerId, std::int64_t nowSeconds) {
        if (token.empty()) return BoardError::IdentityMissing;
        std::string key;
        key.reserve(token.size() + 1 + playerId.size());
        key.append(token).append("\n").append(playerId);
        if (verified->recentlyValid(key, nowSeconds)) return BoardError::None;
        const BoardError verdict =
            identityError(identity::checkIdentityToken(token, pem, playerId, nowSeconds));
        if (verdict == BoardError::None) verified->remember(std::move(key), nowSeconds);
        return verdict;
    });
}

std::optional<IdentityVerifier> identityVerifierFromFile(const std::filesystem::path& pemFile,
                                                         std::string* error) {
    if (pemFile.empty()) return fail(error, "no identity key file is set");
    std::error_code ec;
    const auto size = std::filesystem::file_size(pemFile, ec);
    if (ec) return fail(error, pemFile.string() + ": " + ec.message());
    if (size == 0) return fail(error, pemFile.string() + ": the file is empty");
    if (size > kMaxPemBytes) return fail(error, pemFile.string() + ": too large for a public key");
    std::ifstream in(pemFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return fail(error, pemFile.string() + ": cannot be read");
    std::string why;
    auto verifier = identityVerifierFromPem(text.str(), &why);
    if (!verifier) return fail(error, pemFile.string() + ": " + why);
    return verifier;
}

}  // namespace zc::board
