// The social network over loopback HTTP, as the game's client and a hostile one reach it: accounts
// and their refusals, sign-in with its limits, sessions expiring and revoked, the graph's answers
// and pictures, app requests seen and deleted only by their recipients, app links, shares, and
// identity tokens that the leaderboard's own checker accepts.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/leaderboard/IdentityCheck.h"
#include "services/socialnet/EmbeddedSocial.h"
#include "services/socialnet/PictureCheck.h"
#include "services/socialnet/SocialWire.h"
#include "tests/services/socialnet/SocialTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"

namespace zc::social {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::base64;
using testing::Http;
using testing::pngOf;
using testing::TempDir;

// Meets the account rules, so a refused account or sign-in in these tests is down to what the test
// changed. It is also the default of signInAnswer, which makes a sign-in with just a name one with
// the right password.
constexpr const char* kPassword = "correct horse 7";
// 2027-01-03 12:00:00 UTC.
constexpr std::int64_t kStart = 1798977600;

// Gives the number that Answer::code() is compared with, so that expectations can name the error.
int code(SocialError error) {
    return static_cast<int>(error);
}

// Each test gets a running service on a temporary folder, a client for its port and a clock that
// stands still until the test adds to now. Tests can therefore check a limit to the second without
// waiting.
class SocialHttp : public ::testing::Test {
protected:
    // A fatal failure in here makes googletest skip the test body, which is why the tests can use
    // social and http without checking them for null.
    void SetUp() override {
        EmbeddedSocial::Options options;
        options.dataDir = dir.path();
        // Tests make accounts and sign in many times, up to kMaxFailedSignIns tries in a row, so
        // each password is handled at the lowest cost.
        options.passwordCost = cheapestPasswordCost();
        // The clock and the log callback capture this and may run on a thread other than the
        // test's, hence the atomic now and the lock around logText.
        options.clock = [this] { return now.load(); };
        options.log = [this](LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            logText += std::string(line) + "\n";
        };
        std::string why;
        social = EmbeddedSocial::start(options, &why);
        ASSERT_NE(social, nullptr) << why;
        // The options name no port, so it can be asked for only once the service has started.
        http = std::make_unique<Http>(social->port());
    }

    // Without a token the request goes out as one from somebody not signed in, which the refusal
    // tests rely on.
    Answer post(const std::string& path, const json& body, const std::string& token = {}) {
        return http->call("POST", path, body.dump(), token);
    }
    Answer get(const std::string& path, const std::string& token = {}) {
        return http->call("GET", path, {}, token);
    }

    // Takes the picture as raw PNG bytes and encodes it here; an empty one leaves the key out of
    // the body. A failed creation is reported but does not stop the test, because ASSERT_ macros
    // cannot be used in a function that returns a value; the caller then gets an empty id.
    std::string makeAccount(const std::string& account, const std::string& firstName = "Ada",
                            const std::string& picture = {}) {
        json body{{"account", account}, {"password", kPassword}, {"first_name", firstName}};
        if (!picture.empty()) body["picture"] = base64(picture);
        const Answer made = post(std::string(kAccountsPath), body);
        EXPECT_EQ(made.status, 201) << made.raw;
        return made.body.value("user_id", "");
    }

    // Hands back the whole answer, whatever its status, for tests that expect a refusal. signIn
    // builds on it where a sign-in has to succeed.
    Answer signInAnswer(const std::string& account, const std::string& password = kPassword) {
        return post(std::string(kSessionsPath), {{"account", account}, {"password", password}});
    }

    std::string signIn(const std::string& account) {
        const Answer answer = signInAnswer(account);
        EXPECT_EQ(answer.status, 200) << answer.raw;
        return answer.body.value("access_token", "");
    }

    // Copies the text under the lock, so the caller can search it while the service goes on
    // logging.
    std::string log() {
        std::lock_guard lock(logMutex);
        return logText;
    }

