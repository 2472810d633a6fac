/*
 * Checks each device for its controller, the deal, no own events outstanding and an equal count;
 * an empty list is quiet.
 */
#include "devices/Quiet.h"

#include "devices/Device.h"

namespace zc::devices {

bool roomQuiet(const std::vector<const Device*>& devices) {
    for (const Device* d : devices) {
        if (!d->game() || !d->dealHeard() || d->ownEventsOnTheWay() != 0) return false;
        if (d->heard().sinceDeal != devices[0]->heard().sinceDeal) return false;
    }
    return true;
}

}  // namespace zc::devices
