// Several devices on the in-process room hub, each opening the real scene "multiplayer" when the
// test says so, on one virtual clock. Built on HubDevices, whose devices carry the game's
// scenes; adds pointer clicks, and keeps the devices that departed out of the quiet room.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "devices/HubDevices.h"
#include "match/AutoPlayer.h"
#include "progression/GameSettings.h"

namespace zc {
class GameObject;
class PhotonManager;
}  // namespace zc

namespace zc::testing {

class HubTable {
public:
    explicit HubTable(int devices, std::uint64_t seed = 1);
    HubTable(const HubTable&) = delete;
    HubTable& operator=(const HubTable&) = delete;

    devices::HubDevices& harness() { return harness_; }
    int size() const { return harness_.deviceCount(); }
    World& world(int i) { return harness_.world(i); }

    // Sets the play settings as the menu would and opens the scene on device i.
    void open(int i, GameMode mode, const std::string& roomCode = "", std::int32_t bet = 250);
    // The device's controller; null before its scene is open.
    PhotonManager* photon(int i);
    bool inRoom(int i);
    // Hands device i to an auto-player that survives the scene load.
    AutoPlayer& autoPlay(int i, AutoPlayerOptions options);

    void tick() { harness_.tick(); }
    void run(float seconds) { harness_.run(seconds); }
    // Ticks until done() holds or maxSeconds have passed; answers done().
    bool runUntil(const std::function<bool()>& done, float maxSeconds);
    // A press and release in the middle of a UI object's rectangle on device i.
    bool click(int i, GameObject* uiObject);

    // The room is quiet among the devices in it that have their scene open (devices/Quiet.h).
    bool quiet();

    // Device i leaves the match by the quit panel's button, as a person giving up does.
    void leave(int i);
    // Device i's connection is cut (RoomHub::dropConnection).
    void drop(int i);
    // Devices that left or lost their connection take no part in quiet() any more.
    bool departed(int i) const { return departed_.count(i) > 0; }

private:
    devices::HubDevices harness_;
    std::set<int> departed_;
};

}  // namespace zc::testing
