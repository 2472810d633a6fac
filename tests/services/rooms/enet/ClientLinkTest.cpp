// How the network client's connection starts and ends: the cases a device meets when the
// server is not there, goes away, sends nonsense, or when the device itself leaves.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include "services/rooms/enet/EnetPackets.h"
#include "tests/services/rooms/enet/LoopbackRooms.h"

namespace zc::rooms::test {
namespace {

// A port that was free a moment ago and that nobody serves now.
std::uint16_t closedPort() {
    Log quiet;
    EnetServerConfig config;
    config.port = 0;
    return EnetServer::start(config, quiet)->port();
}

TEST(ClientLink, NothingListeningIsReportedAsConnectionLostWithinTheConnectTimeout) {
    Loopback net;
    EnetClientConfig config = net.clientConfig();
    config.server.port = closedPort();
    config.connectTimeoutMs = 300;
    net.devices.push_back(std::make_unique<Device>(config, "ann"));
    Device& ann = *net.devices.back();
    ann.client.connect(kVersion);
    ASSERT_TRUE(
        net.pumpUntil([&] { return ann.heard.heard("disconnected lost"); }, "the connect time-out", 3000));
    EXPECT_EQ(ann.heard.lines, std::vector<std::string>{"disconnected lost"});
    EXPECT_FALSE(ann.client.isConnected());
    // And it can try again.
    ann.client.connect(kVersion);
    EXPECT_TRUE(net.pumpUntil([&] { return countOf(ann.heard, "disconnected lost") == 2; },
                              "a second time-out", 3000));
}

TEST(ClientLink, AVersionStringOutsideTheLimitsIsRefusedOnTheNextTick) {
    Loopback net;
    for (const std::string& version : {std::string(), std::string(limits::kVersionBytes + 1, 'v')}) {
        Device& d = net.device("ann");
        d.client.connect(version);
        EXPECT_TRUE(d.heard.lines.empty());
        net.pumpOnce();
        EXPECT_EQ(d.heard.lines, std::vector<std::string>{"disconnected version"});
    }
    EXPECT_EQ(net.server().stats().connections, 0u);
}

TEST(ClientLink, DisconnectSaysGoodbyeSoTheRoomHearsAtOnceAndTheDeviceCanComeBack) {
    Loopback net;
    Device& ann = net.inRoom("2222", "ann");
    Device& bob = net.inRoom("2222", "bob");
    const std::string bobLeft = "left " + std::to_string(bob.client.localActorNumber());

    bob.client.disconnect();
    EXPECT_FALSE(bob.client.isConnected());
    EXPECT_FALSE(bob.heard.heard("disconnected client"));  // on the next tick, not inside the call
    // Well inside the peer time-out (1.5 s at least): the server heard the goodbye itself.
    ASSERT_TRUE(
        net.pumpUntil([&] { return bob.heard.heard("disconnected client") && ann.heard.heard(bobLeft); },
                      "the goodbye", 1200));
    EXPECT_EQ(countOf(bob.heard, "disconnected client"), 1u);
    EXPECT_FALSE(bob.heard.heard("disconnected lost"));

    bob.client.connect(kVersion);
    ASSERT_TRUE(net.pumpUntil([&] { return bob.client.isConnected(); }, "bob back"));
    bob.client.joinRoom("2222");
    EXPECT_TRUE(net.pumpUntil([&] { return bob.client.isInRoom() && ann.client.players().size() == 2; },
                              "bob rejoins"));
}

TEST(ClientLink, ARefusedDeviceMayConnectAgainStraightFromTheNotice) {
    EnetServerConfig config;
    config.roomLimits.maxSessions = 1;  // a second session is refused, "server full"
    Loopback net(config);
    Device& ann = net.connected("ann");
    Device& bob = net.device("bob");
    bob.client.connect(kVersion);
    ASSERT_TRUE(net.pumpUntil([&] { return bob.heard.heard("disconnected refused"); }, "bob refused"));
    ann.client.disconnect();
    // At once, while the server's close of the refused link may still be on its way.
    bob.client.connect(kVersion);
    EXPECT_TRUE(net.pumpUntil([&] { return bob.client.isConnected(); }, "bob in on the second try"));
}

TEST(ClientLink, AServerThatShutsDownIsNoticedAtOnce) {
    Loopback net;
    Device& ann = net.inRoom("3333", "ann");
    net.server().shutdown(500);
    ASSERT_TRUE(
        net.pumpUntil([&] { return ann.heard.heard("disconnected lost"); }, "the server's goodbye", 1200));
    EXPECT_FALSE(ann.client.isConnected());
    EXPECT_FALSE(ann.client.isInRoom());
    EXPECT_EQ(net.server().stats().connections, 0u);
}

// A server that answers Hello with nonsense first: the client must drop it and carry on.
TEST(ClientLink, MalformedBytesFromTheServerAreDroppedAndLogged) {
    EnetLibrary library;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetHost* fake = enet_host_create(&address, 4, kEnetChannelCount, 0, 0);
    ASSERT_NE(fake, nullptr);
    configureRoomHost(fake);

    EnetClientConfig config;
    config.server = HostPort{"127.0.0.1", fake->address.port};
    Device ann(config, "ann");
    ann.client.connect(kVersion);
    const std::vector<std::vector<std::uint8_t>> nonsense = {
        {},                                       // nothing at all
        {kProtocolVersion},                       // a version and no kind
        {std::uint8_t(kProtocolVersion + 1), 0},  // Welcome of another protocol
        {kProtocolVersion, 250},                  // no such kind
        {kProtocolVersion, 0, 0},                 // Welcome with a byte left over
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ann.client.isConnected() && std::chrono::steady_clock::now() < deadline) {
        ENetEvent event;
        while (enet_host_service(fake, &event, 1) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const auto message = decodeClientMessage(std::span(event.packet->data, event.packet->dataLength));
            const bool hello = message && std::holds_alternative<client::Hello>(*message);
            enet_packet_destroy(event.packet);
            if (!hello) continue;
            for (const auto& bytes : nonsense) {
                ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
                if (enet_peer_send(event.peer, kEnetChannel, p) != 0) enet_packet_destroy(p);
            }
            sendMessageBytes(event.peer, encode(ServerMessage(server::Welcome{})));
            enet_host_flush(fake);
        }
        ann.world.tick(1.0f / 60.0f);
    }
    EXPECT_TRUE(ann.client.isConnected());
    EXPECT_EQ(ann.heard.lines, std::vector<std::string>{"connected"});
    EXPECT_TRUE(ann.world.log().contains("malformed message"));
    enet_host_destroy(fake);
}

}  // namespace
}  // namespace zc::rooms::test
