/*
 * Makes P-256 key pairs, signs identity tokens and checks them, using OpenSSL for the keys and
 * libjwt for the tokens. Signing and checking both pass the PEM text through readP256 before
 * libjwt sees it. A check runs from cheap to costly: size, header algorithm, key, signature, and
 * only then the claims, so no claim is believed before the signature holds. The functions share no
 * state, and the caller supplies the time.
 */
#include "services/identity/IdentityToken.h"

#include <jwt.h>
#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <memory>

namespace zc::identity {

namespace {

// A token is a few hundred bytes; anything far longer is not one of ours and is not worth parsing.
constexpr std::size_t kMaxTokenBytes = 4096;

// These deleters tie the C libraries' objects to unique_ptr, so the early returns below release
// them.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct JwtFree {
    void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using Jwt = std::unique_ptr<jwt_t, JwtFree>;

// The memory belongs to the BIO, so it is copied out before the BIO is freed.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, std::size_t(length)) : std::string();
}

// "EC" covers many curves, so the group name is compared as well; both accepted names mean the
// same curve.
bool isP256(EVP_PKEY* key) {
    if (!EVP_PKEY_is_a(key, "EC")) return false;
    std::array<char, 64> group{};
    std::size_t length = 0;
    if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group.data(), group.size(),
                                       &length) != 1)
        return false;
    const std::string_view name(group.data(), length);
    return name == "prime256v1" || name == "P-256";
}

// The key only when the PEM text holds a P-256 key of the wanted kind; libjwt would otherwise take
// an RSA or P-384 key and fail later, or not at all, in ways that are harder to tell apart.
Pkey readP256(std::string_view pem, bool privateKey) {
    // The size limit also keeps the narrowing to int below in range.
    if (pem.empty() || pem.size() > 64 * 1024) return nullptr;
    // A read-only view of the caller's text, which must stay alive while the BIO is read.
    Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    if (!bio) return nullptr;
    Pkey key(privateKey ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                        : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || !isP256(key.get())) return nullptr;
    return key;
}

