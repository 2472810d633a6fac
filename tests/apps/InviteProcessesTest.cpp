// A friend's invite into a private match, end to end: a real zento-sociald carries the request,
// a real zento-roomd the match, and two copies of the game, each in its own process, play it.
// The creator's game makes the room; its player's request to the friend carries the room code;
// the friend's game starts from the app link of that request, reads it, opens the join dialog
// with the code filled in and joins, and both play to the results through the auto-player.
// Against real servers the games keep to the wall clock: this carries the label "soak".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "services/socialnet/HttpSocialNetwork.h"
#include "services/socialnet/SocialWire.h"
#include "tests/apps/GameLogs.h"
#include "tests/apps/GamePictures.h"
#include "tests/services/socialnet/SocialTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/RoomdProcess.h"
#include "tests/support/ServiceProcess.h"
#include "tests/support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using zc::social::testing::Http;
using zc::social::testing::TempDir;
using zc::testing::kHeadlessEnv;
using zc::testing::readFile;
using zc::testing::runProcess;
// The helper runs whichever of our programs it is given.
using zc::testing::ServiceProcess;

// 40000 frames of 1/60 s: eleven minutes of game time, far more than a match of two takes.
constexpr const char* kFrames = "40000";
constexpr const char* kTimeScale = "10";
constexpr int kProcessSeconds = 240;
// The leaderboard is not part of this: a port nobody serves keeps both games off 47710.
constexpr const char* kNoBoard = "127.0.0.1:1";
constexpr const char* kPassword = "correct horse 7";

std::string tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

// The places of every "Game over: place P of N" line, with N.
std::vector<std::pair<int, int>> placesIn(const std::string& log) {
    static const std::regex line(R"(Game over: place (\d+) of (\d+))");
    std::vector<std::pair<int, int>> places;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        places.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return places;
}

struct Player {
    std::string userId;
    std::string token;
};

// Makes the account and signs it in over HTTP, as the game's own sign-in sheet would.
Player signUp(Http& http, const std::string& account, const std::string& firstName) {
    const auto made =
        http.call("POST", std::string(zc::social::kAccountsPath),
                  json{{"account", account}, {"password", kPassword}, {"first_name", firstName}}.dump());
    EXPECT_EQ(made.status, 201) << made.raw;
    const auto session = http.call("POST", std::string(zc::social::kSessionsPath),
                                   json{{"account", account}, {"password", kPassword}}.dump());
    EXPECT_EQ(session.status, 200) << session.raw;
    return {session.body.value("user_id", ""), session.body.value("access_token", "")};
}

