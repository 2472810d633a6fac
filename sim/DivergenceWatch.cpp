#include "sim/DivergenceWatch.h"

#include <sstream>

#include "devices/Device.h"
#include "devices/Quiet.h"
#include "match/EventTable.h"
#include "match/PhotonManager.h"
#include "rules/TableDifference.h"

namespace zc::sim {

namespace {

constexpr double kRecheckSeconds = 0.5;

std::string eventName(std::uint8_t code) {
    const EventShape* shape = findEventShape(code);
    return (shape ? std::string(shape->name) : std::string("code")) + " (" + std::to_string(code) + ")";
}

std::string describe(const WatchedDevice& reference, const WatchedDevice& other, double now) {
    const PhotonManager& a = *reference.device->game();
    const PhotonManager& b = *other.device->game();
    const devices::HeardEvents& last = reference.device->heard();
    std::ostringstream out;
    out << "devices " << reference.index << " and " << other.index << " differ at " << now << " s with "
        << last.sinceDeal << " events delivered to each since the deal, the last " << eventName(last.lastCode)
        << " from actor " << last.lastSender << ": " << describeDifference(a.table(), b.table());
    return out.str();
}

const ZentoTable& tableOf(const WatchedDevice& d) {
    return d.device->game()->table();
}

}  // namespace

bool DivergenceWatch::quiet(const WatchedDevices& devices) {
    std::vector<const devices::Device*> in;
    for (const WatchedDevice& d : devices) in.push_back(d.device);
    return devices::roomQuiet(in);
}

bool DivergenceWatch::tablesEqual(const WatchedDevices& devices) {
    for (const WatchedDevice& d : devices)
        if (!d.device->game() || !(tableOf(d) == tableOf(devices[0]))) return false;
    return true;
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
    const std::uint64_t digest = tableOf(devices[0]).digest();
    for (std::size_t k = 1; k < devices.size(); ++k) {
        if (tableOf(devices[k]).digest() == digest) continue;
        if (!first_) first_ = Sighting{now, describe(devices[0], devices[k], now)};
        if (now - first_->since < settleSeconds_) return;
        diverged_ = true;
        description_ = first_->description;
        if (now > first_->since)
            description_ += "; still at " + std::to_string(now) + " s: " +
                            describeDifference(tableOf(devices[0]), tableOf(devices[k]));
        return;
    }
    if (first_) ++passing_;
    first_.reset();
}

}  // namespace zc::sim