    TempDir dir;
    std::atomic<std::int64_t> now{kStart};
    std::mutex logMutex;
    std::string logText;
    // Declared after the folder, clock, mutex and log text, and so destroyed before them: the
    // service's callbacks use these members for as long as it runs. The client comes last and goes
    // first.
    std::unique_ptr<EmbeddedSocial> social;
    std::unique_ptr<Http> http;
};

TEST_F(SocialHttp, AnAccountIsMadeWithoutSigningInAndEachBadOneIsRefusedWithItsCode) {
    const Answer made = post(std::string(kAccountsPath),
                             {{"account", "ada.l"}, {"password", kPassword}, {"first_name", "Ada"}});
    ASSERT_EQ(made.status, 201) << made.raw;
    EXPECT_EQ(made.body.size(), 1u) << "only the user id, no token: " << made.raw;
    const std::string id = made.body.value("user_id", "");
    ASSERT_EQ(id.size(), 13u);
    EXPECT_EQ(id[0], 'u');
    // The search starts at 1 to skip the 'u', so an id is that letter and twelve digits.
    EXPECT_EQ(id.find_first_not_of("0123456789", 1), std::string::npos);

    std::string truncatedPng = pngOf(8, 8);
    // The end chunk of a PNG takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    truncatedPng.resize(truncatedPng.size() - 20);
    std::string hugeClaim = pngOf(4, 4);
    // The width is a big-endian number at bytes 16 to 19, after the 8-byte signature and the
    // header chunk's 4-byte length and 4-byte type. 0x1388 is 5000, while the pixel data is still
    // that of a 4 by 4 picture.
    hugeClaim[16] = '\x00', hugeClaim[17] = '\x00', hugeClaim[18] = '\x13',
    hugeClaim[19] = '\x88';  // 5000 wide

    // Fills in the three required keys. Cases that lack a key, add one or change a type are
    // written out as JSON instead.
    const auto body = [](std::string account, std::string password, std::string first) {
        return json{{"account", account}, {"password", password}, {"first_name", first}};
    };
    struct Case {
        const char* what;
        json body;
        SocialError error;
    };
    // Two kinds of refusal are kept apart: a body of the wrong shape (a key missing, unknown or of
    // the wrong type) is MalformedBody, while a well-shaped one with a bad value is InvalidValue.
    // The C1 case splits its literal because a hex escape takes every hex digit after it, and
    // would swallow the "b".
    const std::vector<Case> cases = {
        {"the same name in another case", body("Ada.L", kPassword, "Bob"), SocialError::AccountTaken},
        {"a short password", body("bob", "seven77", "Bob"), SocialError::InvalidValue},
        {"a long password", body("bob", std::string(kMaxPasswordBytes + 1, 'p'), "Bob"),
         SocialError::InvalidValue},
        {"a short name", body("bo", kPassword, "Bob"), SocialError::InvalidValue},
        {"a name with a space", body("bob smith", kPassword, "Bob"), SocialError::InvalidValue},
        {"21 characters of first name", body("bob", kPassword, std::string(21, 'e')),
         SocialError::InvalidValue},
        {"a control character in the first name", body("bob", kPassword, "Bo\tb"), SocialError::InvalidValue},
        {"a C1 control in the first name",
         body("bob", kPassword,
              "Bo\xc2\x85"
              "b"),
         SocialError::InvalidValue},
        {"an empty first name", body("bob", kPassword, ""), SocialError::InvalidValue},
        {"no first name", json{{"account", "bob"}, {"password", kPassword}}, SocialError::MalformedBody},
        {"an unknown key",
         json{{"account", "bob"}, {"password", kPassword}, {"first_name", "B"}, {"admin", true}},
         SocialError::MalformedBody},
        {"a number for a name", json{{"account", 7}, {"password", kPassword}, {"first_name", "B"}},
         SocialError::MalformedBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer refused = post(std::string(kAccountsPath), c.body);
        EXPECT_EQ(refused.status, httpStatusOf(c.error)) << refused.raw;
        EXPECT_EQ(refused.code(), code(c.error)) << refused.raw;
    }
    // Twenty characters of four bytes each are a first name, though eighty bytes long.
    std::string twentyCards;
    for (int i = 0; i < 20; ++i) twentyCards += "\xf0\x9f\x83\x8f";
    // With the 21 letters refused above, this shows that the limit counts characters and not
    // bytes.
    EXPECT_FALSE(makeAccount("carol", twentyCards).empty());

    // The two oversized pictures differ: one merely claims its width in the header, the other
    // really is one pixel wider than allowed. Both have to be refused.
    const std::vector<std::pair<const char*, std::string>> pictures = {
        {"not base64", "%%%%"},
        {"not a PNG", base64("GIF89a this is not a png at all, not at all")},
        {"a PNG cut short", base64(truncatedPng)},
        {"a PNG claiming a side over the limit", base64(hugeClaim)},
        {"a PNG over the limit", base64(pngOf(kMaxPictureSide + 1, 1))},
    };
    for (const auto& [what, picture] : pictures) {
        SCOPED_TRACE(what);
        json account = body("dave", kPassword, "Dave");
        account["picture"] = picture;
        const Answer refused = post(std::string(kAccountsPath), account);
        EXPECT_EQ(refused.status, 400) << refused.raw;
        EXPECT_EQ(refused.code(), code(SocialError::InvalidValue)) << refused.raw;
    }

    json oversized = body("erin", kPassword, "Erin");
    // The picture alone is longer than a whole body may be, so the answer is 413 for the size and
    // not the InvalidValue that a bad picture gets.
    oversized["picture"] = std::string(kMaxBodyBytes + 10, 'A');
    const Answer tooLarge = post(std::string(kAccountsPath), oversized);
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.code(), code(SocialError::BodyTooLarge)) << tooLarge.raw;
    // None of the refused accounts was made.
    EXPECT_EQ(signInAnswer("dave").code(), code(SocialError::WrongCredentials));
}

// The check itself, for what the refusals above cannot show: the size it answers, damage found only
// by decoding, and libpng saying nothing on stderr about hostile files (the service logs refusals).
TEST(PictureCheck, AnswersTheDecodedSizeAndRefusesDamageQuietly) {
    std::string why;
    const std::optional<PictureSize> fine = checkPicture(pngOf(40, 30), &why);
    ASSERT_TRUE(fine) << why;
    EXPECT_EQ(fine->width, 40);
    EXPECT_EQ(fine->height, 30);
    // A side of exactly kMaxPictureSide passes; one more pixel is refused in the account test
    // above.
    ASSERT_TRUE(checkPicture(pngOf(kMaxPictureSide, 2), &why)) << why;

    std::string damaged = pngOf(16, 16);
    // The type name takes 4 bytes, so +6 is the third data byte, just past the two-byte zlib
    // header. XOR with a nonzero mask is sure to change it.
    damaged[damaged.find("IDAT") + 6] ^= 0x5A;  // a pixel byte, so the chunk's checksum no longer holds
    std::string truncatedClaim = pngOf(4, 4);
    // The height follows the width at bytes 20 to 23, also big-endian, so setting the low two
    // bytes to 04 04 gives 4 * 256 + 4 = 1028.
    truncatedClaim[22] = '\x04';  // 1028 high, with four rows' worth of data
    truncatedClaim[23] = '\x04';
    std::string noEnd = pngOf(8, 8);
    // An end chunk holds no data: 4 bytes of length, 4 of type and 4 of checksum make the 12.
    noEnd.resize(noEnd.size() - 12);  // the pixels are whole, the end chunk is gone
    // The header-only case keeps 33 bytes: the 8-byte signature and a header chunk of 4 + 4 + 13 +
    // 4. The file over the byte limit is a whole PNG with zeros after it, so its length is what is
    // wrong with it.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"a damaged pixel chunk", damaged},
        {"a height over the limit", truncatedClaim},
        {"no end chunk", noEnd},
        {"only the header", pngOf(8, 8).substr(0, 33)},
        {"a file over the byte limit", pngOf(4, 4) + std::string(kMaxPictureBytes, '\0')},
        {"nothing", ""},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& [what, png] : refused) {
        SCOPED_TRACE(what);
        // Cleared for each case, or the reason left by the one before would satisfy the check that
        // a refusal explains itself.
        why.clear();
        EXPECT_FALSE(checkPicture(png, &why));
        EXPECT_FALSE(why.empty());
    }
    // Ends the capture begun before the loop. The loop uses EXPECT_ and not ASSERT_, so a failing
    // case cannot leave the test with stderr still captured.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SocialHttp, AWrongPasswordAndAnUnknownAccountGetTheSameRefusal) {
    makeAccount("ada");
    const Answer wrong = signInAnswer("ada", "not the password");
    const Answer unknown = signInAnswer("nobody", kPassword);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.code(), code(SocialError::WrongCredentials));
    // The bodies are compared byte for byte, so the answer does not tell a caller whether the
    // account exists.
    EXPECT_EQ(wrong.raw, unknown.raw);
    EXPECT_EQ(wrong.raw.find("not the password"), std::string::npos);

    // The account was made as "ada": names are matched without regard to case at sign-in, as they
    // are when an account is made.
    const Answer ok = signInAnswer("ADA");
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_EQ(ok.body["expires_at"], kStart + kSessionLifetimeSeconds);
    EXPECT_EQ(ok.body["access_token"].get<std::string>().size(), 64u);
}