// The session file the game keeps after a sign-in, written where that game reads it at start, so
// it starts signed in without anyone pressing through the sign-in sheet.
void keepSession(const fs::path& dataDir, Http& http, const std::string& account) {
    const auto session = http.call("POST", std::string(zc::social::kSessionsPath),
                                   json{{"account", account}, {"password", kPassword}}.dump());
    ASSERT_EQ(session.status, 200) << session.raw;
    const fs::path file = dataDir / zc::social::kSessionFile;
    {
        std::ofstream out(file, std::ios::binary);
        out << json{{"access_token", session.body.at("access_token")},
                    {"user_id", session.body.at("user_id")},
                    {"expires_at", session.body.at("expires_at")}}
                   .dump();
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(InviteProcesses, AnInvitedFriendsGameOpensTheRoomFromTheRequestJoinsAndBothPlayToTheResults) {
    TempDir dir;
    const fs::path socialData = dir.path() / "sociald", hostData = dir.path() / "host",
                   friendData = dir.path() / "friend";
    for (const auto& d : {socialData, hostData, friendData}) fs::create_directories(d);

    ServiceProcess sociald(ZC_SOCIALD_BINARY, {"--port", "0", "--data-dir", socialData.string()});
    const std::uint16_t socialPort = sociald.waitForPort();
    ASSERT_NE(socialPort, 0) << sociald.output();
    const std::string social = "127.0.0.1:" + std::to_string(socialPort);
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t roomPort = roomd.waitForPort();
    ASSERT_NE(roomPort, 0) << roomd.output();
    const std::string server = "127.0.0.1:" + std::to_string(roomPort);

    Http http(socialPort);
    const Player host = signUp(http, "host.player", "Hana");
    const Player invited = signUp(http, "invited.friend", "Femi");
    ASSERT_FALSE(host.token.empty());
    ASSERT_FALSE(invited.userId.empty());
    keepSession(hostData, http, "host.player");
    keepSession(friendData, http, "invited.friend");

    auto hostGame = std::async(std::launch::async, [&] {
        return runProcess(
            {ZC_GAME_BINARY, "--data-dir",   hostData.string(), "--headless", "--board", kNoBoard,
             "--social",     social,         "--server",        server,       "--scene", "multiplayer",
             "--mode",       "CREATE_ROOM",  "--autoplay",      "--seed",     "5",       "--frames",
             kFrames,        "--time-scale", kTimeScale},
            kHeadlessEnv, kProcessSeconds);
    });
    const std::string code = zc::testing::waitForPrivateCode(hostData / "zento-corvels.log");
    ASSERT_FALSE(code.empty()) << "no room code in the host's log";

    // The host's invite: an app request to the friend whose data is the room code.
    const auto sent = http.call("POST", std::string(zc::social::kRequestsPath),
                                json{{"message", "Join my private match"},
                                     {"title", "Private match"},
                                     {"data", code},
                                     {"max_recipients", 1},
                                     {"to", {invited.userId}}}
                                    .dump(),
                                host.token);
    ASSERT_EQ(sent.status, 200) << sent.raw;
    const std::string requestId = sent.body.value("request", "");
    ASSERT_FALSE(requestId.empty()) << sent.raw;
    const std::string appLink =
        std::string(zc::social::kAppLinkScheme) + "?request_ids=" + requestId + "&ref=notif";

    // No --mode and no --room: only the request tells the friend's game where to go.
    const fs::path friendShot = dir.path() / "friend-last-frame.png";
    const auto friendGame = runProcess({ZC_GAME_BINARY, "--data-dir",   friendData.string(),
                                        "--headless",   "--board",      kNoBoard,
                                        "--social",     social,         "--server",
                                        server,         "--app-link",   appLink,
                                        "--autoplay",   "--seed",       "6",
                                        "--frames",     kFrames,        "--time-scale",
                                        kTimeScale,     "--screenshot", friendShot.string()},
                                       kHeadlessEnv, kProcessSeconds);
    const auto hostRun = hostGame.get();
    EXPECT_EQ(hostRun.exitCode, 0) << hostRun.err;
    EXPECT_EQ(friendGame.exitCode, 0) << friendGame.err;

    const std::string hostLog = readFile(hostData / "zento-corvels.log");
    const std::string friendLog = readFile(friendData / "zento-corvels.log");
    // The friend's game read the request from its app link and found the room code in it.
    EXPECT_NE(friendLog.find("signed in as " + invited.userId + " from the kept session"), std::string::npos)
        << tail(friendLog);
    EXPECT_NE(friendLog.find("request_ids=" + requestId), std::string::npos) << tail(friendLog);
    EXPECT_NE(friendLog.find("Req Result:"), std::string::npos) << tail(friendLog);
    EXPECT_NE(friendLog.find("\"data\":\"" + code + "\""), std::string::npos) << tail(friendLog);
    EXPECT_NE(friendLog.find("OnJoinedRoom"), std::string::npos) << tail(friendLog);

    // One match of two: each game saw its end, one in first place and one in second.
    const auto hostPlaces = placesIn(hostLog), friendPlaces = placesIn(friendLog);
    ASSERT_EQ(hostPlaces.size(), 1u) << "the host's game:\n" << tail(hostLog);
    ASSERT_EQ(friendPlaces.size(), 1u) << "the friend's game:\n" << tail(friendLog);
    EXPECT_EQ(hostPlaces[0].second, 2);
    EXPECT_EQ(friendPlaces[0].second, 2);
    EXPECT_EQ((std::set<int>{hostPlaces[0].first, friendPlaces[0].first}), (std::set<int>{1, 2}));
    for (const std::string* log : {&hostLog, &friendLog})
        EXPECT_EQ(log->find("Bot "), std::string::npos) << "nobody left, so no bot took a seat";
    EXPECT_TRUE(fs::exists(friendShot));

    // Read once, the request is gone: no app link waits for the friend any more.
    const auto link = http.call("GET", std::string(zc::social::kAppLinkPath), {}, invited.token);
    EXPECT_EQ(link.status, 200) << link.raw;
    EXPECT_EQ(link.body, json({{"url", ""}})) << link.raw;
}

}  // namespace
