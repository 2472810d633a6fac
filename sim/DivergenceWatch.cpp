#include "sim/DivergenceWatch.h"

#include <sstream>

#include "match/EventTable.h"
#include "match/PhotonManager.h"
#include "sim/SimDevice.h"
#include "sim/TableDiff.h"

namespace zc::sim {

namespace {

constexpr double kRecheckSeconds = 0.5;

std::string eventName(std::uint8_t code) {
    const EventShape* shape = findEventShape(code);
    return (shape ? std::string(shape->name) : std::string("code")) + " (" + std::to_string(code) + ")";
}

std::string describe(SimDevice& reference, std::size_t k, SimDevice& other, double now) {
    const PhotonManager& a = *reference.game();
    const PhotonManager& b = *other.game();
    const HeardEvents& last = reference.heard();
    std::ostringstream out;
    out << "devices 0 and " << k << " differ at " << now << " s with " << a.eventsHandled()
        << " events delivered to each, the last " << eventName(last.lastCode) << " from actor " << last.lastSender
        << ": " << describeTableDifference(a.table(), b.table());
    return out.str();
}

}  // namespace

bool DivergenceWatch::quiet(const std::vector<SimDevice*>& devices) {
    long long raised = 0;
    for (SimDevice* d : devices) {
        if (!d->game()) return false;
        raised += d->game()->eventsRaised();
    }
    for (SimDevice* d : devices)
        if (d->game()->eventsHandled() != raised) return false;
    return true;
}

bool DivergenceWatch::tablesEqual(const std::vector<SimDevice*>& devices) {
    for (SimDevice* d : devices)
        if (!d->game() || !(d->game()->table() == devices[0]->game()->table())) return false;
    return true;
}

void DivergenceWatch::check(double now, const std::vector<SimDevice*>& devices) {
    if (diverged_ || devices.empty()) return;
    for (SimDevice* d : devices)
        if (!d->game() || !d->game()->isGameStarted()) return;
    if (!quiet(devices)) return;
    const long long delivered = devices[0]->game()->eventsHandled();
    if (!first_ && delivered == comparedAtEvents_ && now - comparedAt_ < kRecheckSeconds) return;
    comparedAtEvents_ = delivered;
    comparedAt_ = now;
    ++comparisons_;
    const std::uint64_t digest = devices[0]->game()->table().digest();
    for (std::size_t k = 1; k < devices.size(); ++k) {
        if (devices[k]->game()->table().digest() == digest) continue;
        if (!first_) first_ = Sighting{now, describe(*devices[0], k, *devices[k], now)};
        if (now - first_->since < settleSeconds_) return;
        diverged_ = true;
        description_ = first_->description;
        if (now > first_->since)
            description_ += "; still at " + std::to_string(now) + " s: " +
                            describeTableDifference(devices[0]->game()->table(), devices[k]->game()->table());
        return;
    }
    if (first_) ++passing_;
    first_.reset();
}

}  // namespace zc::sim