TEST_F(SocialHttp, FailedSignInsAreLimitedPerAccountUntilTheWindowHasPassed) {
    makeAccount("ada");
    // The clock stands still here, so these failures all carry the time kStart.
    for (int i = 0; i < kMaxFailedSignIns; ++i)
        EXPECT_EQ(signInAnswer("ada", "guess number " + std::to_string(i)).code(),
                  code(SocialError::WrongCredentials));
    // Now even the right password is not looked at, in any case of the name.
    const Answer locked = signInAnswer("Ada");
    EXPECT_EQ(locked.status, 429) << locked.raw;
    EXPECT_EQ(locked.code(), code(SocialError::TooManyAttempts));

    // At kStart + kSignInWindowSeconds - 1 the failures still count; one second later, at exactly
    // the window's length, they no longer do.
    now += kSignInWindowSeconds - 1;
    EXPECT_EQ(signInAnswer("ada").code(), code(SocialError::TooManyAttempts));
    now += 1;  // the first failures leave the window
    EXPECT_EQ(signInAnswer("ada").status, 200);
}

TEST_F(SocialHttp, FailedSignInsAreLimitedPerAddressAcrossAccounts) {
    makeAccount("ada");
    // Each name is tried once and belongs to no account, so what adds up is the count for the
    // address they share.
    for (int i = 0; i < kMaxFailedSignIns; ++i)
        EXPECT_EQ(signInAnswer("guess" + std::to_string(i)).code(), code(SocialError::WrongCredentials));
    // This account has no failure of its own and the password is right, yet the address is already
    // locked.
    EXPECT_EQ(signInAnswer("ada").code(), code(SocialError::TooManyAttempts));
    now += kSignInWindowSeconds;
    EXPECT_EQ(signInAnswer("ada").status, 200);
}

