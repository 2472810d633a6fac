// A service program (zento-boardd, zento-sociald, zento-roomd) running in the background, for tests
// of the real program: started with the flags and environment a test gives, its stderr read on a
// thread of its own so a chatty server never blocks on a full pipe. A test stops it with a signal
// and reads the exit status; the process is killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace zc::testing {

class ServiceProcess {
public:
    // env entries are set (or, with an empty value, unset) on top of this process's environment.
    ServiceProcess(const std::string& binary, const std::vector<std::string>& flags,
                   const std::map<std::string, std::string>& env = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The port of its "listening on ADDRESS:PORT" line; 0 when the line did not come within the wait.
    std::uint16_t waitForPort(std::chrono::seconds wait = std::chrono::seconds(20));
    // True once the output holds the text; false when it did not come within the wait.
    bool waitForOutput(const std::string& text, std::chrono::seconds wait = std::chrono::seconds(20));
    pid_t pid() const { return pid_; }
    // Sends the signal and waits for the exit: the exit code, or nothing when it did not exit in
    // time (then it is killed) or died of a signal.
    std::optional<int> stop(int signal, std::chrono::seconds wait = std::chrono::seconds(20));
    std::string output();

protected:
    // The number of the first "...:(PORT)" the pattern finds in the output; 0 when it did not come
    // within the wait or the output ended first.
    std::uint16_t waitForPortIn(const std::regex& line, std::chrono::seconds wait);

private:
    void readOutput(int fd);

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
};

}  // namespace zc::testing
