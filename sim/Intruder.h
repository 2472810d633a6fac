// A hostile peer seated in a simulated match: a device whose game plays on normally while this
// object forges events beside it.
//
// The intruder's game sees its room service through the device's EventTap. The intruder raises
// its forgeries straight on the service behind the tap, at seeded-random moments (every few
// seconds, and just before its auto-player acts on its own turn or draw-four answer), so its
// game never knows of them; when a forgery comes back from the room, the tap keeps it from the
// game too. So its game's table follows the honest devices' as long as they refuse what it
// forged, and every forgery is aimed at the table as it really stands. A `silent` intruder
// holds back everything its game would send; `mix` also falls silent for one turn now and then.
//
// Own events come back from the room in the order they were raised, so each one returning is
// matched to the earliest raise with the same code and payload: the raises skipped over were
// dropped on the way (by the room's flood limit) and will never come.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/Random.h"
#include "sim/Forgeries.h"
#include "sim/IntruderKind.h"

namespace zc::devices {
class Device;
}

namespace zc::sim {

class Intruder {
public:
    // Hooks itself onto the device's tap; the device must outlive it.
    Intruder(IntruderKind kind, std::uint64_t seed, devices::Device& device);
    ~Intruder();
    Intruder(const Intruder&) = delete;
    Intruder& operator=(const Intruder&) = delete;

    // After the device's tick, with the match's game time: forges what is due.
    void tick(double now);

    IntruderKind kind() const { return kind_; }
    // Forgeries raised within the wire's limits while in the room (the room client refuses
    // the others before they leave the device).
    long long forged() const { return forged_; }
    // Events its game raised that were held back (silent).
    long long heldBack() const { return heldBack_; }
    // Was in the room and is not any more: the room shut it out for flooding, or it was dropped.
    bool outOfRoom() const { return wasInRoom_ && !inRoom(); }

private:
    struct Raised {
        std::uint8_t code;
        rooms::Payload payload;
        bool forged;
    };

    bool inRoom() const;
    ForgeryTarget target() const;
    void onTurnBegins(double now);
    void forge(IntruderKind kind);
    IntruderKind momentKind();
    double nextGap();
    int burstSize(const ForgeryTarget& target);
    void remember(std::uint8_t code, const rooms::Payload& payload, bool forged);
    bool holdRaise(std::uint8_t code, const rooms::Payload& payload);
    bool holdEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t sender);

    IntruderKind kind_;
    devices::Device& device_;
    Random random_;
    std::deque<Raised> onTheWay_;
    double nextAt_ = -1;
    double turnForgeryAt_ = -1;
    IntruderKind turnKind_ = IntruderKind::ILLEGAL;
    bool wasOwnTurn_ = false;
    bool wasAnswering_ = false;
    bool silentTurn_ = false;
    double silentSince_ = 0;
    bool wasInRoom_ = false;
    long long forged_ = 0;
    long long heldBack_ = 0;
};

}  // namespace zc::sim