TEST_F(SocialHttp, AnAccessTokenWorksUntilItExpiresOrIsRevoked) {
    makeAccount("ada");
    const std::string token = signIn("ada");
    EXPECT_EQ(get("/v1/graph/me?fields=first_name", token).status, 200);

    // In turn: no token, two of the right length that were not handed out, and the real one with a
    // character too many.
    for (const std::string& bad : {std::string(), std::string(64, 'g'), std::string(64, '0'), token + "0"}) {
        const Answer refused = get("/v1/graph/me", bad);
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.code(), code(SocialError::NotSignedIn));
    }

    // The session began at kStart, so its last good second is kStart + kSessionLifetimeSeconds -
    // 1. The request made in that second does not prolong it: one second later the token is
    // refused.
    now += kSessionLifetimeSeconds - 1;
    EXPECT_EQ(get(std::string(kAppLinkPath), token).status, 200);
    now += 1;
    EXPECT_EQ(get(std::string(kAppLinkPath), token).code(), code(SocialError::NotSignedIn));

    // Two sessions of one account side by side, both begun at the moved clock's time, so neither
    // is near its expiry.
    const std::string second = signIn("ada");
    const std::string other = signIn("ada");
    EXPECT_EQ(http->call("DELETE", std::string(kCurrentSessionPath), {}, second).body,
              json({{"success", true}}));
    EXPECT_EQ(get(std::string(kFriendsPath), second).code(), code(SocialError::NotSignedIn));
    // A revoked token no longer names a session, so signing out twice is refused like any request
    // without a sign-in.
    EXPECT_EQ(http->call("DELETE", std::string(kCurrentSessionPath), {}, second).status, 401);
    // Signing out ends that session only.
    EXPECT_EQ(get(std::string(kFriendsPath), other).status, 200);
}

