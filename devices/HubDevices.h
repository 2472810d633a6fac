// Several devices in one process, meeting on the in-process room hub, on one virtual clock.
//
// tick() moves the clock and then ticks every device it holds in order, so all devices and the
// hub step in lockstep and a run replays exactly. Devices may also be made on hub() and held
// elsewhere (the simulator's matches hold theirs); they are then ticked by their holder after
// tick() has moved the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/Device.h"
#include "devices/VirtualClock.h"
#include "engine/World.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/rooms/HubRoomClient.h"
#include "services/rooms/RoomHub.h"

namespace zc::devices {

class HubDevices {
public:
    // seed: the first device's World seed; each further one is seeded with seed + its index.
    explicit HubDevices(rooms::RoomLimits limits = {}, std::uint64_t seed = 1);
    ~HubDevices();
    HubDevices(const HubDevices&) = delete;
    HubDevices& operator=(const HubDevices&) = delete;

    // The setup of the next device: its seed, user "user<index>" unless userId says otherwise
    // (the userId of another plays the same installation on a second connection), no nickname,
    // no play settings and no auto-player.
    DeviceSetup nextSetup(bool gameScenes, std::string userId = {}) const;
    Device& addDevice(const DeviceSetup& setup);

    int deviceCount() const { return static_cast<int>(devices_.size()); }
    Device& device(int i) { return *devices_.at(static_cast<std::size_t>(i)); }
    World& world(int i) { return device(i).world(); }
    rooms::HubRoomClient& client(int i) { return device(i).hubClient(); }
    MemoryPreferenceStore& prefs(int i) { return device(i).prefs(); }
    rooms::RoomHub& hub() { return hub_; }

    std::int64_t nowMs() const { return clock_.nowMs(); }
    // Advances the clock by dt, then ticks every device held here with dt, in order.
    void tick(float dtSeconds = 1.0f / 60.0f);
    // Ticks until seconds of virtual time have passed (at least one tick).
    void run(float seconds, float dtSeconds = 1.0f / 60.0f);
    // A couple of ticks: enough for requests made now to be answered when nothing is delayed.
    void settle() { run(0.05f); }

    // ---- leaving out idle ticks ----
    // Ticks of dt that may be left out from now on, at most limit, as far as the hub and these
    // devices go (held here or elsewhere; each must be ticked in every one of those ticks):
    // none when the hub carried anything since the last ask, else until an answer to one of
    // them or a cut link's notice comes due, and no further than each device allows.
    long long idleTicks(const std::vector<Device*>& devices, float dtSeconds, long long limit);
    // Moves the clock as n ticks would and counts them out on the devices held here.
    void skipTicks(long long n, float dtSeconds);

private:
    VirtualClock clock_;
    std::uint64_t seed_;
    std::uint64_t trafficSeen_ = 0;
    rooms::RoomHub hub_;
    // After the hub: the clients hang up before it goes.
    std::vector<std::unique_ptr<Device>> devices_;
};

}  // namespace zc::devices
