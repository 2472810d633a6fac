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
// Devices may leave on the match's LeavePlan: by the in-match menu's quit or by a dropped
// connection, before the deal or into play. A fourth device, whose arrival would fill the room
// and start the deal, waits while one in the room is still to leave before the deal (in a
// random match at most ten seconds, before the bots close the room).
//
// A device that left is out for the rest of the
// match: it is ticked a moment longer (so its game takes in the lost connection and shows its
// no-connection panel) and then left idle, and no check asks it anything. The exception is a
// private room's creator whose connection drops before the deal: its game connects again and
// rejoins the room by its code, so it stays in the match. In a private match the creator's
// auto-player presses start once every device still in the match waits in the room (and none
// that is to leave before the deal is still there); a creator left alone gives up and quits,
// and devices whose creator left before the deal give up too, as people would.
//
// A match may seat an intruder (see Intruder.h): a hostile device that enters after all the
// others, so it is never the room's master (in a private match it joins by the code, and the
// creator's start waits for it). It is no device of the match's checks: its table is not
// compared, its own events need not come back for the room to be quiet, the events it sends
// are no sign of progress, and its game need not reach the end.
//
// After every tick a DivergenceWatch compares the tables of the devices still in the match
// when the room is quiet among them; a lasting difference marks the match diverged and ends
// it. It has completed when every device still in it has its game over, the room is quiet
// among them and their last tables and rankings agree, or when every device has left. A
// match in which nothing has happened for a long while, or that runs past the time cap, ends
// as not completed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/Device.h"
#include "sim/DivergenceWatch.h"
#include "sim/IntruderKind.h"
#include "sim/LeavePlan.h"

namespace zc::sim {

class Intruder;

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
    double settleSeconds = 1;  // see DivergenceWatch
    // Chance of each device leaving; the plan is drawn from the seed (see LeavePlan)...
    double leaveRate = 0;
    // ...unless it is given here.
    std::optional<LeavePlan> leaves;
    // A hostile device seated after the others; it needs a free seat (devices 3 at most).
    std::optional<IntruderKind> intruder;
};

struct MatchResult {
    int index = 0;
    bool completed = false;
    bool diverged = false;
    long long eventsDelivered = 0;     // summed over the devices
    long long comparisons = 0;         // quiet moments at which the tables were compared
    long long passingDifferences = 0;  // differences gone by a later quiet moment
    long long peoplePlays = 0;         // cards the devices' own players played (their auto-players)
    long long turnsTimedOut = 0;       // turns that ran out of time, anyone's
    double seconds = 0;                // game time the match took
    // Departures that took place (a planned one after the game was over does not).
    int leftByQuit = 0;       // the in-match menu's quit, giving up included
    int leftByDrop = 0;       // a dropped connection, the creator's that came back included
    int leftBeforeDeal = 0;   // of both, those before the deal
    int creatorRejoined = 0;  // a private room's creator that dropped before the deal and came back
    int gaveUp = 0;           // quit because the private match could not start any more
    // With an intruder: the events it forged, and the events refused by the first device still
    // in the match at its end (device 0 when none is).
    long long forged = 0;
    long long refused = 0;
    bool intruderShutOut = false;  // the room shut the intruder out (for flooding)
    // Empty for a completed match; otherwise what went wrong, each device's state and the
    // last lines of its log.
    std::string failure;
};

class SimMatch {
public:
    using DeviceMaker = std::function<std::unique_ptr<devices::Device>(const devices::DeviceSetup&)>;

    SimMatch(const MatchPlan& plan, const DeviceMaker& makeDevice);
    ~SimMatch();
    SimMatch(const SimMatch&) = delete;
    SimMatch& operator=(const SimMatch&) = delete;

    void tick(float dtSeconds);
    // Ticks of dt that may be left out from now on, at most limit, as far as this match's
    // devices and its own timed steps go (a planned departure, the end of a linger, the
    // watch's next look, the end checks' time limits): none in a match with an intruder, and
    // none after a tick in which the match itself did something to its devices. The hub's
    // part is the caller's (HubDevices::idleTicks with tickedDevices()).
    long long idleTicks(float dtSeconds, long long limit) const;
    // The devices tick() would tick now.
    void tickedDevices(std::vector<devices::Device*>& out) const;
    // Counts n ticks out on those devices and on the match's clock.
    void skipTicks(long long n, float dtSeconds);
    bool done() const { return done_; }
    const MatchResult& result() const { return result_; }

    int deviceCount() const { return static_cast<int>(devices_.size()); }
    devices::Device& device(int i) { return *devices_.at(static_cast<std::size_t>(i)); }
    const LeavePlan& leavePlan() const { return leavePlan_; }
    // Still in the match: not left (a device yet to enter is in it).
    bool stillIn(int i) const { return !states_.at(static_cast<std::size_t>(i)).left; }
    // Null in a match without one.
    devices::Device* intruderDevice() { return intruderDevice_.get(); }
    const Intruder* intruder() const { return intruder_.get(); }
    // Its actor number since it was first seen in the room; 0 before.
    std::int32_t intruderActor() const { return intruderActor_; }

private:
    struct DeviceState {
        double inRoomAt = -1;  // game time first seen in its room
        double dealtAt = -1;   // game time its game was first seen started
        bool left = false;
        bool gaveUp = false;
        bool rejoining = false;  // a private creator's drop before the deal: it comes back
        std::optional<LeavePath> leftBy;
        bool leftBeforeDeal = false;
        double leftAt = -1;
    };

    // Device k is ticked: in the match, or still lingering after it left.
    bool ticks(std::size_t k) const;
    void enterNextDevice();
    void enterIntruder();
    // The intruder is in the room (counted among its players).
    bool intruderInRoom() const;
    bool holdsArrival(std::size_t k) const;
    void noteMoments();
    void carryOutLeaves();
    void leave(std::size_t k, LeavePath path);
    void giveUp(std::size_t k);
    void followPrivateStart();
    WatchedDevices stillInMatch() const;
    bool checkRooms();
    void checkEnd();
    bool allGamesOver(const WatchedDevices& devices) const;
    long long eventsDelivered() const;
    long long progress() const;
    void finish(bool completed, const std::string& failure);
    std::string report() const;

    MatchPlan plan_;
    LeavePlan leavePlan_;
    std::vector<std::unique_ptr<devices::Device>> devices_;
    std::vector<DeviceState> states_;
    // Declared in this order so the intruder unhooks itself from its device before the device goes.
    std::unique_ptr<devices::Device> intruderDevice_;
    std::unique_ptr<Intruder> intruder_;
    std::int32_t intruderActor_ = 0;  // its actor number once it is in the room
    DivergenceWatch watch_;
    MatchResult result_;
    bool done_ = false;
    double elapsed_ = 0;
    long long lastProgress_ = -1;
    double lastProgressAt_ = 0;
    double overSince_ = -1;  // when every game was first seen over
    bool roomsChecked_ = false;
    bool acted_ = false;  // this tick, the match entered, took out or started a device itself
};

}  // namespace zc::sim