TEST_F(SocialHttp, TheGraphAnswersInTheGamesShapesAndServesThePictureAsPng) {
    // Deliberately not square, so that the stored size can be told from the size asked for below.
    const std::string picture = pngOf(40, 30);
    const std::string ada = makeAccount("ada", "Ada", picture);
    const std::string bob = makeAccount("bob", "Bob");
    const std::string token = signIn("ada");

    EXPECT_EQ(get("/v1/graph/me?fields=first_name", token).body, json({{"id", ada}, {"first_name", "Ada"}}));

    const Answer mine = get("/v1/graph/me/picture?type=square&width=40&height=40&redirect=false", token);
    ASSERT_EQ(mine.status, 200) << mine.raw;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(social->port()) + "/v1/pictures/" + ada + ".png";
    // Asked for a square of 40 by 40, the service answers with the stored 40 by 30: the picture is
    // neither scaled nor cropped.
    EXPECT_EQ(mine.body,
              json({{"data", {{"url", url}, {"width", 40}, {"height", 30}, {"is_silhouette", false}}}}));
    EXPECT_EQ(get("/v1/graph/" + ada + "/picture?redirect=false", token).body, mine.body);

    // Fetched without a token, as the picture's address alone is enough. The bytes are those
    // uploaded, not a new encoding.
    const Answer served = get("/v1/pictures/" + ada + ".png");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.contentType, "image/png");
    EXPECT_EQ(served.raw, picture);

    // A user without a picture is no error: the answer keeps its shape, with an empty address,
    // zero sizes and is_silhouette set.
    EXPECT_EQ(get("/v1/graph/" + bob + "/picture?type=square&width=50&height=50&redirect=false", token).body,
              json({{"data", {{"url", ""}, {"width", 0}, {"height", 0}, {"is_silhouette", true}}}}));
    // A user without a picture, an unknown user and a path that climbs out towards the database
    // file get the same NotFound.
    for (const std::string& missing :
         {"/v1/pictures/" + bob + ".png", std::string("/v1/pictures/u000000000000.png"),
          std::string("/v1/pictures/../social.sqlite")})
        EXPECT_EQ(get(missing).code(), code(SocialError::NotFound)) << missing;
    EXPECT_EQ(get("/v1/graph/u000000000000/picture", token).code(), code(SocialError::NotFound));
    // A width has to be a whole number above zero, and the entire text has to be one: "12px" is
    // not read as 12.
    EXPECT_EQ(get("/v1/graph/me/picture?width=0", token).code(), code(SocialError::InvalidValue));
    EXPECT_EQ(get("/v1/graph/me/picture?width=12px", token).code(), code(SocialError::InvalidValue));

    // Nobody befriended anyone here: the other account is listed, and the one asking is left out.
    EXPECT_EQ(get(std::string(kFriendsPath), token).body,
              json({{"data", json::array({{{"id", bob}, {"first_name", "Bob"}}})}}));
}

