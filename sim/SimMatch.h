// One simulated match: N devices that meet in one room and play it to the end.
//
// Every match has a version string of its own, so its devices never meet another match's
// room even on a shared hub or server. A random match (the default) is N devices asking for a
// random room, bots filling the empty seats after the game's wait; a private match is device
// 0 creating a room, the others joining it by its code, and device 0's auto-player pressing
// the start button once all N wait. Devices enter one after the other, each once the previous
// one is in its room, so they always find the same room (two devices asking at the same
// moment would both be told there is none and each create one).
//
// After every tick a DivergenceWatch compares the devices' tables when the room is quiet; a
// lasting difference marks the match diverged and ends it. It has completed when every
// device's game is over, every event raised has been delivered everywhere and the last tables
// and rankings agree. A match in which nothing has happened for a long while, or that runs
// past the time cap, ends as not completed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/DivergenceWatch.h"
#include "sim/SimDevice.h"

namespace zc::sim {

struct MatchPlan {
    int index = 0;
    std::uint64_t seed = 1;
    int devices = 2;  // 1 to 4; a private match needs 2 or more
    bool privateMatch = false;
    std::string version = "sim";
    std::int32_t bet = coinsOf(Bet::BET_250);
    // Game seconds; a stalled match costs this much before it is given up.
    double maxSeconds = 3600;
    double idleSeconds = 300;  // without a single delivered event or auto-player action
    double settleSeconds = 1;   // see DivergenceWatch
};

struct MatchResult {
    int index = 0;
    bool completed = false;
    bool diverged = false;
    long long eventsDelivered = 0;  // summed over the devices
    long long comparisons = 0;      // quiet moments at which the tables were compared
    long long passingDifferences = 0;  // differences gone by a later quiet moment
    long long peoplePlays = 0;    // cards the devices' own players played (their auto-players)
    long long turnsTimedOut = 0;  // turns that ran out of time, anyone's
    double seconds = 0;             // game time the match took
    // Empty for a completed match; otherwise what went wrong, each device's state and the
    // last lines of its log.
    std::string failure;
};

class SimMatch {
public:
    using DeviceMaker = std::function<std::unique_ptr<SimDevice>(const SimDeviceSetup&)>;

    SimMatch(const MatchPlan& plan, const DeviceMaker& makeDevice);
    ~SimMatch();
    SimMatch(const SimMatch&) = delete;
    SimMatch& operator=(const SimMatch&) = delete;

    void tick(float dtSeconds);
    bool done() const { return done_; }
    const MatchResult& result() const { return result_; }

    int deviceCount() const { return static_cast<int>(devices_.size()); }
    SimDevice& device(int i) { return *devices_.at(static_cast<std::size_t>(i)); }

private:
    void enterNextDevice();
    bool checkRooms();
    void checkEnd();
    bool allGamesOver() const;
    long long eventsDelivered() const;
    long long progress() const;
    void finish(bool completed, const std::string& failure);
    std::string report() const;

    MatchPlan plan_;
    std::vector<std::unique_ptr<SimDevice>> devices_;
    std::vector<SimDevice*> deviceList_;
    DivergenceWatch watch_;
    MatchResult result_;
    bool done_ = false;
    double elapsed_ = 0;
    long long lastProgress_ = -1;
    double lastProgressAt_ = 0;
    double overSince_ = -1;  // when every game was first seen over
    bool roomsChecked_ = false;
};

}  // namespace zc::sim
