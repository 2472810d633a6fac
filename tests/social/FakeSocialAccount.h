// A social network that can sign in, as the menu's identity object meets it: the sign-in
// sheet's outcome and every graph answer arrive during a tick (through World::post), never
// inside the call. A test sets the answers before asking, or leaves a request waiting and
// answers it later.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/World.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSignIn.h"

namespace zc::testing {

inline GraphResult graphJson(std::string json) {
    return {false, false, "", std::move(json)};
}
inline GraphResult graphError() {
    return {true, false, "offline", ""};
}

class FakeSocialAccount : public SocialNetwork, public SocialSignIn {
public:
    explicit FakeSocialAccount(World& world) : world_(world) {}

    // ---- SocialNetwork ----
    bool isLoggedIn() const override { return !user_.empty(); }
    std::string userId() const override { return user_; }
    std::string identityToken() const override { return user_.empty() ? "" : "token-of-" + user_; }
    void graphRequest(const std::string& path, const std::string&,
                      std::function<void(const GraphResult&)> callback) override {
        paths.push_back(path);
        if (auto it = answers.find(path); it != answers.end())
            world_.post([callback = std::move(callback), result = it->second] { callback(result); });
        else
            waiting.push_back({path, std::move(callback)});
    }

    // ---- SocialSignIn ----
    bool isInitialized() const override { return initialized; }
    void init(std::function<void()> done) override {
        ++inits;
        world_.post([this, done = std::move(done)] {
            initialized = true;
            done();
        });
    }
    void logIn(std::function<void(const SignInResult&)> done) override {
        ++logIns;
        world_.post([this, done = std::move(done), result = signInAnswer] {
            if (!result.error && !result.cancelled) user_ = account;
            done(result);
        });
    }
    void signOut() override { user_.clear(); }

    void signInNow(std::string user) { user_ = std::move(user); }
    // Answers the oldest waiting request for path during the next tick.
    void answerWaiting(const std::string& path, GraphResult result) {
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (it->path != path) continue;
            world_.post([callback = std::move(it->callback), result] { callback(result); });
            waiting.erase(it);
            return;
        }
    }
    int count(const std::string& path) const { return int(std::count(paths.begin(), paths.end(), path)); }

    bool initialized = true;
    std::string account = "u-7";                 // who the sheet signs in
    SignInResult signInAnswer;                   // success unless a test says otherwise
    std::map<std::string, GraphResult> answers;  // a path without one waits
    struct Waiting {
        std::string path;
        std::function<void(const GraphResult&)> callback;
    };
    std::vector<Waiting> waiting;
    std::vector<std::string> paths;
    int inits = 0;
    int logIns = 0;

private:
    World& world_;
    std::string user_;
};

inline constexpr const char* kFirstNamePath = "me?fields=first_name";
inline constexpr const char* kPicturePath = "me/picture?type=square&width=100&height=100&redirect=false";

}  // namespace zc::testing
