/*
 * Finds a device whose table differs from the first one's and words the difference for a report.
 * Both functions read the tables through game(), which must not be null.
 */
#include "devices/Parting.h"

#include <sstream>

#include "devices/Device.h"
#include "match/EventTable.h"
#include "match/PhotonManager.h"
#include "rules/TableDifference.h"

namespace zc::devices {

namespace {

// A code with no known shape still shows its number, as in "code (200)".
std::string eventName(std::uint8_t code) {
    const EventShape* shape = findEventShape(code);
    return (shape ? std::string(shape->name) : std::string("code")) + " (" + std::to_string(code) + ")";
}

}  // namespace

// The answer is a position in this vector, not a device's number in the match. An empty list or a
// single device gives none.
std::optional<std::size_t> firstParted(const std::vector<const Device*>& devices) {
    if (devices.empty()) return std::nullopt;
    const ZentoTable& first = devices[0]->game()->table();
    for (std::size_t k = 1; k < devices.size(); ++k)
        if (!(devices[k]->game()->table() == first)) return k;
    return std::nullopt;
}

std::string describeParting(int referenceIndex, const Device& reference, int otherIndex, const Device& other,
                            double now) {
    // The count and last event are read from the reference alone; "to each" holds because devices
    // that roomQuiet accepts have equal counts since the deal.
    const HeardEvents& last = reference.heard();
    std::ostringstream out;
    out << "devices " << referenceIndex << " and " << otherIndex << " differ at " << now << " s with "
        << last.sinceDeal << " events delivered to each since the deal, the last " << eventName(last.lastCode)
        << " from actor " << last.lastSender << ": "
        << describeDifference(reference.game()->table(), other.game()->table());
    return out.str();
}

}  // namespace zc::devices
