// The social network as the game sees it: who is signed in, and graph requests by path.
//
// Answers arrive later, on the World's thread, like a real SDK's callbacks. The stand-in
// (SocialNetworkStandIn) has nobody signed in and answers every graph request with an error;
// the sign-in work replaces it with a network that can sign in.
#pragma once

#include <functional>
#include <string>

namespace zc {

class World;

struct GraphResult {
    bool error = false;
    bool cancelled = false;
    std::string errorText;
    std::string rawJson;  // the answer's body when neither error nor cancelled
};

class SocialNetwork {
public:
    virtual ~SocialNetwork() = default;
    virtual bool isLoggedIn() const = 0;
    // The signed-in user's id; empty when nobody is signed in.
    virtual std::string userId() const = 0;
    // A short-lived signed statement that this client is signed in as userId(), for services
    // that must not trust a user id a client merely states (the leaderboard's saves). Empty when
    // nobody is signed in.
    virtual std::string identityToken() const { return {}; }
    // GET or POST a graph path; the callback runs on the World's thread, never inside this call.
    virtual void graphRequest(const std::string& path, const std::string& method,
                              std::function<void(const GraphResult&)> callback) = 0;
};

// Nobody signed in; every request fails on the next frame.
class SocialNetworkStandIn final : public SocialNetwork {
public:
    explicit SocialNetworkStandIn(World& world) : world_(world) {}
    bool isLoggedIn() const override { return false; }
    std::string userId() const override { return {}; }
    void graphRequest(const std::string& path, const std::string& method,
                      std::function<void(const GraphResult&)> callback) override;

private:
    World& world_;
};

}  // namespace zc
