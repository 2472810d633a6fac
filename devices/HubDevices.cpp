#include "devices/HubDevices.h"

namespace zc::devices {

HubDevices::HubDevices(rooms::RoomLimits limits, std::uint64_t seed)
    : seed_(seed), hub_([this] { return clock_.nowMs(); }, limits) {}

HubDevices::~HubDevices() {
    devices_.clear();
}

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

void HubDevices::run(float seconds, float dtSeconds) {
    const double end = clock_.exactMs() + static_cast<double>(seconds) * 1000.0;
    do tick(dtSeconds);
    while (clock_.exactMs() + 1e-6 < end);
}

}  // namespace zc::devices