// Decodes the unpadded URL alphabet, so '=', '+' and '/' are refused. "eyJ" has the values 30, 50
// and 9: the first two give 12 bits, whose top 8 are 123, '{'; the third completes 34, '"'. The 2
// bits left over are dropped.
std::optional<std::string> base64UrlDecode(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        else
            return std::nullopt;
        // Old bits may shift out of the top; only the lowest ones, counted by bits, are still
        // needed.
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// The header must name ES256 before the token goes near libjwt: libjwt verifies with whatever
// algorithm the token claims, and an HS256 token keyed with our public PEM text would pass.
bool headerIsEs256(std::string_view token) {
    // Only the part before the first dot is decoded; the signature has not been checked at this
    // point.
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return false;
    const auto header = base64UrlDecode(token.substr(0, dot));
    if (!header) return false;
    // The false turns off exceptions: bad JSON gives a discarded value, which is no object and
    // fails the next test.
    const auto json = nlohmann::json::parse(*header, nullptr, false);
    if (!json.is_object()) return false;
    const auto alg = json.find("alg");
    return alg != json.end() && alg->is_string() && alg->get<std::string>() == "ES256";
}

// A missing claim, or one of another type, counts as a mismatch.
bool claimIs(const nlohmann::json& claims, const char* name, std::string_view expected) {
    const auto it = claims.find(name);
    if (it == claims.end()) return false;
    if (it->is_string()) return it->get<std::string>() == expected;
    // "aud" may be a list of audiences; ours must be among them.
    if (it->is_array())
        for (const auto& item : *it)
            if (item.is_string() && item.get<std::string>() == expected) return true;
    return false;
}

// Fractions and numbers written as strings are refused, not converted.
std::optional<std::int64_t> secondsClaim(const nlohmann::json& claims, const char* name) {
    const auto it = claims.find(name);
    if (it == claims.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

}  // namespace

bool isIdentityPublicKey(std::string_view publicKeyPem) {
    return readP256(publicKeyPem, false) != nullptr;
}

std::optional<KeyPair> makeKeyPair() {
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key) return std::nullopt;
    Bio priv(BIO_new(BIO_s_mem()));
    Bio pub(BIO_new(BIO_s_mem()));
    if (!priv || !pub) return std::nullopt;
    // The null cipher writes the key without a passphrase, so signIdentityToken can read the text
    // back as it is.
    if (PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;
    if (PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) return std::nullopt;
    KeyPair pair{bioText(priv.get()), bioText(pub.get())};
    if (pair.privatePem.empty() || pair.publicPem.empty()) return std::nullopt;
    return pair;
}

// The times go in as given: a lifetime over the maximum is signed here but refused by
// checkIdentityToken.
std::optional<std::string> signIdentityToken(std::string_view privateKeyPem, std::string_view userId,
                                             std::int64_t issuedAt, std::int64_t expiresAt) {
    // The parsed key is only a test; libjwt gets the PEM text and parses it again.
    if (!readP256(privateKeyPem, true)) return std::nullopt;
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0) return std::nullopt;
    Jwt jwt(raw);
    const std::string sub(userId);
    const std::string iss(kIdentityIssuer);
    const std::string aud(kIdentityAudience);
    if (jwt_add_grant(jwt.get(), "sub", sub.c_str()) != 0 ||
        jwt_add_grant(jwt.get(), "iss", iss.c_str()) != 0 ||
        jwt_add_grant(jwt.get(), "aud", aud.c_str()) != 0 ||
        jwt_add_grant_int(jwt.get(), "iat", long(issuedAt)) != 0 ||
        jwt_add_grant_int(jwt.get(), "exp", long(expiresAt)) != 0)
        return std::nullopt;
    const std::string key(privateKeyPem);
    if (jwt_set_alg(jwt.get(), JWT_ALG_ES256, reinterpret_cast<const unsigned char*>(key.data()),
                    int(key.size())) != 0)
        return std::nullopt;
    char* encoded = jwt_encode_str(jwt.get());
    if (!encoded) return std::nullopt;
    std::string token(encoded);
    // The encoded text is handed over by libjwt, so it is freed once copied.
    std::free(encoded);
    return token;
}

// The order of the tests decides the verdict when several fail: an expired token for another user
// is Expired, not OtherUser.
TokenVerdict checkIdentityToken(std::string_view token, std::string_view publicKeyPem,
                                std::string_view userId, std::int64_t nowSeconds) {
    if (token.empty()) return TokenVerdict::Missing;
    // libjwt receives a C string and would stop at a NUL, judging a shorter text than the one
    // passed in.
    if (token.size() > kMaxTokenBytes || token.find('\0') != std::string_view::npos)
        return TokenVerdict::Invalid;
    if (!headerIsEs256(token)) return TokenVerdict::Invalid;
    if (!readP256(publicKeyPem, false)) return TokenVerdict::Invalid;

    const std::string text(token);
    const std::string key(publicKeyPem);
    jwt_t* raw = nullptr;
    if (jwt_decode(&raw, text.c_str(), reinterpret_cast<const unsigned char*>(key.data()), int(key.size())) !=
        0) {
        // No Jwt owns the object yet, so this path frees it by hand.
        if (raw) jwt_free(raw);
        return TokenVerdict::Invalid;
    }
    Jwt jwt(raw);
    // Asks libjwt which algorithm it settled on, so the result does not rest on the header parse
    // above alone.
    if (jwt_get_alg(jwt.get()) != JWT_ALG_ES256) return TokenVerdict::Invalid;

    char* grants = jwt_get_grants_json(jwt.get(), nullptr);
    if (!grants) return TokenVerdict::Invalid;
    const auto claims = nlohmann::json::parse(grants, nullptr, false);
    std::free(grants);
    if (!claims.is_object()) return TokenVerdict::Invalid;

    if (!claimIs(claims, "iss", kIdentityIssuer) || !claimIs(claims, "aud", kIdentityAudience))
        return TokenVerdict::Invalid;
    const auto issuedAt = secondsClaim(claims, "iat");
    const auto expiresAt = secondsClaim(claims, "exp");
    if (!issuedAt || !expiresAt) return TokenVerdict::Invalid;
    // With iat 1000, exp 4600 is the latest allowed; exp 1000 or 4601 is Invalid.
    if (*expiresAt <= *issuedAt || *expiresAt - *issuedAt > kMaxIdentityLifetimeSeconds)
        return TokenVerdict::Invalid;
    if (*issuedAt > nowSeconds + kClockSkewSeconds) return TokenVerdict::Invalid;
    // The skew extends the end: with exp 1600 a token passes at 1659 and is Expired at 1660.
    if (nowSeconds >= *expiresAt + kClockSkewSeconds) return TokenVerdict::Expired;

    const auto sub = claims.find("sub");
    if (sub == claims.end() || !sub->is_string()) return TokenVerdict::Invalid;
    // Reached only by a token that is otherwise good, so OtherUser means a genuine statement about
    // someone else.
    if (sub->get<std::string>() != userId) return TokenVerdict::OtherUser;
    return TokenVerdict::Valid;
}

}  // namespace zc::identity
