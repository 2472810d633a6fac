#include "services/leaderboard/IdentityCheck.h"

#include <fstream>
#include <sstream>
#include <system_error>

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
        case identity::TokenVerdict::Valid: return BoardError::None;
        case identity::TokenVerdict::Missing: return BoardError::IdentityMissing;
        case identity::TokenVerdict::Expired: return BoardError::IdentityExpired;
        case identity::TokenVerdict::OtherUser: return BoardError::IdentityMismatch;
        case identity::TokenVerdict::Invalid: break;
    }
    return BoardError::IdentityInvalid;
}

std::optional<IdentityVerifier> identityVerifierFromPem(std::string pem, std::string* error) {
    if (!identity::isIdentityPublicKey(pem)) return fail(error, "not a P-256 public key in PEM");
    return IdentityVerifier([pem = std::move(pem)](std::string_view token, std::string_view playerId,
                                                   std::int64_t nowSeconds) {
        return identityError(identity::checkIdentityToken(token, pem, playerId, nowSeconds));
    });
}

std::optional<IdentityVerifier> identityVerifierFromFile(const std::filesystem::path& pemFile, std::string* error) {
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
