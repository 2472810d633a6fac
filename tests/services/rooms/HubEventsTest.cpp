// Room events on the hub: one order for the whole room, every event once to every member with
// its sender stamped, and nothing outside the room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/rooms/HubFixture.h"

namespace zc::rooms::test {
namespace {

using HubEvents = HubFixture;

TEST_F(HubEvents, EveryMemberHearsEveryEventOnceInOneOrderWithItsSender) {
    addDevices(3);
    connectAll();
    for (int i = 0; i < 3; ++i) joinOrCreate(i, "4821");
    // A slow device must still hear the same sequence, only later.
    harness.hub().setDelay(client(2), 250);

    const Payload payloads[] = {NoPayload{}, std::int32_t{7}, std::vector<std::int32_t>{1, 2, 3},
                                std::string("gg"), std::uint8_t{4}};
    std::vector<ReceivedEvent> sent;
    for (int round = 0; round < 20; ++round) {
        // Devices raise in a different order each round, some several per frame.
        for (int k = 0; k < 3; ++k) {
            const int device = (round + k) % 3;
            const auto code = static_cast<std::uint8_t>(round * 3 + k);
            const Payload& payload = payloads[(round + k) % 5];
            client(device).raiseEvent(code, payload);
            sent.push_back({code, payload, client(device).localActorNumber()});
        }
        harness.tick();
    }
    harness.run(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(heard(i).events, sent) << "device " << i;
}

TEST_F(HubEvents, EventsStayInsideTheirRoom) {
    addDevices(4);
    connectAll();
    joinOrCreate(0, "1111");
    joinOrCreate(1, "1111");
    joinOrCreate(2, "2222");
    clearHeard();
    client(0).raiseEvent(1, std::int32_t{5});
    client(3).raiseEvent(2, NoPayload{});  // in no room: stays on the device
    harness.settle();
    EXPECT_EQ(heard(0).lines, std::vector<std::string>{"event 1 from 1"});
    EXPECT_EQ(heard(1).lines, std::vector<std::string>{"event 1 from 1"});
    EXPECT_TRUE(heard(2).lines.empty());
    EXPECT_TRUE(heard(3).lines.empty());
    EXPECT_TRUE(harness.world(3).log().contains("outside a room"));
}

TEST_F(HubEvents, EventsAreHeardDuringTheTickNotInsideTheCall) {
    addDevices(1);
    connectAll();
    joinOrCreate(0, "4821");
    clearHeard();
    client(0).raiseEvent(3, NoPayload{});
    EXPECT_TRUE(heard(0).lines.empty());
    harness.tick();
    EXPECT_EQ(heard(0).lines, std::vector<std::string>{"event 3 from 1"});
}

TEST_F(HubEvents, ALeaverStaysConnectedAndCanEnterAnotherRoom) {
    addDevices(3);
    connectAll();
    joinOrCreate(0, "1111");
    joinOrCreate(1, "1111");
    joinOrCreate(2, "2222");
    clearHeard();
    client(0).leaveRoom(true);
    harness.settle();
    // Back on the master server: the game may enter the next room from that notice.
    EXPECT_EQ(heard(0).lines, (std::vector<std::string>{"left room", "connected"}));
    EXPECT_EQ(heard(1).lines, (std::vector<std::string>{"master 2", "left 1"}));
    EXPECT_TRUE(client(0).isConnected());
    EXPECT_FALSE(client(0).isInRoom());
    EXPECT_EQ(client(0).localActorNumber(), 0);

    joinByName(0, "2222");
    EXPECT_EQ(heard(0).lines.back(), "joined");
    EXPECT_EQ(heard(2).lines.back(), "entered 2");
    client(0).raiseEvent(9, NoPayload{});
    harness.settle();
    EXPECT_EQ(heard(2).lines.back(), "event 9 from 2");
    EXPECT_NE(heard(1).lines.back(), "event 9 from 2");
}

}  // namespace
}  // namespace zc::rooms::test
