// When the room is quiet among some of its devices: their tables are then due to be equal.
//
// The room is quiet when every one of those devices has heard back every event it raised
// itself and all of them have handled the same number of events since the deal. (The room
// delivers every event to everyone in it in one order, so a device that has its own events back
// has everything raised before them; and everyone still in the match was in the room at the
// deal, since nobody joins after it.) A device that left is no longer asked: its undelivered
// events never arrive, and what it raised still reaches the others or nobody.
//
// The counts are the device's tap's, so an event raised on the client behind the tap would come
// back unannounced: whoever raises on a device's behalf raises on its rooms().
#pragma once

#include <vector>

namespace zc::devices {

class Device;

// False until every one of them has its controller and has heard the deal.
bool roomQuiet(const std::vector<const Device*>& devices);

}  // namespace zc::devices
