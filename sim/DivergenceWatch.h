// Compares the tables of the devices still in a match whenever the room is quiet among them.
//
// The tables are then due to be equal (see devices/Quiet.h). A few of the game's steps are not
// events but the same step run on every device a moment after an event (the first card turned
// up half a second after its event, the turn order started when that card's flight lands), and
// devices that heard the event a frame apart take such a step a frame apart. So a difference counts only when
// it outlives the settle time at every quiet moment that follows; one that is gone at a later quiet moment
// was such a step in flight.
//
// A quiet room is compared when an event has been delivered since the last comparison, and
// otherwise every half second of game time for the steps that follow events on timers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zc {
class PhotonManager;
}

namespace zc::devices {
class Device;
}

namespace zc::sim {

// A device still in the match, with its number in the match for the reports.
struct WatchedDevice {
    int index = 0;
    devices::Device* device = nullptr;
};
using WatchedDevices = std::vector<WatchedDevice>;

class DivergenceWatch {
public:
    explicit DivergenceWatch(double settleSeconds) : settleSeconds_(settleSeconds) {}

    // After every tick, with the match's game time and the devices still in it. Compares
    // nothing before every one of them has heard the deal and started its game.
    void check(double now, const WatchedDevices& devices);

    static bool quiet(const WatchedDevices& devices);
    // Every device has a controller and all their tables are equal now.
    static bool tablesEqual(const WatchedDevices& devices);
    bool diverged() const { return diverged_; }
    // A difference seen and not yet settled (nor gone).
    bool differencePending() const { return first_.has_value(); }
    // The first sighting of the difference that made the match diverge: which devices, after
    // which event, and which fields.
    const std::string& description() const { return description_; }
    long long comparisons() const { return comparisons_; }
    // Differences that were gone at a later quiet moment (steps in flight).
    long long passingDifferences() const { return passing_; }
    // When a quiet room is compared again without a new event; absent before the first time.
    std::optional<double> nextRecheckAt() const;

private:
    struct Sighting {
        double since;
        std::string description;
    };

    double settleSeconds_;
    std::optional<Sighting> first_;
    bool diverged_ = false;
    std::string description_;
    long long comparisons_ = 0;
    long long passing_ = 0;
    long long comparedAtEvents_ = -1;
    double comparedAt_ = 0;
};

}  // namespace zc::sim
