// Log lines about what clients did, at most a few per second of each kind.
//
// A client must not be able to fill the server's log by repeating a bad request: within one
// second of the caller's clock, lines of one kind beyond the budget are only counted, and the
// next line of that kind after the second is over is preceded by a "suppressed N" summary.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace zc::rooms {

class RateLimitedLog {
public:
    explicit RateLimitedLog(Log& log, int linesPerSecondPerKind = 5)
        : log_(log), budget_(linesPerSecondPerKind) {}

    // kind groups lines that share a budget ("flood", "refused", ...); text is the line itself.
    void write(std::int64_t nowMs, LogLevel level, std::string_view kind, std::string_view text);
    std::uint64_t suppressedTotal() const { return suppressedTotal_; }

private:
    struct Window {
        std::int64_t startMs = 0;
        int written = 0;
        std::uint64_t suppressed = 0;
    };

    Log& log_;
    int budget_;
    std::map<std::string, Window, std::less<>> windows_;
    std::uint64_t suppressedTotal_ = 0;
};

}  // namespace zc::rooms
