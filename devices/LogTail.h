// The last lines of a device's log, for the report of a failed match or test.
#pragma once

#include <cstddef>
#include <string>

namespace zc {
class World;
}

namespace zc::devices {

// Up to that many lines, oldest first, each as "    level: text" and a line break. A hostile
// device's refused events would fill them, so each run of refusals shows as its last line and
// a count of the others.
std::string logTail(World& world, std::size_t lines);

}  // namespace zc::devices
