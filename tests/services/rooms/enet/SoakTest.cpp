// Many devices in many rooms at once: joining, raising events, some leaving half-way (by
// leaving the room, by disconnecting, or by being torn down). Within every room the devices
// that stayed must have seen the very same events in the very same order, their own included
// once each, and whoever left must be gone from every table.
#include <gtest/gtest.h>

#include <map>

#include "tests/services/rooms/enet/LoopbackRooms.h"

namespace zc::rooms::test {
namespace {

constexpr std::uint8_t kEvent = 1, kDone = 2;

std::size_t eventsWithCode(const RecordingListener& heard, std::uint8_t code) {
    return std::size_t(std::count_if(heard.events.begin(), heard.events.end(),
                                     [&](const ReceivedEvent& e) { return e.code == code; }));
}

struct Seat {
    std::size_t device = 0;
    int room = 0;
    enum class Fate { Stays, LeavesTheRoom, Disconnects, IsTornDown } fate = Fate::Stays;
};

void soak(int rooms, int eventsPerDevice) {
    Loopback net;
    std::vector<Seat> seats;
    for (int r = 0; r < rooms; ++r)
        for (int s = 0; s < 4; ++s) {
            Seat seat{net.devices.size(), r};
            // In two rooms of three the last seat goes half-way, each way in turn.
            if (s == 3 && r % 3 != 0) seat.fate = Seat::Fate(1 + (r / 3 + r) % 3);
            seats.push_back(seat);
            net.device("p" + std::to_string(seats.size())).client.connect(kVersion);
        }
    auto all = [&](const std::function<bool(const Seat&, Device&)>& holds) {
        for (const auto& s : seats)
            if (net.devices[s.device] && !holds(s, *net.devices[s.device])) return false;
        return true;
    };
    ASSERT_TRUE(
        net.pumpUntil([&] { return all([](const Seat&, Device& d) { return d.client.isConnected(); }); },
                      "everyone welcomed", 20000));
    for (const auto& s : seats)
        net.devices[s.device]->client.joinOrCreateRoom("soak-" + std::to_string(s.room),
                                                       RoomOptions{true, true, 4, 0});
    ASSERT_TRUE(net.pumpUntil(
        [&] { return all([](const Seat&, Device& d) { return d.client.players().size() == 4; }); },
        "every table full", 20000));

    std::map<std::size_t, std::int32_t> actorOf;
    for (const auto& s : seats) actorOf[s.device] = net.devices[s.device]->client.localActorNumber();

    for (int round = 0; round < eventsPerDevice; ++round) {
        for (const auto& s : seats) {
            auto& slot = net.devices[s.device];
            if (!slot || !slot->client.isInRoom()) continue;
            if (s.fate != Seat::Fate::Stays && round == eventsPerDevice / 2) {
                switch (s.fate) {
                    case Seat::Fate::LeavesTheRoom:
                        slot->client.leaveRoom(false);
                        break;
                    case Seat::Fate::Disconnects:
                        slot->client.disconnect();
                        break;
                    case Seat::Fate::IsTornDown:
                        slot.reset();
                        break;
                    case Seat::Fate::Stays:
                        break;
                }
                continue;
            }
            slot->client.raiseEvent(kEvent, std::vector<std::int32_t>{std::int32_t(s.device), round});
        }
        net.pumpOnce();
    }
    for (const auto& s : seats)
        if (s.fate == Seat::Fate::Stays)
            net.devices[s.device]->client.raiseEvent(kDone, std::int32_t(s.device));

    auto stays = [](const Seat& s) { return s.fate == Seat::Fate::Stays; };
    const auto stayersPerRoom = [&](int room) {
        return int(std::count_if(seats.begin(), seats.end(),
                                 [&](const Seat& s) { return s.room == room && stays(s); }));
    };
    // A torn-down device's goodbye is a single datagram that a busy server may miss; then its
    // room hears of it only when the peer times out.
    auto heardEveryLeaver = [&](const Seat& stayer, Device& d) {
        for (const auto& s : seats)
            if (s.room == stayer.room && !stays(s) &&
                !d.heard.heard("left " + std::to_string(actorOf[s.device])))
                return false;
        return true;
    };
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            return all([&](const Seat& s, Device& d) {
                return !stays(s) || (int(eventsWithCode(d.heard, kDone)) == stayersPerRoom(s.room) &&
                                     heardEveryLeaver(s, d));
            });
        },
        "every room's last events and departures", 30000));

    for (int r = 0; r < rooms; ++r) {
        SCOPED_TRACE("room " + std::to_string(r));
        const std::vector<ReceivedEvent>* reference = nullptr;
        for (const auto& s : seats) {
            if (s.room != r || !stays(s)) continue;
            Device& d = *net.devices[s.device];
            if (!reference) reference = &d.heard.events;
            EXPECT_EQ(d.heard.events, *reference) << "device " << s.device << " saw another order";
            EXPECT_EQ(d.client.players().size(), std::size_t(stayersPerRoom(r)));
        }
        ASSERT_NE(reference, nullptr);
        // Every member's events, in its own order; a stayer's are all there, exactly once.
        for (const auto& s : seats) {
            if (s.room != r) continue;
            std::vector<int> rounds;
            for (const auto& e : *reference)
                if (e.code == kEvent && e.sender == actorOf[s.device]) {
                    const auto& v = std::get<std::vector<std::int32_t>>(e.payload);
                    EXPECT_EQ(v[0], std::int32_t(s.device));
                    rounds.push_back(v[1]);
                }
            EXPECT_TRUE(std::is_sorted(rounds.begin(), rounds.end()));
            EXPECT_EQ(std::adjacent_find(rounds.begin(), rounds.end()), rounds.end()) << "an event twice";
            if (stays(s))
                EXPECT_EQ(rounds.size(), std::size_t(eventsPerDevice));
            else
                EXPECT_LE(rounds.size(), std::size_t(eventsPerDevice / 2));
        }
    }
}

TEST(Soak, SixtyDevicesInFifteenRooms) {
    soak(15, 40);
}

// Labelled "soak": scripts/test --soak.
TEST(LargeSoak, FourHundredDevicesInAHundredRooms) {
    soak(100, 120);
}

}  // namespace
}  // namespace zc::rooms::test
