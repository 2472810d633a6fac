// How the game finds its leaderboard service, on real sockets over loopback and never on the real
// default port: the --board flag, a board found answering at the default address, one served
// in-process there or on a free port when the default is held by something else, the health
// question against answers that are no leaderboard's, and the keys from the environment.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "services/leaderboard/BoardConnector.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/EmbeddedBoard.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "tests/services/leaderboard/BoardTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ServeInBackground.h"

namespace zc::board {
namespace {

using testing::TempDir;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kOtherPublic = "00112233445566778899AABBCCDDEEFF";
constexpr const char* kOtherPrivate = "ffeeddccbbaa99887766554433221100";

// Ticks until done() or a generous deadline; false (with a failure) when it never happened.
bool tickUntil(World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no answer in time";
            return false;
        }
        world.tick(kFrame);
        std::this_thread::yield();
    }
    return true;
}

// A loopback TCP socket on a free port; listening when asked to (accepting nobody, answering
// nothing), else bound only long enough to learn a port nobody uses.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        if (listening) {
            EXPECT_EQ(::listen(fd_, 8), 0);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

std::uint16_t freePort() {
    return LoopbackSocket(false).port();
}

// Sets or clears an environment variable for one test, and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class BoardConnectorTest : public ::testing::Test {
protected:
    // The game's request the restore makes; answered (successfully or not) by any working board.
    static LeaderboardAnswer askForAList(World& world, LeaderboardClient& client) {
        std::optional<LeaderboardList> got;
        LeaderboardQuery query;
        query.table = "highscores";
        client.list(query, [&](const LeaderboardList& list) { got = list; });
        if (!tickUntil(world, [&] { return got.has_value(); })) return {};
        return got->response;
    }
    LeaderboardAnswer askForAList(LeaderboardClient& client) { return askForAList(world, client); }
    std::string addressOf(LeaderboardClient& client) {
        return dynamic_cast<HttpLeaderboardClient&>(client).address();
    }
    static std::string loopback(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

    // Keys from a developer's shell must not leak into a test's choice.
    ScopedEnv noPublic{"ZC_BOARD_PUBLIC_KEY", nullptr};
    ScopedEnv noPrivate{"ZC_BOARD_PRIVATE_KEY", nullptr};
    TempDir data;
    World world{1};
};

TEST_F(BoardConnectorTest, TheFlagsServiceIsUsedAloneAndABadValueFallsBackToTheDefaultWay) {
    const std::string flag = loopback(freePort());
    LeaderboardClient& client = connectLeaderboard(world, flag, data.path(), {freePort()});
    EXPECT_EQ(addressOf(client), flag);
    EXPECT_EQ(world.service<EmbeddedBoard>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(data.path() / kBoardDatabaseFile)) << "nothing served, nothing made";
    EXPECT_EQ(askForAList(client).errorCode, static_cast<int>(BoardError::Transport))
        << "nobody serves there";

    World other{2};
    const std::uint16_t port = freePort();
    LeaderboardClient& fallback = connectLeaderboard(other, std::string("no-port-here"), data.path(), {port});
    EXPECT_TRUE(other.log().contains("--board value is not HOST:PORT"));
    EXPECT_EQ(dynamic_cast<HttpLeaderboardClient&>(fallback).address(), loopback(port));
    ASSERT_NE(other.service<EmbeddedBoard>(), nullptr);
}

TEST_F(BoardConnectorTest, ABoardAnsweringAtTheDefaultAddressIsUsedWithTheKeysOfTheEnvironment) {
    TempDir elsewhere;
    std::string why;
    auto running = EmbeddedBoard::start({elsewhere.path() / "board.sqlite", "127.0.0.1", 0, {}, {}}, &why);
    ASSERT_NE(running, nullptr) << why;

    // Worlds of this test's own, gone (with their kept-alive connections) before the board is.
    World first{1};
    LeaderboardClient& client = connectLeaderboard(first, std::nullopt, data.path(), {running->port()});
    EXPECT_EQ(addressOf(client), loopback(running->port()));
    EXPECT_EQ(first.service<EmbeddedBoard>(), nullptr) << "a second board on a held port";
    EXPECT_TRUE(first.log().contains("a service answers at " + loopback(running->port())));
    EXPECT_TRUE(askForAList(first, client).success);

    // A found service may be zento-boardd with pairs of its own: the environment's pair goes to
    // it (and this board, knowing only the default pair, refuses it).
    ScopedEnv pub{"ZC_BOARD_PUBLIC_KEY", kOtherPublic};
    ScopedEnv priv{"ZC_BOARD_PRIVATE_KEY", kOtherPrivate};
    World other{2};
    LeaderboardClient& signedOtherwise =
        connectLeaderboard(other, std::nullopt, data.path(), {running->port()});
    EXPECT_EQ(askForAList(other, signedOtherwise).errorCode, static_cast<int>(BoardError::UnknownGame));
}

