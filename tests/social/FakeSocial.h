// Stand-ins for the social network's sharing side and graph: they record what the game asked
// and answer later, through World::post, so every answer arrives during a tick as a real
// network's would. A test decides each answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSharing.h"

namespace zc::testing {

inline constexpr const char* kMe = "u000000000007";

class FakeSocialSharing : public SocialSharing {
public:
    explicit FakeSocialSharing(World& world) : world_(world) {}

    struct Request {
        AppRequestContent content;
        std::function<void(const AppRequestResult&)> done;
    };
    struct Share {
        ShareLinkContent content;
        std::function<void(const ShareLinkResult&)> done;
    };

    void appRequest(const AppRequestContent& content,
                    std::function<void(const AppRequestResult&)> done) override {
        requests.push_back({content, std::move(done)});
    }
    void shareLink(const ShareLinkContent& content,
                   std::function<void(const ShareLinkResult&)> done) override {
        shares.push_back({content, std::move(done)});
    }
    // Answers with appLinkUrl on the next tick.
    void appLink(std::function<void(const std::string&)> done) override {
        world_.post([done = std::move(done), url = appLinkUrl] { done(url); });
    }
    void friends(std::function<void(const FriendsResult&)> done) override {
        world_.post([done = std::move(done)] { done(FriendsResult{}); });
    }

    void answerLast(AppRequestResult result) {
        world_.post([fn = requests.back().done, result] { fn(result); });
    }
    void answerLastShare(ShareLinkResult result) {
        world_.post([fn = shares.back().done, result] { fn(result); });
    }

    std::string appLinkUrl;
    std::vector<Request> requests;
    std::vector<Share> shares;

private:
    World& world_;
};

// A network with kMe signed in (or nobody); every graph call waits for the test's answer.
class FakeGraph : public SocialNetwork {
public:
    explicit FakeGraph(World& world) : world_(world) {}

    struct Call {
        std::string path;
        std::string method;
        std::function<void(const GraphResult&)> done;
    };

    bool isLoggedIn() const override { return !user.empty(); }
    std::string userId() const override { return user; }
    void graphRequest(const std::string& path, const std::string& method,
                      std::function<void(const GraphResult&)> callback) override {
        calls.push_back({path, method, std::move(callback)});
    }

    void answerLast(GraphResult result) {
        world_.post([fn = calls.back().done, result] { fn(result); });
    }
    void answerLastWith(const std::string& body) { answerLast(GraphResult{false, false, "", body}); }

    std::string user = kMe;
    std::vector<Call> calls;

private:
    World& world_;
};

}  // namespace zc::testing
