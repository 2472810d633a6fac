// The game's social network client against a scripted service on loopback: signing in and its
// refusals, the session kept across a restart and dropped at sign-out or when the service refuses
// it, the graph, identity tokens on an injected clock, app requests with given and picked
// recipients, app links, friends, shares, and answers dropped once the client is gone.
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "services/socialnet/HttpSocialNetwork.h"
#include "services/socialnet/SocialWire.h"
#include "tests/services/socialnet/SocialClientTestSupport.h"
#include "tests/services/socialnet/TestOnlySheets.h"

namespace zc::social {
namespace {

using nlohmann::json;
using testing::ScriptedSocial;
using testing::TempDir;
using testing::tickUntil;

// Each test scripts the service's answers by method and path, then makes a client over the
// fixture's World, data directory and settable clock. It ticks the world until a callback arrives
// or a condition holds, and checks both ends: what the client reports and which requests the
// service saw. Clients made one after another in a test share the data directory, so the session
// file is what a restarted client picks up. Calls that need the session's token come after a
// sign-in, which also sets off a request for an identity token.
constexpr std::int64_t kStart = 1800000000;
constexpr const char* kUser = "u000000000001";
constexpr const char* kAccessToken = "access-token-Zq81";
constexpr const char* kPassword = "correct horse battery";
constexpr const char* kSessions = "POST /v1/sessions";
constexpr const char* kIdentity = "POST /v1/identity-tokens";

// The defaults form an answer the client accepts, with an expiry ahead of the starting clock. A
// failing case overrides one argument, so that field alone is the reason for the refusal.
std::string sessionAnswer(const std::string& token = kAccessToken, const std::string& user = kUser,
                          std::int64_t expiresAt = kStart + kSessionLifetimeSeconds) {
    return json{{"access_token", token}, {"user_id", user}, {"expires_at", expiresAt}}.dump();
}
std::string identityAnswer(const std::string& token, std::int64_t expiresAt) {
    return json{{"token", token}, {"expires_at", expiresAt}}.dump();
}
// Builds the service's error body, with the code as a number inside a nested object. The HTTP
// status is not part of it and has to be scripted to match.
std::string refusal(SocialError code, const std::string& message) {
    return json{{"error", {{"code", static_cast<int>(code)}, {"type", "x"}, {"message", message}}}}.dump();
}

class HttpSocialNetworkTest : public ::testing::Test {
protected:
    // The sheets object is reached through a function and outlives a single test, so it is cleared
    // here. Otherwise a hook left by an earlier test would still refer to that test's local
    // variables. The two scripted answers let any test sign in without further setup.
    HttpSocialNetworkTest() {
        testing::testOnlySheets() = {};
        service.answer(kSessions, 200, sessionAnswer());
        service.answer(kIdentity, 200, identityAnswer("identity-1", kStart + kIdentityTokenLifetimeSeconds));
    }

    // An empty address means the scripted service. The clock is read through the fixture on each
    // call, so a test moves time for a living client by assigning to clock. The client must not
    // outlive the fixture, since the lambda holds its address.
    std::unique_ptr<HttpSocialNetwork> makeClient(
        std::optional<std::string> appLink = std::nullopt, std::string address = {},
        std::chrono::milliseconds readTimeout = std::chrono::seconds(2)) {
        HttpSocialNetwork::Limits limits;
        limits.readTimeout = readTimeout;
        limits.clock = [this] { return clock; };
        return std::make_unique<HttpSocialNetwork>(world, address.empty() ? service.address() : address,
                                                   data.path(), std::move(appLink), limits);
    }

    // Turns the callback into a return value by ticking the world until it has run. If no answer
    // comes, the result is an error with its own text, so a test expecting success fails with a
    // readable reason.
    SignInResult signIn(HttpSocialNetwork& client, const std::string& password = kPassword) {
        std::optional<SignInResult> got;
        client.signIn({"ada", password}, [&](const SignInResult& r) { got = r; });
        tickUntil(world, [&] { return got.has_value(); });
        return got.value_or(SignInResult{true, false, "no answer"});
    }