// Ada sends, bob and cid receive, and dee has no part in it. Each recipient has a copy of their
// own, addressed as the request id, an underscore and the user id, and can delete it without
// touching the other's.
TEST_F(SocialHttp, ARequestReachesOnlyItsRecipientsAndOnlyARecipientDeletesIt) {
    const std::string ada = makeAccount("ada", "Ada");
    const std::string bob = makeAccount("bob", "Bob");
    const std::string cid = makeAccount("cid", "Cid");
    makeAccount("dee", "Dee");
    const std::string adaToken = signIn("ada");
    const std::string bobToken = signIn("bob");
    const std::string cidToken = signIn("cid");
    const std::string deeToken = signIn("dee");
    const std::string requests(kRequestsPath);

    EXPECT_EQ(get(std::string(kAppLinkPath), bobToken).body, json({{"url", ""}}));
    const Answer sent = post(requests,
                             {{"message", "Play a round?"},
                              {"title", "Zento"},
                              {"data", "table=7"},
                              {"max_recipients", 2},
                              {"to", {bob, cid, bob}}},
                             adaToken);
    ASSERT_EQ(sent.status, 200) << sent.raw;
    const std::string first = sent.body.value("request", "");
    // Bob was named twice, so three entries passed a max_recipients of 2: repeats are dropped
    // before counting, and the order of first mention is kept.
    EXPECT_EQ(sent.body["to"], bob + "," + cid);
    ASSERT_EQ(first.size(), 13u);
    EXPECT_EQ(first[0], 'r');

    // Gives the second request a later time, so that the order in the link below is settled by
    // age.
    now += 60;
    const std::string second =
        post(requests, {{"message", "Again?"}, {"to", {bob}}}, adaToken).body.value("request", "");
    // The newest request comes first. Cid was not sent the second one, so his link holds just the
    // first.
    EXPECT_EQ(get(std::string(kAppLinkPath), bobToken).body["url"],
              "zento-corvels://open?request_ids=" + second + "," + first + "&ref=notif");
    EXPECT_EQ(get(std::string(kAppLinkPath), cidToken).body["url"],
              "zento-corvels://open?request_ids=" + first + "&ref=notif");

    const Answer seen = get("/v1/graph/" + first + "_" + bob, bobToken);
    // The time is that of sending, 12:00:00, although the clock has since moved on by a minute.
    EXPECT_EQ(seen.body, json({{"id", first + "_" + bob},
                               {"message", "Play a round?"},
                               {"title", "Zento"},
                               {"data", "table=7"},
                               {"from", {{"id", ada}, {"name", "Ada"}}},
                               {"created_time", "2027-01-03T12:00:00+0000"}}));

    // Neither the sender, nor someone else, nor a recipient under another's id finds it.
    for (const auto& [path, token] :
         std::vector<std::pair<std::string, std::string>>{{"/v1/graph/" + first + "_" + bob, adaToken},
                                                          {"/v1/graph/" + first + "_" + bob, deeToken},
                                                          {"/v1/graph/" + first + "_" + ada, adaToken},
                                                          {"/v1/graph/" + first + "_" + cid, bobToken}}) {
        SCOPED_TRACE(path);
        // The answer is NotFound and not a refusal of access, so it does not reveal that the
        // request exists. The DELETE has to leave it in place too, which bob's own successful one
        // below confirms.
        EXPECT_EQ(get(path, token).code(), code(SocialError::NotFound));
        EXPECT_EQ(http->call("DELETE", path, {}, token).code(), code(SocialError::NotFound));
    }
    EXPECT_EQ(http->call("DELETE", "/v1/graph/" + first + "_" + bob, {}, bobToken).body,
              json({{"success", true}}));
    EXPECT_EQ(get("/v1/graph/" + first + "_" + bob, bobToken).code(), code(SocialError::NotFound));
    EXPECT_EQ(http->call("DELETE", "/v1/graph/" + first + "_" + bob, {}, bobToken).code(),
              code(SocialError::NotFound));
    EXPECT_EQ(get("/v1/graph/" + first + "_" + cid, cidToken).status, 200) << "the other recipient keeps it";
    EXPECT_EQ(get(std::string(kAppLinkPath), bobToken).body["url"],
              "zento-corvels://open?request_ids=" + second + "&ref=notif");

    struct Case {
        const char* what;
        json body;
        SocialError error;
    };
    // One bad recipient refuses the whole request, even next to a good one. Cid is named together
    // with bob in the max_recipients case, so his unchanged link at the end shows that nothing was
    // delivered in part.
    const std::vector<Case> refusals = {
        {"to the sender", {{"message", "hi"}, {"to", {bob, ada}}}, SocialError::InvalidValue},
        {"to nobody", {{"message", "hi"}, {"to", json::array()}}, SocialError::InvalidValue},
        {"to a user that does not exist",
         {{"message", "hi"}, {"to", {bob, "u000000000000"}}},
         SocialError::NotFound},
        {"to no id", {{"message", "hi"}, {"to", {"bob"}}}, SocialError::InvalidValue},
        {"to more than max_recipients",
         {{"message", "hi"}, {"max_recipients", 1}, {"to", {bob, cid}}},
         SocialError::InvalidValue},
        {"max_recipients over the limit",
         {{"message", "hi"}, {"max_recipients", kMaxRecipients + 1}, {"to", {bob}}},
         SocialError::InvalidValue},
        {"a message over the limit",
         {{"message", std::string(kMaxMessageBytes + 1, 'm')}, {"to", {bob}}},
         SocialError::InvalidValue},
        {"no message", {{"to", {bob}}}, SocialError::MalformedBody},
        {"\"to\" as a text", {{"message", "hi"}, {"to", bob}}, SocialError::MalformedBody},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(requests, c.body, adaToken).code(), code(c.error));
    }
    // A refused request reached nobody.
    EXPECT_EQ(get(std::string(kAppLinkPath), cidToken).body["url"],
              "zento-corvels://open?request_ids=" + first + "&ref=notif");
}

