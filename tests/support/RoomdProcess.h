// zento-roomd running in the background on a free loopback port, for tests that play against
// the real server. Its stderr is read on a thread of its own, so a chatty server never blocks
// on a full pipe; the process is killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace zc::testing {

class RoomdProcess {
public:
    explicit RoomdProcess(const std::string& binary);
    ~RoomdProcess();
    RoomdProcess(const RoomdProcess&) = delete;
    RoomdProcess& operator=(const RoomdProcess&) = delete;

    // The port of its "listening on" line; 0 when the line did not come within the wait.
    std::uint16_t waitForPort(std::chrono::seconds wait = std::chrono::seconds(10));
    std::string output();

private:
    void readOutput(int fd);

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
};

}  // namespace zc::testing
