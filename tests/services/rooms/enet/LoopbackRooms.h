// Loopback harness for the ENet room service tests: a real EnetServer on a free port of
// 127.0.0.1, real EnetRoomClients each on a World of its own, and a pump that services the
// server and ticks every World until a condition holds (with a wall-clock bound that fails
// the test rather than hanging it).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/rooms/RoomService.h"
#include "services/rooms/enet/EnetRoomClient.h"
#include "services/rooms/enet/EnetServer.h"
#include "tests/services/rooms/RecordingListener.h"

namespace zc::rooms::test {

inline constexpr const char* kVersion = "1.0-test";

// How often, and first where, a device heard a line (see RecordingListener).
std::size_t countOf(const RecordingListener& heard, std::string_view line);
int indexOf(const RecordingListener& heard, std::string_view line);

// One device: a World, its room client and what its listener heard.
struct Device {
    Device(EnetClientConfig config, const std::string& nickname);
    World world;
    RecordingListener heard;
    EnetRoomClient client;
};

// Peers that stop acknowledging are dropped within 1.5 to 3 s, not the production 10 to 60.
PeerTimeouts testPeerTimeouts();

class Loopback {
public:
    explicit Loopback(EnetServerConfig config = {});

    EnetServer& server() { return *server_; }
    Log& serverLog() { return serverLog_; }
    std::uint16_t port() const { return server_->port(); }
    EnetClientConfig clientConfig() const;

    Device& device(const std::string& nickname = "player");
    // A device connected under the version and welcomed.
    Device& connected(const std::string& nickname = "player", const std::string& version = kVersion);
    // A device in the named room (join-or-create, no size limit), after its "joined".
    Device& inRoom(const std::string& room, const std::string& nickname = "player");

    // Something else to service in every round (raw peers).
    void alsoPump(std::function<void()> pump) { extraPumps_.push_back(std::move(pump)); }
    void pumpOnce();
    // Pumps until done() holds; a test failure naming `what`, and false, after wallMs.
    bool pumpUntil(const std::function<bool()>& done, std::string_view what, int wallMs = 8000);

    std::deque<std::unique_ptr<Device>> devices;  // a slot may be emptied to tear a device down

private:
    Log serverLog_;
    std::unique_ptr<EnetServer> server_;
    std::vector<std::function<void()>> extraPumps_;
};

}  // namespace zc::rooms::test
