/*
 * Steps a shared clock, the hub that reads it and the devices held here. A driver may ask
 * idleTicks how many ticks nothing needs, then pass that number or fewer to skipTicks in place of
 * ticking.
 */
#include "devices/HubDevices.h"

namespace zc::devices {

HubDevices::HubDevices(rooms::RoomLimits limits, std::uint64_t seed)
    : seed_(seed), hub_([this] { return clock_.nowMs(); }, limits) {}

HubDevices::~HubDevices() {
    devices_.clear();
}

// The index is the number of devices held now: with seed 1 and two held, the next gets world seed
// 3 and "user2". Asking again before addDevice gives the same answer.
DeviceSetup HubDevices::nextSetup(bool gameScenes, std::string userId) const {
    DeviceSetup setup;
    setup.worldSeed = seed_ + static_cast<std::uint64_t>(deviceCount());
    setup.userId = userId.empty() ? "user" + std::to_string(deviceCount()) : std::move(userId);
    setup.gameScenes = gameScenes;
    setup.play.reset();
    setup.autoPlayer.reset();
    return setup;
}

Device& HubDevices::addDevice(const DeviceSetup& setup) {
    devices_.push_back(Device::onHub(hub_, setup));
    return *devices_.back();
}

void HubDevices::tick(float dtSeconds) {
    clock_.advance(dtSeconds);
    for (auto& device : devices_) device->tick(dtSeconds);
}

long long HubDevices::idleTicks(const std::vector<Device*>& devices, float dtSeconds, long long limit) {
    const std::uint64_t traffic = hub_.traffic();
    const bool carried = traffic != trafficSeen_;
    // Remembered even when the answer is 0, so the next ask looks only at newer traffic.
    trafficSeen_ = traffic;
    if (carried) return 0;
    std::optional<std::int64_t> due = hub_.nextDropMs();
    for (const Device* d : devices) {
        if (const rooms::HubRoomClient* client = d->hubClientIfAny())
            if (const auto next = hub_.nextDueMs(*client); next && (!due || *next < *due)) due = next;
        limit = std::min(limit, d->idleTicks(dtSeconds, limit));
        if (limit == 0) return 0;
    }
    if (!due) return limit;
    // The clock's own sums, stopping before the tick at whose end the answer is due.
    VirtualClock clock = clock_;
    // From time 0 with dt 1/60 and an answer due at 50 ms, the ticks end at 17, 33 and 50, so n is
    // 2.
    long long n = 0;
    while (n < limit) {
        clock.advance(dtSeconds);
        if (clock.nowMs() >= *due) break;
        ++n;
    }
    return n;
}

void HubDevices::skipTicks(long long n, float dtSeconds) {
    // Added step by step as tick() does, since one large step could round differently.
    for (long long i = 0; i < n; ++i) clock_.advance(dtSeconds);
    for (auto& device : devices_) device->skipTicks(n, dtSeconds);
}

void HubDevices::run(float seconds, float dtSeconds) {
    const double end = clock_.exactMs() + static_cast<double>(seconds) * 1000.0;
    // The 1e-6 ms slack keeps a rounding shortfall from costing an extra tick. dtSeconds must be
    // positive, or the end is never reached.
    do tick(dtSeconds);
    while (clock_.exactMs() + 1e-6 < end);
}

}  // namespace zc::devices