    // The same wait for any other call. Result has to be named, because it can't be deduced from
    // the lambda. The caller's lambda receives the callback as done and passes it to the client
    // method, which lets one helper serve methods with different callback types.
    template <class Result, class Call>
    Result ask(Call call) {
        std::optional<Result> got;
        call([&](const Result& r) { got = r; });
        tickUntil(world, [&] { return got.has_value(); });
        return got.value_or(Result{});
    }

    std::filesystem::path sessionFile() const { return data.path() / kSessionFile; }
    // The log must never hold a secret.
    void expectNoSecretLogged() {
        // Both identity tokens issued in these tests start with "identity-", so one search covers
        // them.
        EXPECT_FALSE(world.log().contains(kPassword));
        EXPECT_FALSE(world.log().contains(kAccessToken));
        EXPECT_FALSE(world.log().contains("identity-"));
    }

    ScriptedSocial service;
    TempDir data;
    World world{1};
    // Seconds, moved by the tests alone. Ticking the world does not advance it, so expiry and
    // retry checks don't depend on how long a test really takes.
    std::int64_t clock = kStart;
};

TEST_F(HttpSocialNetworkTest, SignInKeepsTheSessionInAPrivateFileAndAuthorizesLaterRequests) {
    auto client = makeClient();
    EXPECT_FALSE(client->isLoggedIn());
    const SignInResult result = signIn(*client);
    EXPECT_FALSE(result.error) << result.errorText;
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(client->userId(), kUser);
    const auto sent = service.seen(kSessions);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body), (json{{"account", "ada"}, {"password", kPassword}}));

    struct stat info {};
    ASSERT_EQ(::stat(sessionFile().c_str(), &info), 0);
    // The file holds a token that is enough to act as the player, so only its owner may read or
    // write it.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::ifstream in(sessionFile());
    // Compared as parsed JSON, so key order and spacing in the file don't matter, but each field
    // of the service's answer must be there unchanged.
    EXPECT_EQ(json::parse(in), json::parse(sessionAnswer()));

    // The identity token follows on its own, asked for with the session's token.
    ASSERT_TRUE(tickUntil(world, [&] { return !client->identityToken().empty(); }));
    EXPECT_EQ(client->identityToken(), "identity-1");
    EXPECT_EQ(service.seen(kIdentity).at(0).authorization, std::string("Bearer ") + kAccessToken);
    expectNoSecretLogged();
}

TEST_F(HttpSocialNetworkTest, EveryFailedSignInLeavesNobodySignedInAndSaysWhy) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* shown;
    };
    // The shown column is a fragment that must occur in the error text. For the wrong password the
    // service's message is just "no", so the text has to come from the client's own wording. The
    // token with a line break matters because it would later go into an Authorization header,
    // where the break would start a new header line. The expired case ends one second before the
    // clock.
    const Case cases[] = {
        {"wrong password", 401, refusal(SocialError::WrongCredentials, "no"), "wrong name or password"},
        {"too many attempts", 429, refusal(SocialError::TooManyAttempts, "later"), "too many attempts"},
        {"service broken", 503, "<html>down</html>", "HTTP 503"},
        {"garbage", 200, "{not json", "malformed"},
        {"a list", 200, "[1,2]", "malformed"},
        {"token with a line break", 200, sessionAnswer("abc\r\nX-Evil: 1"), "malformed"},
        {"no such user id", 200, sessionAnswer(kAccessToken, "user-1"), "malformed"},
        {"already expired", 200, sessionAnswer(kAccessToken, kUser, kStart - 1), "malformed"},
        {"expiry as text", 200, R"({"access_token":"a","user_id":"u000000000001","expires_at":"soon"})",
         "malformed"},
    };
    // A fresh client per case shows that nothing is carried over. A session file left behind by
    // one case would sign the next client in, which is why its absence is checked each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answer(kSessions, c.status, c.body);
        auto client = makeClient();
        const SignInResult result = signIn(*client);
        EXPECT_TRUE(result.error);
        EXPECT_NE(result.errorText.find(c.shown), std::string::npos) << result.errorText;
        EXPECT_FALSE(client->isLoggedIn());
        EXPECT_EQ(client->userId(), "");
        EXPECT_FALSE(std::filesystem::exists(sessionFile()));
    }
    // Nobody answering at all, and a service that never answers.
    auto client = makeClient(std::nullopt, "127.0.0.1:" + std::to_string(testing::freePort()));
    // Nothing is expected to listen on the free port, so this is the failure to connect, as
    // opposed to the silence tested next.
    EXPECT_TRUE(signIn(*client).error);
    service.hold(kSessions);
    // The short read timeout makes the client give up on the held answer after 100 ms instead of
    // the usual two seconds.
    client = makeClient(std::nullopt, {}, std::chrono::milliseconds(100));
    EXPECT_TRUE(signIn(*client).error);
    EXPECT_FALSE(client->isLoggedIn());
    service.release();
    // One more tick after the release gives the client a chance to act on a late answer before the
    // check that it asked for no identity token.
    world.tick(testing::kFrame);
    EXPECT_TRUE(service.seen(kIdentity).empty()) << "no identity token without a session";
    expectNoSecretLogged();
}

