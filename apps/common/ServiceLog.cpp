#include "apps/common/ServiceLog.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>

namespace zc::app {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

Log::Sink stderrSink(LogLevel maxLevel) {
    auto lock = std::make_shared<std::mutex>();
    return [lock, maxLevel](LogLevel level, std::string_view text) {
        if (level > maxLevel) return;
        std::lock_guard guard(*lock);
        std::cerr << utcNow() << ' ' << logLevelName(level) << ": " << text << '\n';
    };
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace zc::app
