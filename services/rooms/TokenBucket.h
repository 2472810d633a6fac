// A token bucket: at most `burst` messages at once, refilled at `perSecond`.
//
// Each session of the room server has one, so a client that sends faster than any game needs
// is slowed down by having its excess dropped.
#pragma once

#include <cstdint>

namespace zc::rooms {

class TokenBucket {
public:
    TokenBucket(double perSecond, double burst, std::int64_t nowMs)
        : perSecond_(perSecond), burst_(burst), tokens_(burst), lastMs_(nowMs) {}

    // Takes one token if there is one.
    bool take(std::int64_t nowMs);

private:
    double perSecond_;
    double burst_;
    double tokens_;
    std::int64_t lastMs_;
};

}  // namespace zc::rooms