TEST_F(HttpSocialNetworkTest, ANewAccountIsMadeThenSignedInAndATakenNameIsRefused) {
    service.answer("POST /v1/accounts", 201, R"({"user_id":"u000000000001"})");
    auto client = makeClient();
    // The picture is raw bytes here and Base64 in the request: 1, 2, 3 become "AQID", and the lone
    // 4 becomes "BA==" with padding.
    NewAccount account{"ada", kPassword, "Ada", {1, 2, 3, 4}};
    auto result = ask<SignInResult>([&](auto done) { client->createAccount(account, done); });
    EXPECT_FALSE(result.error) << result.errorText;
    EXPECT_TRUE(client->isLoggedIn());
    const auto made = service.seen("POST /v1/accounts");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(
        json::parse(made[0].body),
        (json{{"account", "ada"}, {"password", kPassword}, {"first_name", "Ada"}, {"picture", "AQIDBA=="}}));
    // createAccount signs in by itself once the account exists, so one session request is expected
    // although the test never calls signIn.
    EXPECT_EQ(service.seen(kSessions).size(), 1u);

    // Without this the client would still be signed in from the first account, and the last check
    // could not show that a refused account leaves nobody signed in.
    client->signOut();
    service.answer("POST /v1/accounts", 409, refusal(SocialError::AccountTaken, "taken"));
    result = ask<SignInResult>([&](auto done) { client->createAccount(account, done); });
    EXPECT_TRUE(result.error);
    EXPECT_NE(result.errorText.find("taken"), std::string::npos);
    EXPECT_EQ(service.seen(kSessions).size(), 1u) << "no sign-in after a refused account";
    EXPECT_FALSE(client->isLoggedIn());
}

TEST_F(HttpSocialNetworkTest, LogInShowsTheSignInSheetWithTheClientAsItsSession) {
    auto client = makeClient();
    auto& sheets = testing::testOnlySheets();
    // Plays the player filling in the sheet: it signs in through the session interface it was
    // handed and passes done along, so the result travels back to the caller of logIn.
    sheets.onSignInSheet = [&](SocialAccountSession& session, std::function<void(const SignInResult&)> done) {
        // The cast brings both sides to the same base type, so the comparison tells whether they
        // are the same object.
        EXPECT_EQ(&session, static_cast<SocialAccountSession*>(client.get()));
        session.signIn({"ada", kPassword}, std::move(done));
    };
    const auto result = ask<SignInResult>([&](auto done) { client->logIn(done); });
    EXPECT_EQ(sheets.signInSheetsShown, 1);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(client->isLoggedIn());
}

TEST_F(HttpSocialNetworkTest, AKeptSessionSurvivesARestartAndEndsAtSignOut) {
    // This client is a temporary and is gone at the end of the statement, so the next one can
    // learn of the session only from the file.
    ASSERT_FALSE(signIn(*makeClient()).error);

    auto restarted = makeClient();
    // Checked before any tick: the kept session is loaded while the client is being made, without
    // asking the service.
    EXPECT_TRUE(restarted->isLoggedIn());
    EXPECT_EQ(restarted->userId(), kUser);
    ASSERT_TRUE(tickUntil(world, [&] { return !restarted->identityToken().empty(); }));

    restarted->signOut();
    EXPECT_FALSE(restarted->isLoggedIn());
    EXPECT_EQ(restarted->identityToken(), "");
    EXPECT_FALSE(std::filesystem::exists(sessionFile())) << "removed at once, not when the service answers";
    ASSERT_TRUE(tickUntil(world, [&] { return !service.seen("DELETE /v1/sessions/current").empty(); }));
    // The client has already forgotten the session by now, yet the request to end it must still
    // carry the old token, or the service could not tell which session to drop.
    EXPECT_EQ(service.seen("DELETE /v1/sessions/current")[0].authorization,
              std::string("Bearer ") + kAccessToken);
    EXPECT_FALSE(makeClient()->isLoggedIn());
    expectNoSecretLogged();
}