TEST_F(SocialHttp, ASharedLinkIsStoredAndAnsweredAsPosted) {
    makeAccount("ada");
    const std::string token = signIn("ada");
    const Answer shared = post(std::string(kSharesPath),
                               {{"link", "https://example.org/zento"},
                                {"title", "I won"},
                                {"description", "3 rounds"},
                                {"picture", "https://example.org/p.png"}},
                               token);
    ASSERT_EQ(shared.status, 200) << shared.raw;
    EXPECT_EQ(shared.body["posted"], true);
    EXPECT_EQ(shared.body["id"].get<std::string>().size(), 13u);
    // A missing link is a fault of the body's shape, one that is too long a fault of its value,
    // hence the two different codes.
    EXPECT_EQ(post(std::string(kSharesPath), {{"title", "no link"}}, token).code(),
              code(SocialError::MalformedBody));
    EXPECT_EQ(post(std::string(kSharesPath), {{"link", std::string(kMaxLinkBytes + 1, 'l')}}, token).code(),
              code(SocialError::InvalidValue));
    EXPECT_EQ(post(std::string(kSharesPath), {{"link", "https://example.org"}}).code(),
              code(SocialError::NotSignedIn));
}

TEST_F(SocialHttp, IdentityTokensPassTheLeaderboardsCheckForTheirUserOnlyAndUntilTheyExpire) {
    const std::string ada = makeAccount("ada");
    const std::string bob = makeAccount("bob");
    const std::string token = signIn("ada");

    // The key is public and is fetched without a token, as a leaderboard has no session here.
    const Answer key = get(std::string(kIdentityKeyPath));
    ASSERT_EQ(key.status, 200);
    EXPECT_EQ(key.raw, social->identityPublicKey());
    EXPECT_NE(key.raw.find("BEGIN PUBLIC KEY"), std::string::npos);
    std::string why;
    const auto verify = board::identityVerifierFromPem(key.raw, &why);
    ASSERT_TRUE(verify) << why;

    const Answer issued = post(std::string(kIdentityTokensPath), json::object(), token);
    ASSERT_EQ(issued.status, 200) << issued.raw;
    EXPECT_EQ(issued.body["expires_at"], kStart + kIdentityTokenLifetimeSeconds);
    const std::string identity = issued.body.value("token", "");
    // The verifier is given the time as an argument, so this test tries out expiry without moving
    // the service's clock.
    EXPECT_EQ((*verify)(identity, ada, kStart), board::BoardError::None);
    EXPECT_EQ((*verify)(identity, bob, kStart), board::BoardError::IdentityMismatch);
    // The checker allows for clocks that differ by kClockSkewSeconds; at exactly the lifetime plus
    // that allowance the token is refused.
    EXPECT_EQ((*verify)(identity, ada, kStart + kIdentityTokenLifetimeSeconds + identity::kClockSkewSeconds),
              board::BoardError::IdentityExpired);
    EXPECT_EQ(post(std::string(kIdentityTokensPath), json::object()).code(), code(SocialError::NotSignedIn));
}