TEST_F(BoardConnectorTest, WithNobodyAtTheDefaultPortTheGameServesThereWithTheDefaultKeys) {
    // Even with another pair in the environment: the in-process board knows the default pair only.
    ScopedEnv pub{"ZC_BOARD_PUBLIC_KEY", kOtherPublic};
    ScopedEnv priv{"ZC_BOARD_PRIVATE_KEY", kOtherPrivate};
    const std::uint16_t port = freePort();
    LeaderboardClient& client = connectLeaderboard(world, std::nullopt, data.path(), {port});
    auto* embedded = world.service<EmbeddedBoard>();
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->port(), port);
    EXPECT_EQ(addressOf(client), loopback(port));
    EXPECT_TRUE(world.log().contains("nobody serves " + loopback(port) + ", serving in-process"));
    EXPECT_TRUE(world.log().contains("are not used with it"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / kBoardDatabaseFile));
    EXPECT_TRUE(askForAList(client).success);
    EXPECT_TRUE(world.log().contains("every save is refused")) << "no identity key in the data folder";

    // A second copy of the game finds the first one's board.
    World second{2};
    TempDir secondData;
    LeaderboardClient& joined = connectLeaderboard(second, std::nullopt, secondData.path(), {port});
    EXPECT_EQ(second.service<EmbeddedBoard>(), nullptr);
    EXPECT_EQ(dynamic_cast<HttpLeaderboardClient&>(joined).address(), loopback(port));
}

TEST_F(BoardConnectorTest, ADefaultPortHeldBySomethingThatIsNoLeaderboardMakesTheGameServeOnAFreePort) {
    LoopbackSocket silent(true);
    BoardConnectOptions options;
    options.defaultPort = silent.port();
    options.healthTimeout = std::chrono::milliseconds(200);
    LeaderboardClient& client = connectLeaderboard(world, std::nullopt, data.path(), options);
    auto* embedded = world.service<EmbeddedBoard>();
    ASSERT_NE(embedded, nullptr);
    EXPECT_NE(embedded->port(), silent.port());
    EXPECT_EQ(addressOf(client), loopback(embedded->port()));
    EXPECT_TRUE(world.log().contains("is held by something that is no leaderboard"));
    EXPECT_TRUE(askForAList(client).success);
}

// The connector tells a free default port from a held one by binding it: a second board must not
// share the port (and a part of its connections) with the first.
TEST(EmbeddedBoardPortTest, ABoardHoldsItsPortAlone) {
    TempDir first, second;
    std::string why;
    auto serving = EmbeddedBoard::start({first.path() / "board.sqlite", "127.0.0.1", 0, {}, {}}, &why);
    ASSERT_NE(serving, nullptr) << why;
    auto again =
        EmbeddedBoard::start({second.path() / "board.sqlite", "127.0.0.1", serving->port(), {}, {}}, &why);
    EXPECT_EQ(again, nullptr);
    EXPECT_NE(why.find("cannot listen on 127.0.0.1:" + std::to_string(serving->port())), std::string::npos)
        << why;
}

TEST(BoardHealthTest, OnlyALeaderboardsHealthAnswerCounts) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool healthy;
    };
    const std::vector<Case> cases = {
        {"the service's answer", 200, R"({"status":"ok"})", true},
        {"another status", 200, R"({"status":"starting"})", false},
        {"not JSON", 200, "<html>ok</html>", false},
        {"a JSON string", 200, R"("ok")", false},
        {"an error status", 503, R"({"status":"ok"})", false},
        {"far too long", 200, R"({"status":"ok","pad":")" + std::string(4096, 'x') + "\"}", false},
    };
    for (const Case& c : cases) {
        httplib::Server server;
        server.Get(std::string(kHealthPath), [&c](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "application/json");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread serving = zc::testing::serveInBackground(server);
        EXPECT_EQ(boardAnswersHealth("127.0.0.1", static_cast<std::uint16_t>(port), std::chrono::seconds(5)),
                  c.healthy)
            << c.name;
        server.stop();
        serving.join();
    }
    EXPECT_FALSE(boardAnswersHealth("127.0.0.1", freePort(), std::chrono::seconds(5))) << "a closed port";
}

TEST(GameKeysTest, OnlyAWholeWellFormedPairReplacesTheDefaultAndNoWarningShowsAKey) {
    const std::string defaultPublic(kDefaultGamePublicKey), defaultPrivate(kDefaultGamePrivateKey);
    struct Case {
        const char* name;
        const char* publicKey;
        const char* privateKey;
        std::string wantPublic, wantPrivate;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"neither", nullptr, nullptr, defaultPublic, defaultPrivate, false},
        {"both empty", "", "", defaultPublic, defaultPrivate, false},
        {"both, in lower case for the wire", kOtherPublic, kOtherPrivate, "00112233445566778899aabbccddeeff",
         kOtherPrivate, false},
        {"a lone public key", kOtherPublic, nullptr, defaultPublic, defaultPrivate, true},
        {"a lone private key", "", kOtherPrivate, defaultPublic, defaultPrivate, true},
        {"a short public key", "00112233445566778899aabbccddeef", kOtherPrivate, defaultPublic,
         defaultPrivate, true},
        {"a private key that is no hex", kOtherPublic, "ffeeddccbbaa9988776655443322110g", defaultPublic,
         defaultPrivate, true},
    };
    for (const Case& c : cases) {
        Log log;
        const GameKeys keys = gameKeysFrom(c.publicKey, c.privateKey, log);
        EXPECT_EQ(keys.publicKey, c.wantPublic) << c.name;
        EXPECT_EQ(keys.privateKey, c.wantPrivate) << c.name;
        bool warned = false;
        for (const LogLine& line : log.lines()) {
            warned |= line.level == LogLevel::Warn;
            for (const char* key : {c.publicKey, c.privateKey}) {
                if (!key || !*key) continue;
                EXPECT_EQ(line.text.find(std::string(key).substr(0, 12)), std::string::npos) << c.name;
            }
        }
        EXPECT_EQ(warned, c.warned) << c.name;
    }
}

}  // namespace
}  // namespace zc::board
