// The online leaderboard service as the game sees it: configured once with the game's keys and the
// service's address, then three operations (list, player rank, save), each answered later by a
// callback on the World's thread during tick, never inside the call and never after the World is
// gone. Every answer is outside input: a malformed one arrives as a failed answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zc {

// A player record as the game fills it and as the service answers it.
struct LeaderboardRecord {
    std::string playerName;
    std::string playerId;  // the social network's user id
    std::int64_t points = 0;
    std::string table = "highscores";
    std::string source = "zento-corvels";
    // Extra fields, all as decimal text: "coins", "avatar", "levels".
    std::map<std::string, std::string> fields;
    std::int64_t rank = 0;  // filled by the service in answers only
};

// The query options the game uses; an unset option is left to the service's default.
struct LeaderboardQuery {
    std::optional<std::string> table;
    std::optional<std::string> playerId;
    std::optional<std::string> mode;  // "alltime", "today", "last7days"
    std::optional<std::int32_t> page;
    std::optional<std::int32_t> perPage;
    std::optional<bool> highest;
    std::optional<std::string> source;
};

struct LeaderboardAnswer {
    bool success = false;
    int errorCode = 0;  // a zc::board::BoardError value
    std::string errorMessage;
};

struct LeaderboardList {
    LeaderboardAnswer response;
    std::vector<LeaderboardRecord> records;  // in rank order
    std::int64_t total = 0;                  // every matching record, not only this page
};

struct LeaderboardRank {
    LeaderboardAnswer response;
    LeaderboardRecord record;  // its rank is the number of records ranked ahead of the player
};

class LeaderboardClient {
public:
    virtual ~LeaderboardClient() = default;
    // publicKey and privateKey: 32 hexadecimal characters each; address: HOST:PORT.
    virtual void init(const std::string& publicKey, const std::string& privateKey,
                      const std::string& address) = 0;
    virtual void list(const LeaderboardQuery& query, std::function<void(const LeaderboardList&)> answer) = 0;
    virtual void playerRank(const LeaderboardQuery& query,
                            std::function<void(const LeaderboardRank&)> answer) = 0;
    // identityToken: the social network's signed statement that the caller is record.playerId.
    virtual void save(const LeaderboardRecord& record, const std::string& identityToken,
                      std::function<void(const LeaderboardAnswer&)> answer) = 0;
};

}  // namespace zc
