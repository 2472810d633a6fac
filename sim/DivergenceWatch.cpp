#include "sim/DivergenceWatch.h"

#include "devices/Device.h"
#include "devices/Parting.h"
#include "devices/Quiet.h"
#include "match/PhotonManager.h"
#include "rules/TableDifference.h"

namespace zc::sim {

namespace {

constexpr double kRecheckSeconds = 0.5;

const ZentoTable& tableOf(const WatchedDevice& d) {
    return d.device->game()->table();
}

std::vector<const devices::Device*> devicesOf(const WatchedDevices& devices) {
    std::vector<const devices::Device*> in;
    for (const WatchedDevice& d : devices) in.push_back(d.device);
    return in;
}

}  // namespace

bool DivergenceWatch::quiet(const WatchedDevices& devices) {
    return devices::roomQuiet(devicesOf(devices));
}

bool DivergenceWatch::tablesEqual(const WatchedDevices& devices) {
    for (const WatchedDevice& d : devices)
        if (!d.device->game() || !(tableOf(d) == tableOf(devices[0]))) return false;
    return true;
}

std::optional<double> DivergenceWatch::nextRecheckAt() const {
    if (comparedAtEvents_ < 0 && !first_) return std::nullopt;
    return comparedAt_ + kRecheckSeconds;
}

void DivergenceWatch::check(double now, const WatchedDevices& devices) {
    if (diverged_ || devices.empty()) return;
    for (const WatchedDevice& d : devices)
        if (!d.device->game() || !d.device->game()->isGameStarted()) return;
    if (!quiet(devices)) return;
    const long long delivered = devices[0].device->heard().sinceDeal;
    if (!first_ && delivered == comparedAtEvents_ && now - comparedAt_ < kRecheckSeconds) return;
    comparedAtEvents_ = delivered;
    comparedAt_ = now;
    ++comparisons_;
    if (const auto k = devices::firstParted(devicesOf(devices))) {
        const WatchedDevice& reference = devices[0];
        const WatchedDevice& other = devices[*k];
        if (!first_)
            first_ = Sighting{now, devices::describeParting(reference.index, *reference.device, other.index,
                                                            *other.device, now)};
        if (now - first_->since < settleSeconds_) return;
        diverged_ = true;
        description_ = first_->description;
        if (now > first_->since)
            description_ += "; still at " + std::to_string(now) +
                            " s: " + describeDifference(tableOf(reference), tableOf(other));
        return;
    }
    if (first_) ++passing_;
    first_.reset();
}

}  // namespace zc::sim
