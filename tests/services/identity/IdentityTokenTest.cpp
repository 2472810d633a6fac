// Identity tokens are the only thing that lets a save change a player's record, so these tests
// forge them the ways an attacker would: other keys, other algorithms, edited claims.
#include "services/identity/IdentityToken.h"

#include <gtest/gtest.h>
#include <jwt.h>

#include <cstdlib>
#include <string>

namespace zc::identity {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

// A token with the given claims and algorithm, built with libjwt directly, so the test can make
// the tokens signIdentityToken never would. For "none" the key is ignored.
std::string craftToken(jwt_alg_t alg, const std::string& key, const std::string& sub, const std::string& iss,
                       const std::string& aud, std::int64_t iat, std::int64_t exp) {
    jwt_t* jwt = nullptr;
    EXPECT_EQ(jwt_new(&jwt), 0);
    jwt_add_grant(jwt, "sub", sub.c_str());
    jwt_add_grant(jwt, "iss", iss.c_str());
    jwt_add_grant(jwt, "aud", aud.c_str());
    jwt_add_grant_int(jwt, "iat", long(iat));
    jwt_add_grant_int(jwt, "exp", long(exp));
    if (alg == JWT_ALG_NONE)
        EXPECT_EQ(jwt_set_alg(jwt, alg, nullptr, 0), 0);
    else
        EXPECT_EQ(jwt_set_alg(jwt, alg, reinterpret_cast<const unsigned char*>(key.data()), int(key.size())),
                  0);
    char* text = jwt_encode_str(jwt);
    std::string token = text ? text : "";
    std::free(text);
    jwt_free(jwt);
    return token;
}

class IdentityTokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        keys_ = makeKeyPair();
        otherKeys_ = makeKeyPair();
        ASSERT_TRUE(keys_ && otherKeys_);
    }

    static std::string sign(const std::string& user, std::int64_t iat, std::int64_t exp) {
        auto token = signIdentityToken(keys_->privatePem, user, iat, exp);
        EXPECT_TRUE(token);
        return token.value_or("");
    }
    static TokenVerdict check(const std::string& token, const std::string& user = "u-42",
                              std::int64_t now = kNow) {
        return checkIdentityToken(token, keys_->publicPem, user, now);
    }

    static inline std::optional<KeyPair> keys_;
    static inline std::optional<KeyPair> otherKeys_;
};

TEST_F(IdentityTokenTest, KeyPairsArePemAndDiffer) {
    EXPECT_NE(keys_->privatePem.find("-----BEGIN PRIVATE KEY-----"), std::string::npos);
    EXPECT_NE(keys_->publicPem.find("-----BEGIN PUBLIC KEY-----"), std::string::npos);
    EXPECT_NE(keys_->privatePem, otherKeys_->privatePem);
}

TEST_F(IdentityTokenTest, VerdictsOnTheClaimsOfSignedTokens) {
    const std::int64_t max = kMaxIdentityLifetimeSeconds;
    const std::int64_t skew = kClockSkewSeconds;
    struct Case {
        const char* what;
        std::int64_t iat, exp, now;
        const char* checkedUser;
        TokenVerdict expected;
    };
    const Case cases[] = {
        {"fresh", kNow - 10, kNow + 600, kNow, "u-42", TokenVerdict::Valid},
        {"longest lifetime", kNow, kNow + max, kNow, "u-42", TokenVerdict::Valid},
        {"issued a little ahead of our clock", kNow + skew, kNow + skew + 60, kNow, "u-42",
         TokenVerdict::Valid},
        {"just past exp but within the skew", kNow - 600, kNow - skew + 1, kNow, "u-42", TokenVerdict::Valid},
        {"expired", kNow - 600, kNow - skew, kNow, "u-42", TokenVerdict::Expired},
        {"long expired", kNow - 7200, kNow - 3600, kNow, "u-42", TokenVerdict::Expired},
        {"issued in the future", kNow + skew + 1, kNow + skew + 61, kNow, "u-42", TokenVerdict::Invalid},
        {"lifetime one second too long", kNow, kNow + max + 1, kNow, "u-42", TokenVerdict::Invalid},
        {"expires before it was issued", kNow, kNow - 1, kNow, "u-42", TokenVerdict::Invalid},
        {"another user", kNow, kNow + 600, kNow, "u-43", TokenVerdict::OtherUser},
        {"a prefix of the user", kNow, kNow + 600, kNow, "u-4", TokenVerdict::OtherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(sign("u-42", c.iat, c.exp), c.checkedUser, c.now), c.expected);
    }
}