TEST_F(SocialHttp, HostileRequestsGetJsonRefusalsAndTheServiceKeepsServing) {
    makeAccount("ada");
    const std::string token = signIn("ada");
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        int status;
    };
    // A valid token goes with each case, so a 404 cannot stem from a missing sign-in. A known path
    // with the wrong method is also a 404. The bytes c0 af spell "/" in two bytes where one is
    // enough, which UTF-8 forbids.
    const std::vector<Case> cases = {
        {"not JSON", "POST", std::string(kSessionsPath), "{\"account\": ", 400},
        {"a JSON array", "POST", std::string(kAccountsPath), "[1,2]", 400},
        {"invalid UTF-8 in a text", "POST", std::string(kAccountsPath),
         "{\"account\":\"eve\",\"password\":\"12345678\",\"first_name\":\"E\xff\"}", 400},
        {"an overlong encoding", "POST", std::string(kRequestsPath), "{\"message\":\"\xc0\xaf\",\"to\":[]}",
         400},
        {"an unknown path", "GET", "/v1/nothing/here", "", 404},
        {"a known path, another method", "PUT", std::string(kAccountsPath), "{}", 404},
        {"invalid UTF-8 in the path", "GET", "/v1/graph/%FF%FE", "", 404},
        {"a graph node that is no id", "GET", "/v1/graph/r12_u12", "", 404},
        {"a control character in the path", "GET", "/v1/graph/me%0Afake", "", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = http->call(c.method, c.path, c.body, token);
        EXPECT_EQ(answer.status, c.status) << answer.raw;
        // Refusals carry a code of 1 or more in their JSON, so a bare error page would fail here.
        EXPECT_GE(answer.code(), 1) << answer.raw;
    }
    // %0A decodes to a line break, which would let a path start a log line of its own if it were
    // written as it came.
    EXPECT_EQ(log().find("me\nfake"), std::string::npos) << "a log line was split by the path";
    EXPECT_EQ(get(std::string(kHealthPath)).body, json({{"status", "ok"}}));
}

TEST_F(SocialHttp, NoAnswerOrLogLineHoldsAPasswordOrAnAccessToken) {
    makeAccount("ada");
    // The calls from here to the sign-out put both passwords and the token through the service in
    // accepted and refused requests, giving each a chance to reach the log.
    signInAnswer("ada", "wrong password 1");
    const Answer session = signInAnswer("ada");
    const std::string token = session.body.value("access_token", "");
    get("/v1/graph/me", token);
    get("/v1/graph/me", token + "ff");
    http->call("DELETE", std::string(kCurrentSessionPath), {}, token);
    const std::string text = log();
    // An empty log would pass the searches below without proving anything.
    EXPECT_FALSE(text.empty());
    for (const std::string& secret : {std::string(kPassword), std::string("wrong password 1"), token})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // The session's answer has to hold the token, so it is searched for the password alone.
    EXPECT_EQ(session.raw.find(kPassword), std::string::npos);
    EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos);

    // The store keeps a hash of each, never the text: not in the database, not in its journal.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 tests for a prefix, which takes in the database and the journal
        // files named after it.
        if (entry.path().filename().string().rfind("social.sqlite", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& secret : {std::string(kPassword), token})
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds " << secret;
    }
}

}  // namespace
}  // namespace zc::social
