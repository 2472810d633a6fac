// Several devices in one process, meeting on the in-process room hub, on one virtual clock.
//
// Each device is a World with a HubRoomClient (provided as its RoomService) and an in-memory
// preference store. tick() moves the clock and then ticks every World in order, so all
// devices and the hub step in lockstep and a run replays exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/rooms/HubRoomClient.h"
#include "services/rooms/RoomHub.h"

namespace zc::testing {

class HubHarness {
public:
    struct Device {
        std::unique_ptr<World> world;
        std::unique_ptr<MemoryPreferenceStore> prefs;
        std::unique_ptr<rooms::HubRoomClient> client;
    };

    // devices: how many to start with; each World is seeded with seed + its index.
    explicit HubHarness(int devices = 0, rooms::RoomLimits limits = {}, std::uint64_t seed = 1);
    ~HubHarness();

    // A further device. userId empty: "user<index>". A device with the userId of another plays
    // the same installation on a second connection.
    Device& addDevice(std::string userId = {});

    int deviceCount() const { return static_cast<int>(devices_.size()); }
    World& world(int i) { return *devices_.at(i).world; }
    rooms::HubRoomClient& client(int i) { return *devices_.at(i).client; }
    MemoryPreferenceStore& prefs(int i) { return *devices_.at(i).prefs; }
    rooms::RoomHub& hub() { return hub_; }

    std::int64_t nowMs() const { return nowMs_; }
    // Advances the clock by dt, then ticks every World with dt, in device order.
    void tick(float dtSeconds = 1.0f / 60.0f);
    // Ticks until seconds of virtual time have passed (at least one tick).
    void run(float seconds, float dtSeconds = 1.0f / 60.0f);
    // A couple of ticks: enough for requests made now to be answered when nothing is delayed.
    void settle() { run(0.05f); }

private:
    std::int64_t nowMs_ = 0;
    double exactMs_ = 0;  // the clock before rounding, so many small ticks add up right
    std::uint64_t seed_;
    rooms::RoomHub hub_;
    std::vector<Device> devices_;
};

}  // namespace zc::testing