TEST_F(IdentityTokenTest, WrongIssuerOrAudienceIsInvalid) {
    const std::string iss(kIdentityIssuer), aud(kIdentityAudience);
    const std::string& priv = keys_->privatePem;
    EXPECT_EQ(check(craftToken(JWT_ALG_ES256, priv, "u-42", iss, aud, kNow, kNow + 60)), TokenVerdict::Valid);
    EXPECT_EQ(check(craftToken(JWT_ALG_ES256, priv, "u-42", "someone-else", aud, kNow, kNow + 60)),
              TokenVerdict::Invalid);
    EXPECT_EQ(check(craftToken(JWT_ALG_ES256, priv, "u-42", iss, "zento-sociald", kNow, kNow + 60)),
              TokenVerdict::Invalid);
}

TEST_F(IdentityTokenTest, ForgedTokensAreInvalid) {
    const std::string good = sign("u-42", kNow, kNow + 600);
    const auto firstDot = good.find('.');
    const auto lastDot = good.rfind('.');

    // The payload of a token for u-666, spliced between the good header and the good signature.
    const std::string unsigned666 = craftToken(JWT_ALG_NONE, "", "u-666", std::string(kIdentityIssuer),
                                               std::string(kIdentityAudience), kNow, kNow + 600);
    const std::string payload666 =
        unsigned666.substr(unsigned666.find('.') + 1, unsigned666.rfind('.') - unsigned666.find('.') - 1);
    const std::string tampered = good.substr(0, firstDot + 1) + payload666 + good.substr(lastDot);
    EXPECT_EQ(checkIdentityToken(tampered, keys_->publicPem, "u-666", kNow), TokenVerdict::Invalid);

    // A character inside the signature: the last one also carries padding bits that decoders ignore.
    std::string flippedSignature = good;
    char& inside = flippedSignature[lastDot + 10];
    inside = inside == 'A' ? 'B' : 'A';
    EXPECT_EQ(check(flippedSignature), TokenVerdict::Invalid);

    // Signed by another issuer's key.
    const auto foreign = signIdentityToken(otherKeys_->privatePem, "u-42", kNow, kNow + 600);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(check(*foreign), TokenVerdict::Invalid);
    EXPECT_EQ(checkIdentityToken(*foreign, otherKeys_->publicPem, "u-42", kNow), TokenVerdict::Valid);

    // "none" with any signature part, and HS256 keyed with the public key text a checker holds.
    EXPECT_EQ(checkIdentityToken(unsigned666, keys_->publicPem, "u-666", kNow), TokenVerdict::Invalid);
    EXPECT_EQ(checkIdentityToken(unsigned666 + good.substr(lastDot + 1), keys_->publicPem, "u-666", kNow),
              TokenVerdict::Invalid);
    const std::string hs256 =
        craftToken(JWT_ALG_HS256, keys_->publicPem, "u-42", std::string(kIdentityIssuer),
                   std::string(kIdentityAudience), kNow, kNow + 600);
    ASSERT_FALSE(hs256.empty());
    EXPECT_EQ(check(hs256), TokenVerdict::Invalid);
}

TEST_F(IdentityTokenTest, TextThatIsNoTokenIsRefusedAndEmptyIsMissing) {
    EXPECT_EQ(check(""), TokenVerdict::Missing);
    const std::string texts[] = {"garbage",
                                 "a.b.c",
                                 "..",
                                 "eyJhbGciOiJFUzI1NiJ9..",
                                 std::string(10000, 'x'),
                                 std::string("eyJ\0x.y.z", 9),
                                 "\xff\xfe.\x01.\x02"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(check(text), TokenVerdict::Invalid);
    }
}

TEST_F(IdentityTokenTest, KeysThatAreNoP256KeysAreRefused) {
    EXPECT_FALSE(signIdentityToken("", "u-42", kNow, kNow + 60));
    EXPECT_FALSE(signIdentityToken("not a key", "u-42", kNow, kNow + 60));
    // A public key cannot sign.
    EXPECT_FALSE(signIdentityToken(keys_->publicPem, "u-42", kNow, kNow + 60));

    EXPECT_TRUE(isIdentityPublicKey(keys_->publicPem));
    EXPECT_FALSE(isIdentityPublicKey(keys_->privatePem));
    EXPECT_FALSE(isIdentityPublicKey("garbage"));

    const std::string good = sign("u-42", kNow, kNow + 600);
    EXPECT_EQ(checkIdentityToken(good, "", "u-42", kNow), TokenVerdict::Invalid);
    EXPECT_EQ(checkIdentityToken(good, "garbage", "u-42", kNow), TokenVerdict::Invalid);
}

}  // namespace
}  // namespace zc::identity
