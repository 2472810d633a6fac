// zento-roomd running in the background on a free loopback port, for tests that play against
// the real server. Its stderr is read on a thread of its own, so a chatty server never blocks
// on a full pipe; the process is killed and reaped when the object goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/support/ServiceProcess.h"

namespace zc::testing {

class RoomdProcess : public ServiceProcess {
public:
    explicit RoomdProcess(const std::string& binary);

    // The port of its "listening on" line; 0 when the line did not come within the wait.
    std::uint16_t waitForPort(std::chrono::seconds wait = std::chrono::seconds(10));
};

}  // namespace zc::testing
