#include "tests/services/rooms/enet/LoopbackRooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace zc::rooms::test {

std::size_t countOf(const RecordingListener& heard, std::string_view line) {
    return std::size_t(std::count(heard.lines.begin(), heard.lines.end(), line));
}

int indexOf(const RecordingListener& heard, std::string_view line) {
    auto it = std::find(heard.lines.begin(), heard.lines.end(), line);
    return it == heard.lines.end() ? -1 : int(it - heard.lines.begin());
}

Device::Device(EnetClientConfig config, const std::string& nickname)
    : world(1), client(world, std::move(config)) {
    client.setListener(&heard);
    client.setNickname(nickname);
}

PeerTimeouts testPeerTimeouts() {
    return PeerTimeouts{0, 1500, 3000};
}

Loopback::Loopback(EnetServerConfig config) {
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    config.peerTimeouts = testPeerTimeouts();
    std::string error;
    server_ = EnetServer::start(config, serverLog_, &error);
    if (!server_) throw std::runtime_error("the test server did not start: " + error);
}

EnetClientConfig Loopback::clientConfig() const {
    EnetClientConfig config;
    config.server = HostPort{"127.0.0.1", port()};
    config.peerTimeouts = testPeerTimeouts();
    return config;
}

Device& Loopback::device(const std::string& nickname) {
    EnetClientConfig config = clientConfig();
    // Every World here has the same seed, so the ids they would make up would be one id: and
    // the server tells a room's creator by it.
    config.userId = "test-user-" + std::to_string(devices.size() + 1);
    devices.push_back(std::make_unique<Device>(config, nickname));
    return *devices.back();
}

Device& Loopback::connected(const std::string& nickname, const std::string& version) {
    Device& d = device(nickname);
    d.client.connect(version);
    pumpUntil([&] { return d.client.isConnected(); }, "welcome for " + nickname);
    return d;
}

Device& Loopback::inRoom(const std::string& room, const std::string& nickname) {
    Device& d = connected(nickname);
    d.client.joinOrCreateRoom(room, RoomOptions{});
    pumpUntil([&] { return d.client.isInRoom(); }, nickname + " in room " + room);
    return d;
}

void Loopback::pumpOnce() {
    // A short wait for the server's socket keeps the loop from spinning flat out; every client
    // is serviced each round whatever the server saw.
    server_->poll(1);
    for (auto& pump : extraPumps_) pump();
    for (auto& d : devices)
        if (d) d->world.tick(1.0f / 60.0f);  // a test may tear a device down mid-way
}

bool Loopback::pumpUntil(const std::function<bool()>& done, std::string_view what, int wallMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "gave up after " << wallMs << " ms waiting for: " << what;
            return false;
        }
        pumpOnce();
    }
    return true;
}

}  // namespace zc::rooms::test
