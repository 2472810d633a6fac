// The game's client of the local social network (zento-sociald, or the one the game serves
// in-process) over HTTP, in the wire format of SocialWire.h: signing in and out, the graph, app
// requests, shared links, app links, friends, and the identity tokens the leaderboard wants.
//
// Threads. One worker thread does all the I/O, one request at a time, over one keep-alive
// connection; the World's thread only queues work and holds every piece of state. The queue is
// bounded: a request that finds it full is answered as failed on the next tick. Every answer is
// posted to the World and decoded and delivered during tick, never inside the call that asked.
// Destroying the client stops the worker (a request in flight is cut off) and drops every answer
// not yet delivered; the client must die before its World (World::ownService does that).
//
// The session. Signing in keeps the access token in memory and in kSessionFile in the data
// folder (mode 0600, replaced atomically), so a player who restarts the game is still signed in.
// A file of the wrong shape, an expired one, or a token the service refuses (401 on a route that
// needs one) means nobody is signed in, and the file is removed. signOut forgets the token and
// removes the file at once, and asks the service to revoke it.
//
// Identity tokens. While someone is signed in, a frame poller asks the service for an identity
// token when none is held or the held one is close to its expiry; identityToken() answers the held
// one until it expires, and nothing after that.
//
// Answers are outside input: only an answer of the documented shape succeeds, anything else is a
// failed answer. Log lines name routes and errors, never a password or a token.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/http/RequestWorker.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSharing.h"
#include "services/socialnet/SocialSignIn.h"

namespace zc::social {

// The signed-in player's session, in the data folder: {"access_token", "user_id", "expires_at"}.
inline constexpr const char* kSessionFile = "social-session.json";

// Writes text to file through a temporary file beside it and a rename, so a reader sees the old
// content or the new, never a part; the file gets the given mode whatever the umask says. False,
// with the reason, when any step fails (the old file is then untouched).
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode,
                           std::string* why);

class HttpSocialNetwork final : public SocialNetwork,
                                public SocialSignIn,
                                public SocialAccountSession,
                                public SocialSharing {
public:
    // The worker's time-outs and bounds, and the identity token's timing.
    struct Limits : http::WorkerLimits {
        // A new identity token is asked for this long before the held one expires (at most half
        // its lifetime), and this long after a failed attempt.
        std::int64_t identityRefreshMarginSeconds = 60;
        std::int64_t identityRetrySeconds = 10;
        // Seconds since 1970; tests set a clock of their own.
        std::function<std::int64_t()> clock;
    };

    // address: HOST:PORT of the service. appLink: the launch's --app-link, answered by the first
    // appLink() call instead of the service's.
    HttpSocialNetwork(World& world, std::string address, std::filesystem::path dataDir,
                      std::optional<std::string> appLink = std::nullopt);
    HttpSocialNetwork(World& world, std::string address, std::filesystem::path dataDir,
                      std::optional<std::string> appLink, Limits limits);
    ~HttpSocialNetwork() override;
    HttpSocialNetwork(const HttpSocialNetwork&) = delete;
    HttpSocialNetwork& operator=(const HttpSocialNetwork&) = delete;

    // SocialNetwork
    bool isLoggedIn() const override;
    std::string userId() const override;
    std::string identityToken() const override;
    // method is "GET" or "DELETE"; anything else fails.
    void graphRequest(const std::string& path, const std::string& method,
                      std::function<void(const zc::GraphResult&)> callback) override;

    // SocialSignIn: init asks the service's health.
    bool isInitialized() const override { return initialized_; }
    void init(std::function<void()> done) override;
    void logIn(std::function<void(const zc::SignInResult&)> done) override;
    void signOut() override;

    // SocialAccountSession
    void signIn(const zc::Credentials& credentials,
                std::function<void(const zc::SignInResult&)> done) override;
    void createAccount(const zc::NewAccount& account,
                       std::function<void(const zc::SignInResult&)> done) override;

    // SocialSharing
    void appRequest(const zc::AppRequestContent& content,
                    std::function<void(const zc::AppRequestResult&)> done) override;
    void shareLink(const zc::ShareLinkContent& content,
                   std::function<void(const zc::ShareLinkResult&)> done) override;
    void appLink(std::function<void(const std::string& url)> done) override;
    void friends(std::function<void(const zc::FriendsResult&)> done) override;

    const std::string& address() const { return address_; }

    struct Exchange;

private:
    struct Session {
        std::string accessToken;
        std::string userId;
        std::int64_t expiresAt = 0;
    };
    struct Identity {
        std::string token;
        std::int64_t expiresAt = 0;
        std::int64_t refreshAt = 0;
    };

    // Queues a request; onAnswer runs on the World's thread with the exchange, or with a failed
    // one on the next tick when the request cannot be queued. authorized requests carry the
    // session's token, and a 401 to one that still holds the current token ends the session.
    void enqueue(std::string method, std::string path, std::string body, bool authorized,
                 std::function<void(const Exchange&)> onAnswer);
    void deliver(std::function<void()> fn);

    void startSession(Session session);
    void forgetSession(std::string_view why);
    void restoreSession();
    void pollIdentity();
    void sendAppRequest(const zc::AppRequestContent& content,
                        std::function<void(const zc::AppRequestResult&)> done);
    std::int64_t now() const { return limits_.clock(); }

    World& world_;
    std::string address_;
    std::filesystem::path sessionFile_;
    std::optional<std::string> launchAppLink_;
    Limits limits_;
    std::string pollerName_;
    bool initialized_ = false;
    bool addressProblemLogged_ = false;

    // World thread only.
    std::optional<Session> session_;
    std::uint64_t sessionGeneration_ = 0;  // changes whenever the session does
    std::optional<Identity> identity_;
    bool identityFetching_ = false;
    std::int64_t identityRetryAt_ = 0;

    std::shared_ptr<std::atomic<bool>> alive_;

    http::RequestWorker worker_;
};

}  // namespace zc::social