TEST_F(HttpSocialNetworkTest, AKeptSessionTheServiceRefusesSignsNobodyInAndIsRemoved) {
    {
        // The block ends the first client before the restarted one is made, so the two don't
        // compete for the session file or the scripted answers.
        auto first = makeClient();
        ASSERT_FALSE(signIn(*first).error);
        // Its own identity token answered before the service starts refusing.
        ASSERT_TRUE(tickUntil(world, [&] { return !first->identityToken().empty(); }));
    }
    // The refusal reaches the restarted client through the identity token request it makes on its
    // own. It carries both status 401 and the NotSignedIn code, and it must end the session and
    // remove the file.
    service.answer(kIdentity, 401, refusal(SocialError::NotSignedIn, "revoked"));
    auto restarted = makeClient();
    EXPECT_TRUE(restarted->isLoggedIn()) << "until the service says otherwise";
    ASSERT_TRUE(tickUntil(world, [&] { return !restarted->isLoggedIn(); }));
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));
    EXPECT_EQ(restarted->identityToken(), "");
}

TEST_F(HttpSocialNetworkTest, AKeptSessionOfTheWrongShapeIsRemovedUnread) {
    // The clock stands at 1800000000, so an expiry of 1900000000 is still ahead and those entries
    // fail for another reason: a user id of the wrong form, or a space in the token. The entry
    // with 1700000000 is sound except for its date. The last one is 20000 spaces, far longer than
    // a real session.
    const std::string cases[] = {
        "",
        "{not json",
        "[]",
        R"({"access_token":"t","user_id":"u000000000001"})",
        R"({"access_token":"t","user_id":"someone","expires_at":1900000000})",
        R"({"access_token":"a b","user_id":"u000000000001","expires_at":1900000000})",
        R"({"access_token":"t","user_id":"u000000000001","expires_at":1700000000})",  // expired
        std::string(20000, ' '),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        // The stream is a temporary, so the text is flushed and the file closed before the client
        // is made and reads it.
        std::ofstream(sessionFile()) << text;
        auto client = makeClient();
        EXPECT_FALSE(client->isLoggedIn());
        EXPECT_FALSE(std::filesystem::exists(sessionFile()));
    }
}

