// Stand-ins for the leaderboard service and the social network that answer like the real ones:
// later, through World::post, so every answer arrives during a tick. A test decides each
// answer before it is sent (or leaves a request waiting) and reads what was asked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "progression/LeaderBoardManager.h"
#include "services/leaderboard/LeaderboardClient.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc::testing {

inline LeaderboardRecord record(std::string name, std::string id, std::int64_t points, std::int64_t rank,
                                std::map<std::string, std::string> fields = {}) {
    LeaderboardRecord r;
    r.playerName = std::move(name);
    r.playerId = std::move(id);
    r.points = points;
    r.rank = rank;
    r.fields = std::move(fields);
    return r;
}

inline LeaderboardList listOf(std::vector<LeaderboardRecord> records) {
    LeaderboardList l;
    l.response.success = true;
    l.total = static_cast<std::int64_t>(records.size());
    l.records = std::move(records);
    return l;
}

inline LeaderboardList failedList() {
    LeaderboardList l;
    l.response = {false, 503, "unavailable"};
    return l;
}

class FakeLeaderboardClient : public LeaderboardClient {
public:
    explicit FakeLeaderboardClient(World& world) : world_(world) {}

    struct ListCall {
        LeaderboardQuery query;
        std::function<void(const LeaderboardList&)> answer;
    };
    struct RankCall {
        LeaderboardQuery query;
        std::function<void(const LeaderboardRank&)> answer;
    };
    struct SaveCall {
        LeaderboardRecord record;
        std::string token;
        std::function<void(const LeaderboardAnswer&)> answer;
    };

    void init(const std::string&, const std::string&, const std::string&) override { ++inits; }
    void list(const LeaderboardQuery& query, std::function<void(const LeaderboardList&)> answer) override {
        lists.push_back({query, std::move(answer)});
    }
    void playerRank(const LeaderboardQuery& query,
                    std::function<void(const LeaderboardRank&)> answer) override {
        ranks.push_back({query, std::move(answer)});
    }
    void save(const LeaderboardRecord& record, const std::string& token,
              std::function<void(const LeaderboardAnswer&)> answer) override {
        saves.push_back({record, token, std::move(answer)});
    }

    // Queues the answer of request i for the next tick, as the real client's worker would.
    void answerList(std::size_t i, LeaderboardList answer) {
        world_.post([fn = lists.at(i).answer, answer] { fn(answer); });
    }
    void answerRank(std::size_t i, std::int64_t rank, std::int64_t points, bool success = true) {
        LeaderboardRank r;
        r.response.success = success;
        r.record.rank = rank;
        r.record.points = points;
        world_.post([fn = ranks.at(i).answer, r] { fn(r); });
    }
    void answerSave(std::size_t i, bool success = true) {
        LeaderboardAnswer a{success, success ? 0 : 500, success ? "" : "store down"};
        world_.post([fn = saves.at(i).answer, a] { fn(a); });
    }

    int inits = 0;
    std::vector<ListCall> lists;
    std::vector<RankCall> ranks;
    std::vector<SaveCall> saves;

private:
    World& world_;
};

// A network with a user signed in (or nobody, after signOut); graph answers are posted.
class FakeSocialNetwork : public SocialNetwork {
public:
    explicit FakeSocialNetwork(World& world, std::string user = "u-7")
        : world_(world), user_(std::move(user)) {}
    bool isLoggedIn() const override { return !user_.empty(); }
    std::string userId() const override { return user_; }
    std::string identityToken() const override { return user_.empty() ? "" : "token-of-" + user_; }
    void graphRequest(const std::string& path, const std::string&,
                      std::function<void(const GraphResult&)> callback) override {
        paths.push_back(path);
        GraphResult result = graphAnswer;
        world_.post([callback = std::move(callback), result] { callback(result); });
    }
    void signIn(std::string user) { user_ = std::move(user); }
    void signOut() { user_.clear(); }

    GraphResult graphAnswer{true, false, "offline", ""};
    std::vector<std::string> paths;

private:
    World& world_;
    std::string user_;
};

// The sign-in screen: records what the restore asked of it. Its name path stores the social
// first name and saves the record with it, as the real screen's name answer does.
class FakeSignInScreen : public Component, public SignInScreen {
public:
    void HideLoader() override { calls.push_back("HideLoader"); }
    void loadProfilePhoto() override { calls.push_back("loadProfilePhoto"); }
    void showHomeScreen() override { calls.push_back("showHomeScreen"); }
    void getUserFacebookData() override {
        calls.push_back("getUserFacebookData");
        if (auto* live = LeaderBoardManager::getInstance(world())) live->UpdatePlayerDetail(firstName, -1);
    }
    std::string firstName = "Ada";
    std::vector<std::string> calls;
};

}  // namespace zc::testing
