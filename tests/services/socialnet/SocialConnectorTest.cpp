// How the game finds its social service, on real sockets over loopback and never on the real
// default port: the --social flag, a service answering at the default address, one served
// in-process there or on a free port when the default is held by something else, and the identity
// key handed to the embedded leaderboard.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardConnector.h"
#include "services/socialnet/SocialConnector.h"
#include "tests/services/socialnet/SocialClientTestSupport.h"

namespace zc::social {
namespace {

using testing::ScriptedSocial;
using testing::TempDir;

std::string loopback(std::uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scripted service answering health and its identity key, as zento-sociald would.
void answerAsAService(ScriptedSocial& service, const std::string& publicPem) {
    service.answer("GET /v1/health", 200, R"({"status":"ok"})");
    service.answer("GET /v1/identity-key", 200, publicPem);
}

// The in-process service as the connector sees it: a scripted one on the port asked for.
class ServedSocial final : public InProcessSocial {
public:
    ServedSocial(std::uint16_t port, std::string publicPem)
        : service(port), publicPem_(std::move(publicPem)) {
        answerAsAService(service, publicPem_);
    }
    std::uint16_t port() const override { return service.port(); }
    std::string identityPublicKey() const override { return publicPem_; }
    ScriptedSocial service;

private:
    std::string publicPem_;
};

class SocialConnectorTest : public ::testing::Test {
protected:
    SocialConnectorTest() : keys(*identity::makeKeyPair()) {
        options.defaultPort = testing::freePort();
        options.serve = [this](const ServeSocialOptions& serve,
                               std::string* why) -> std::unique_ptr<InProcessSocial> {
            servedWith.push_back(serve);
            auto served = std::make_unique<ServedSocial>(serve.port, keys.publicPem);
            if (!served->service.bound()) {
                *why = "port " + std::to_string(serve.port) + " is taken";
                return nullptr;
            }
            return served;
        };
    }

    std::filesystem::path keyFile() const { return data.path() / board::kIdentityPublicKeyFile; }
    std::string addressOf(HttpSocialNetwork& client) const { return client.address(); }

    identity::KeyPair keys;
    SocialConnectOptions options;
    std::vector<ServeSocialOptions> servedWith;
    TempDir data;
    World world{1};
};

TEST_F(SocialConnectorTest, TheFlagsServiceIsUsedAloneAndItsKeyKeptForTheLeaderboard) {
    ScriptedSocial service;
    answerAsAService(service, keys.publicPem);
    HttpSocialNetwork& client =
        connectSocialNetwork(world, service.address(), data.path(), std::nullopt, options);
    EXPECT_EQ(addressOf(client), service.address());
    EXPECT_TRUE(servedWith.empty());
    EXPECT_EQ(world.service<InProcessSocial>(), nullptr);
    EXPECT_EQ(world.service<SocialNetwork>(), &client);
    EXPECT_EQ(world.service<SocialSignIn>(), &client);
    EXPECT_EQ(world.service<SocialSharing>(), &client);
    EXPECT_EQ(readFile(keyFile()), keys.publicPem);

    // The embedded leaderboard started next finds the key and checks saves with it (its start's
    // lines reach the World's log during tick), unlike one in a folder without it.
    const auto boardRefusesSaves = [](const std::filesystem::path& folder) {
        World board{2};
        board::BoardConnectOptions boardOptions;
        boardOptions.defaultPort = testing::freePort();
        board::connectLeaderboard(board, std::nullopt, folder, boardOptions);
        for (int i = 0; i < 3; ++i) board.tick(testing::kFrame);
        return board.log().contains("every save is refused");
    };
    EXPECT_FALSE(boardRefusesSaves(data.path()));
    TempDir keyless;
    EXPECT_TRUE(boardRefusesSaves(keyless.path()));
}

TEST_F(SocialConnectorTest, AFlagThatIsNoAddressFallsBackToTheDefaultWay) {
    HttpSocialNetwork& client =
        connectSocialNetwork(world, std::string("nowhere"), data.path(), std::nullopt, options);
    EXPECT_TRUE(world.log().contains("--social value is not HOST:PORT"));
    EXPECT_EQ(addressOf(client), loopback(options.defaultPort));
    EXPECT_NE(world.service<InProcessSocial>(), nullptr);
}

TEST_F(SocialConnectorTest, AServiceAnsweringAtTheDefaultAddressIsUsed) {
    ScriptedSocial running;
    answerAsAService(running, keys.publicPem);
    options.defaultPort = running.port();
    // A World of this test's own, gone (with its kept-alive connection) before the service is.
    World game{2};
    HttpSocialNetwork& client = connectSocialNetwork(game, std::nullopt, data.path(), std::nullopt, options);
    EXPECT_EQ(addressOf(client), running.address());
    EXPECT_TRUE(servedWith.empty()) << "no second service on a held port";
    EXPECT_TRUE(game.log().contains("a service answers at " + running.address()));
    EXPECT_EQ(readFile(keyFile()), keys.publicPem);

    // init asks the same service's health.
    bool done = false;
    client.init([&] { done = true; });
    ASSERT_TRUE(testing::tickUntil(game, [&] { return done; }));
    EXPECT_TRUE(client.isInitialized());
}

TEST_F(SocialConnectorTest, WithNobodyAtTheDefaultPortTheGameServesThereAndKeepsTheServedKey) {
    std::ofstream(keyFile()) << "an old key";
    HttpSocialNetwork& client = connectSocialNetwork(world, std::nullopt, data.path(), std::nullopt, options);
    ASSERT_EQ(servedWith.size(), 1u);
    EXPECT_EQ(servedWith[0].port, options.defaultPort);
    EXPECT_EQ(servedWith[0].bind, "127.0.0.1");
    EXPECT_EQ(servedWith[0].dataDir, data.path());
    auto* served = world.service<InProcessSocial>();
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(served->port(), options.defaultPort);
    EXPECT_EQ(addressOf(client), loopback(options.defaultPort));
    EXPECT_TRUE(world.log().contains("serving in-process"));
    EXPECT_EQ(readFile(keyFile()), keys.publicPem);

    // A second copy of the game finds the first one's service.
    World second{2};
    TempDir secondData;
    servedWith.clear();
    HttpSocialNetwork& joined =
        connectSocialNetwork(second, std::nullopt, secondData.path(), std::nullopt, options);
    EXPECT_EQ(addressOf(joined), loopback(options.defaultPort));
    EXPECT_TRUE(servedWith.empty());
    EXPECT_EQ(readFile(secondData.path() / board::kIdentityPublicKeyFile), keys.publicPem);
}

TEST_F(SocialConnectorTest, ADefaultPortHeldBySomethingElseMakesTheGameServeOnAFreePort) {
    // Listening, accepting nobody, answering nothing.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    options.defaultPort = ntohs(address.sin_port);
    options.healthTimeout = std::chrono::milliseconds(200);

    HttpSocialNetwork& client = connectSocialNetwork(world, std::nullopt, data.path(), std::nullopt, options);
    ASSERT_EQ(servedWith.size(), 2u);
    EXPECT_EQ(servedWith[1].port, 0);
    auto* served = world.service<InProcessSocial>();
    ASSERT_NE(served, nullptr);
    EXPECT_NE(served->port(), options.defaultPort);
    EXPECT_EQ(addressOf(client), loopback(served->port()));
    EXPECT_TRUE(world.log().contains("is held by something that is no social service"));
    ::close(fd);
}

TEST_F(SocialConnectorTest, WithoutAServiceOrAKeyTheKeyFileIsLeftAsItWas) {
    options.serve = nullptr;  // a build with nothing to serve
    std::ofstream(keyFile()) << "kept";
    HttpSocialNetwork& client = connectSocialNetwork(world, std::nullopt, data.path(), std::nullopt, options);
    EXPECT_EQ(addressOf(client), loopback(options.defaultPort));
    EXPECT_TRUE(world.log().contains("no in-process social service in this build"));
    EXPECT_EQ(readFile(keyFile()), "kept");

    // A service whose key is no key changes nothing either.
    ScriptedSocial odd;
    answerAsAService(odd, "-----BEGIN PUBLIC KEY-----\nnot one\n-----END PUBLIC KEY-----\n");
    World other{2};
    connectSocialNetwork(other, odd.address(), data.path(), std::nullopt, options);
    EXPECT_EQ(readFile(keyFile()), "kept");
}

}  // namespace
}  // namespace zc::social