TEST_F(HttpSocialNetworkTest, GraphGetsAndDeletesCarryTheTokenAndRefusalsAreErrors) {
    auto client = makeClient();
    auto notSignedIn =
        ask<GraphResult>([&](auto done) { client->graphRequest("me?fields=first_name", "GET", done); });
    // Without a session the call must still answer, with an error, and not leave its caller
    // waiting.
    EXPECT_TRUE(notSignedIn.error);
    ASSERT_FALSE(signIn(*client).error);

    const std::string me = R"({"id":"u000000000001","first_name":"Ada"})";
    service.answer("GET /v1/graph/me", 200, me);
    auto got =
        ask<GraphResult>([&](auto done) { client->graphRequest("me?fields=first_name", "GET", done); });
    EXPECT_FALSE(got.error) << got.errorText;
    EXPECT_EQ(got.rawJson, me);
    const auto sent = service.seen("GET /v1/graph/me");
    // The script matches on the path without its query, while the recorded path keeps it. That is
    // how the next check can see that the fields were passed on.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/v1/graph/me?fields=first_name");
    EXPECT_EQ(sent[0].authorization, std::string("Bearer ") + kAccessToken);

    const std::string request = "r000000000009_u000000000001";
    service.answer("DELETE /v1/graph/" + request, 200, R"({"success":true})");
    got = ask<GraphResult>([&](auto done) { client->graphRequest(request, "DELETE", done); });
    EXPECT_FALSE(got.error) << got.errorText;
    EXPECT_EQ(got.rawJson, R"({"success":true})");
    // The game writes the request paths with a leading '/', as a social SDK takes them.
    got = ask<GraphResult>([&](auto done) { client->graphRequest("/" + request, "DELETE", done); });
    EXPECT_FALSE(got.error) << got.errorText;
    // Both spellings of the path arrive as the same request, so the one scripted answer serves
    // twice.
    EXPECT_EQ(service.seen("DELETE /v1/graph/" + request).size(), 2u);

    struct Case {
        const char* name;
        std::string path, method;
    };
    service.answer("GET /v1/graph/garbage", 200, "<<<");
    // No answer is scripted for the first entry. The path with a line break would otherwise add a
    // header line to the request. Of the slash cases, "/" is empty once its leading slash is taken
    // off, and "//me" still starts with one, so neither names anything in the graph.
    const Case failures[] = {
        {"not found", "r000000000001_u000000000002", "GET"},
        {"not JSON", "garbage", "GET"},
        {"a method the graph is not asked with", "me", "POST"},
        {"a path with a line break", "me\r\nHost: x", "GET"},
        {"no path", "", "GET"},
        {"only a slash", "/", "GET"},
        {"two slashes", "//me", "GET"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        got = ask<GraphResult>([&](auto done) { client->graphRequest(c.path, c.method, done); });
        EXPECT_TRUE(got.error);
        // A failed call must not hand over the body it received, such as the "<<<" of the second
        // case.
        EXPECT_EQ(got.rawJson, "");
    }
    // The unsupported method has to be turned down by the client itself, before anything is sent.
    EXPECT_EQ(service.seen("POST /v1/graph/me").size(), 0u);
    EXPECT_TRUE(client->isLoggedIn()) << "a refused graph path is no refused session";
}

TEST_F(HttpSocialNetworkTest, TheIdentityTokenIsRefreshedBeforeItExpiresAndNeverShownAfter) {
    auto client = makeClient();
    ASSERT_FALSE(signIn(*client).error);
    ASSERT_TRUE(tickUntil(world, [&] { return client->identityToken() == "identity-1"; }));
    const std::int64_t expiry = kStart + kIdentityTokenLifetimeSeconds;

    service.answer(kIdentity, 200, identityAnswer("identity-2", expiry + kIdentityTokenLifetimeSeconds));
    // The two clock values bracket the margin: 61 seconds before expiry ten ticks must bring no
    // request, and 59 seconds before expiry one must follow.
    clock = expiry - 61;  // outside the refresh margin
    for (int i = 0; i < 10; ++i) world.tick(testing::kFrame);
    EXPECT_EQ(service.seen(kIdentity).size(), 1u);
    clock = expiry - 59;
    ASSERT_TRUE(tickUntil(world, [&] { return client->identityToken() == "identity-2"; }));
    EXPECT_EQ(service.seen(kIdentity).size(), 2u);

    // The service stops issuing: the held token is good until its expiry and not a second more.
    service.answer(kIdentity, 503, refusal(SocialError::StorageFailure, "down"));
    // The second token has 30 seconds left, which is inside the margin, so the client asks again
    // and gets the 503.
    clock = expiry + kIdentityTokenLifetimeSeconds - 30;
    // A failed refresh leaves the held token as it was, so nothing the client returns shows that
    // the attempt is over. The log line does, and counting the lines tells one attempt from the
    // next.
    const auto failedAttempts = [&] {
        int n = 0;
        for (const auto& line : world.log().lines())
            n += line.text.find("no identity token") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(tickUntil(world, [&] { return failedAttempts() == 1; }));
    for (int i = 0; i < 10; ++i) world.tick(testing::kFrame);
    EXPECT_EQ(client->identityToken(), "identity-2");
    EXPECT_EQ(service.seen(kIdentity).size(), 3u) << "a failed attempt waits before the next";
    clock = expiry + kIdentityTokenLifetimeSeconds;
    // Read without a tick, so the expiry has to be checked when the token is asked for and not
    // just during updates. The expiry second itself already counts as too late.
    EXPECT_EQ(client->identityToken(), "");
    // Being without an identity token does not end the session: a 503 says nothing about the
    // access token, unlike the 401 in the test of a refused session.
    EXPECT_TRUE(client->isLoggedIn());

    // A malformed token is no token.
    service.answer(kIdentity, 200, identityAnswer("bad token", clock + 600));
    // The last attempt was made 30 seconds before the expiry, so 90 seconds have now passed and
    // the client may try again. The new answer is still 540 seconds from its own expiry, which
    // leaves the space in the token as the reason to reject it.
    clock += 60;
    ASSERT_TRUE(tickUntil(world, [&] { return failedAttempts() == 2; }));
    EXPECT_EQ(service.seen(kIdentity).size(), 4u);
    EXPECT_EQ(client->identityToken(), "");
    expectNoSecretLogged();
}

TEST_F(HttpSocialNetworkTest, AppRequestsGoToTheGivenRecipientsOrToThoseThePlayerPicks) {
    auto client = makeClient();
    ASSERT_FALSE(signIn(*client).error);
    service.answer("POST /v1/requests", 200,
                   R"({"request":"r000000000007","to":"u000000000002,u000000000003"})");
    AppRequestContent content{"Play with me", "Zento", "table=3", 5, {"u000000000002", "u000000000003"}};
    auto result = ask<AppRequestResult>([&](auto done) { client->appRequest(content, done); });
    EXPECT_FALSE(result.error) << result.errorText;
    EXPECT_EQ(result.requestId, "r000000000007");
    EXPECT_EQ(result.to, "u000000000002,u000000000003");
    // The whole body is compared, so an extra or missing field fails too. The recipients go out as
    // a list, though the answer names them in one comma-separated string.
    EXPECT_EQ(json::parse(service.seen("POST /v1/requests").at(0).body),
              (json{{"message", "Play with me"},
                    {"title", "Zento"},
                    {"data", "table=3"},
                    {"max_recipients", 5},
                    {"to", {"u000000000002", "u000000000003"}}}));

    // Nobody given: the player picks among the friends.
    service.answer(
        "GET /v1/friends", 200,
        R"({"data":[{"id":"u000000000002","first_name":"Bo"},{"id":"u000000000003","first_name":"Cy"}]})");
    auto& sheets = testing::testOnlySheets();
    sheets.picked = std::vector<std::string>{"u000000000003"};
    // An empty list is what sends the client to the picker. It first fetches the friends, shows
    // them with the request's limit of 5, and then posts the ids that were picked.
    content.recipients.clear();
    result = ask<AppRequestResult>([&](auto done) { client->appRequest(content, done); });
    EXPECT_FALSE(result.error) << result.errorText;
    EXPECT_EQ(sheets.pickerMaxRecipients, 5);
    ASSERT_EQ(sheets.pickerFriends.size(), 2u);
    EXPECT_EQ(sheets.pickerFriends[1].firstName, "Cy");
    EXPECT_EQ(json::parse(service.seen("POST /v1/requests").at(1).body)["to"], json({"u000000000003"}));

    // An empty optional stands for a picker closed without a choice. That is reported as cancelled
    // and not as an error, so callers can tell the two apart.
    sheets.picked.reset();
    result = ask<AppRequestResult>([&](auto done) { client->appRequest(content, done); });
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(service.seen("POST /v1/requests").size(), 2u) << "nothing sent for a cancelled picker";

    // An answer that names no request is a failed one.
    content.recipients = {"u000000000002"};
    // The status is 200, but "7" lacks the form of a request id such as r000000000007, so the call
    // must fail and give no id.
    service.answer("POST /v1/requests", 200, R"({"request":"7","to":"u000000000002"})");
    result = ask<AppRequestResult>([&](auto done) { client->appRequest(content, done); });
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.requestId, "");
}

TEST_F(HttpSocialNetworkTest, TheCommandLinesAppLinkComesFirstAndOnceThenTheServices) {
    const std::string launch = "zento-corvels://open?request_ids=r000000000001&ref=notif";
    // The launch link is handed to the constructor and given out before anyone signs in. The
    // second call finds it used up and, without a session, has nobody to ask the service about.
    auto client = makeClient(launch);
    EXPECT_EQ(ask<std::string>([&](auto done) { client->appLink(done); }), launch);
    EXPECT_EQ(ask<std::string>([&](auto done) { client->appLink(done); }), "") << "nobody signed in";
    ASSERT_FALSE(signIn(*client).error);

    const std::string waiting = "zento-corvels://open?request_ids=r000000000002&ref=notif";
    service.answer("GET /v1/applink", 200, json{{"url", waiting}}.dump());
    EXPECT_EQ(ask<std::string>([&](auto done) { client->appLink(done); }), waiting);
    // A link with another scheme, a list and a number in place of text all give an empty string,
    // the same answer as when no link is waiting.
    for (const std::string& bad :
         {json{{"url", "https://elsewhere.example/"}}.dump(), std::string("[]"), json{{"url", 7}}.dump()}) {
        service.answer("GET /v1/applink", 200, bad);
        EXPECT_EQ(ask<std::string>([&](auto done) { client->appLink(done); }), "") << bad;
    }
    // One good answer and three bad ones. The two calls made before the sign-in must not have
    // reached the service.
    EXPECT_EQ(service.seen("GET /v1/applink").size(), 4u);
}

TEST_F(HttpSocialNetworkTest, FriendsAreListedAndOneBadEntryFailsTheWholeList) {
    auto client = makeClient();
    ASSERT_FALSE(signIn(*client).error);
    service.answer("GET /v1/friends", 200, R"({"data":[{"id":"u000000000002","first_name":"Bo"}]})");
    auto got = ask<FriendsResult>([&](auto done) { client->friends(done); });
    EXPECT_FALSE(got.error) << got.errorText;
    ASSERT_EQ(got.friends.size(), 1u);
    EXPECT_EQ(got.friends[0].userId, "u000000000002");
    EXPECT_EQ(got.friends[0].firstName, "Bo");

    // In turn: a second friend with a malformed id, a friend without a first name, an object where
    // the list belongs, and a bare null. In the first of these the valid friend is dropped as
    // well, so callers never get a partial list.
    for (const std::string& bad : {
             std::string(
                 R"({"data":[{"id":"u000000000002","first_name":"Bo"},{"id":"x","first_name":"Cy"}]})"),
             std::string(R"({"data":[{"id":"u000000000002"}]})"),
             std::string(R"({"data":{}})"),
             std::string("null"),
         }) {
        service.answer("GET /v1/friends", 200, bad);
        got = ask<FriendsResult>([&](auto done) { client->friends(done); });
        EXPECT_TRUE(got.error) << bad;
        EXPECT_TRUE(got.friends.empty());
    }
}

TEST_F(HttpSocialNetworkTest, ASharedLinkIsPostedAndARefusedTokenSignsThePlayerOut) {
    auto client = makeClient();
    ASSERT_FALSE(signIn(*client).error);
    service.answer("POST /v1/shares", 200, R"({"id":"s1","posted":true})");
    const ShareLinkContent content{"https://zento.example/t/3", "My table", "Come play",
                                   "https://zento.example/p.png"};
    auto shared = ask<ShareLinkResult>([&](auto done) { client->shareLink(content, done); });
    EXPECT_FALSE(shared.error) << shared.errorText;
    EXPECT_TRUE(shared.posted);
    EXPECT_EQ(json::parse(service.seen("POST /v1/shares").at(0).body)["picture"], content.pictureLink);

    // Here the refusal comes on a request the player made, not on the identity token. It must have
    // the same effect: the call fails, the session ends and its file is removed.
    service.answer("POST /v1/shares", 401, refusal(SocialError::NotSignedIn, "expired"));
    shared = ask<ShareLinkResult>([&](auto done) { client->shareLink(content, done); });
    EXPECT_TRUE(shared.error);
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));
}

TEST_F(HttpSocialNetworkTest, AClientGoneWithARequestInFlightDeliversNothing) {
    auto client = makeClient();
    ASSERT_FALSE(signIn(*client).error);
    service.hold("GET /v1/friends");
    bool answered = false;
    client->friends([&](const FriendsResult&) { answered = true; });
    // Waits until the service has seen the request. Otherwise the client might be destroyed before
    // sending it, and the test would not cover a request in flight.
    ASSERT_TRUE(tickUntil(world, [&] { return !service.seen("GET /v1/friends").empty(); }));
    client.reset();  // cuts the held request off
    service.release();
    // Thirty ticks give an answer that slipped through time to be delivered. The flag it would set
    // is a local of this test and is still alive here.
    for (int i = 0; i < 30; ++i) world.tick(testing::kFrame);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace zc::social
