// The embedded default: the first game on a machine serves in-process on loopback, the next
// joins it, and when the first quits the next one to connect takes over.
#include <gtest/gtest.h>

#include <chrono>

#include "services/rooms/enet/RoomConnector.h"
#include "tests/services/rooms/enet/LoopbackRooms.h"

namespace zc::rooms::test {
namespace {

std::uint16_t freePort() {
    Log quiet;
    EnetServerConfig config;
    config.port = 0;
    return EnetServer::start(config, quiet)->port();
}

bool tickUntil(std::initializer_list<World*> worlds, const std::function<bool()>& done,
               std::string_view what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "gave up waiting for: " << what;
            return false;
        }
        for (World* w : worlds) w->tick(1.0f / 60.0f);
    }
    return true;
}

TEST(RoomConnector, TheFirstGameServesOnLoopbackTheSecondJoinsItAndTakesOverWhenItQuits) {
    const std::uint16_t port = freePort();
    auto first = std::make_unique<World>(1);
    World second(2);
    RecordingListener heardFirst, heardSecond;

    RoomService& one = connectRoomService(*first, std::nullopt, port);
    one.setListener(&heardFirst);
    one.connect(kVersion);
    ASSERT_NE(first->service<EnetServer>(), nullptr) << "nobody served the port, so the first game should";
    EXPECT_EQ(first->service<EnetServer>()->bindAddress(), "127.0.0.1");
    EXPECT_EQ(first->service<RoomService>(), &one);

    RoomService& two = connectRoomService(second, std::nullopt, port);
    two.setListener(&heardSecond);
    two.connect(kVersion);
    EXPECT_EQ(second.service<EnetServer>(), nullptr) << "the port is served, so the second game joins";

    ASSERT_TRUE(tickUntil(
        {first.get(), &second}, [&] { return one.isConnected() && two.isConnected(); }, "both welcomed"));
    one.joinOrCreateRoom("2468", RoomOptions{});
    ASSERT_TRUE(tickUntil(
        {first.get(), &second}, [&] { return one.isInRoom(); }, "the first in 2468"));
    two.joinOrCreateRoom("2468", RoomOptions{});
    ASSERT_TRUE(tickUntil(
        {first.get(), &second}, [&] { return two.players().size() == 2 && one.players().size() == 2; },
        "both in one room"));

    first.reset();  // the first game quits, and its server with it
    ASSERT_TRUE(tickUntil(
        {&second}, [&] { return heardSecond.heard("disconnected lost"); }, "the second notices"));
    two.connect(kVersion);
    EXPECT_NE(second.service<EnetServer>(), nullptr) << "the second game now serves";
    EXPECT_TRUE(tickUntil(
        {&second}, [&] { return two.isConnected(); }, "the second welcomed by itself"));
}

// A headless game plays minutes of game time in a wall second. The server inside it measures
// message rates on the game's clock, so such a game is not taken for a flood.
TEST(RoomConnector, TheServerInsideTheGameMeasuresRatesOnTheGamesClock) {
    const std::uint16_t port = freePort();
    World world(4);
    RecordingListener heard;
    RoomService& rooms = connectRoomService(world, std::nullopt, port);
    rooms.setListener(&heard);
    rooms.connect(kVersion);
    ASSERT_TRUE(tickUntil(
        {&world}, [&] { return rooms.isConnected(); }, "welcomed"));
    rooms.joinOrCreateRoom("1357", RoomOptions{});
    ASSERT_TRUE(tickUntil(
        {&world}, [&] { return rooms.isInRoom(); }, "in 1357"));

    // Ten events a game second, well within the rate; 6000 in all, far beyond the burst if the
    // server counted them against the few wall milliseconds they take.
    constexpr int kEvents = 6000;
    for (int i = 0; i < kEvents; ++i) {
        rooms.raiseEvent(21, std::vector<std::int32_t>{i});
        if (i % 10 == 9) world.tick(1.0f);
    }
    ASSERT_TRUE(tickUntil(
        {&world}, [&] { return world.service<EnetServer>()->stats().eventsRelayed >= kEvents; },
        "every event relayed"));
    EXPECT_EQ(world.service<EnetServer>()->logicStats().floodDropped, 0u);
}

TEST(RoomConnector, AServerFlagMeansThatServerAndNoServingInProcess) {
    Loopback net;
    World world(3);
    net.alsoPump([&] { world.tick(1.0f / 60.0f); });
    RoomService& rooms = connectRoomService(world, "127.0.0.1:" + std::to_string(net.port()));
    RecordingListener heard;
    rooms.setListener(&heard);
    rooms.connect(kVersion);
    ASSERT_TRUE(net.pumpUntil([&] { return rooms.isConnected(); }, "welcome from the flagged server"));
    EXPECT_EQ(world.service<EnetServer>(), nullptr);
    EXPECT_EQ(net.server().stats().connections, 1u);
}

}  // namespace
}  // namespace zc::rooms::test
