#include "sim/LeavePlan.h"

#include <algorithm>

#include "engine/Random.h"
#include "sim/Seeds.h"

namespace zc::sim {

namespace {

// The plan's own stream of the match seed, apart from the devices' and auto-players' streams.
constexpr std::uint64_t kLeaveStream = 0x4c45415645ull;

}  // namespace

int LeavePlan::leavers() const {
    return int(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d.has_value(); }));
}

int LeavePlan::leaversBy(LeavePath path) const {
    return int(std::count_if(devices.begin(), devices.end(),
                             [path](const auto& d) { return d && d->path == path; }));
}

LeavePlan planLeaves(std::uint64_t matchSeed, int devices, double rate, const LeaveWindows& windows) {
    LeavePlan plan;
    plan.devices.resize(std::size_t(std::max(devices, 0)));
    if (rate <= 0) return plan;
    Random random(deriveSeed(matchSeed, kLeaveStream));
    std::vector<std::size_t> leavers;
    for (std::size_t k = 0; k < plan.devices.size(); ++k) {
        // value() is below 1, so a rate of 1 makes everybody leave.
        if (double(random.value()) >= rate) continue;
        PlannedLeave leave;
        leave.moment = random.range(0, 2) == 0 ? LeaveMoment::BEFORE_DEAL : LeaveMoment::AFTER_DEAL;
        const double window =
            leave.moment == LeaveMoment::BEFORE_DEAL ? windows.beforeDealSeconds : windows.afterDealSeconds;
        leave.afterSeconds = double(random.value()) * window;
        plan.devices[k] = leave;
        leavers.push_back(k);
    }
    // Half of the leavers drop their connection, chosen by a shuffle; an odd one out goes to
    // either side at random.
    for (std::size_t i = leavers.size(); i > 1; --i)
        std::swap(leavers[i - 1], leavers[std::size_t(random.range(0, int(i)))]);
    std::size_t drops = leavers.size() / 2;
    if (leavers.size() % 2 == 1 && random.range(0, 2) == 0) ++drops;
    for (std::size_t i = 0; i < drops; ++i) plan.devices[leavers[i]]->path = LeavePath::DROP;
    return plan;
}

const char* leavePathName(LeavePath path) {
    return path == LeavePath::QUIT ? "quit" : "dropped";
}

const char* leaveMomentName(LeaveMoment moment) {
    return moment == LeaveMoment::BEFORE_DEAL ? "before the deal" : "after the deal";
}

}  // namespace zc::sim
