// Who leaves a simulated match, how and when: drawn from the match's seed, so a run on the hub
// replays its departures exactly.
//
// Every device leaves independently with the leave rate. A leaver leaves either before the
// deal (a number of seconds after it is in its room: while the room waits for people or the
// bots fill it in) or after it (a number of seconds into play). Half of the leavers, chosen at
// random (an odd one out goes either way), take the game's own way out, the in-match menu's
// quit; the others lose their connection without a word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zc::sim {

enum class LeavePath : std::uint8_t { QUIT, DROP };
enum class LeaveMoment : std::uint8_t { BEFORE_DEAL, AFTER_DEAL };

struct PlannedLeave {
    LeavePath path = LeavePath::QUIT;
    LeaveMoment moment = LeaveMoment::AFTER_DEAL;
    // Game seconds after the device is in its room (before the deal) or after the deal.
    double afterSeconds = 0;

    bool operator==(const PlannedLeave&) const = default;
};

// Game seconds a planned departure falls in: before the deal it comes within the wait for
// people and the bot fill-in, after it within the first minute of play (a match without bots
// lasts about a minute, one with bots three or four).
struct LeaveWindows {
    double beforeDealSeconds = 20;
    double afterDealSeconds = 60;
};

struct LeavePlan {
    // One entry per device; empty for a device that stays to the end.
    std::vector<std::optional<PlannedLeave>> devices;

    int leavers() const;
    int leaversBy(LeavePath path) const;
    bool operator==(const LeavePlan&) const = default;
};

// rate is the chance of each device leaving, 0 to 1.
LeavePlan planLeaves(std::uint64_t matchSeed, int devices, double rate, const LeaveWindows& windows = {});

const char* leavePathName(LeavePath path);
const char* leaveMomentName(LeaveMoment moment);

}  // namespace zc::sim
