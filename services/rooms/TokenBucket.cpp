#include "services/rooms/TokenBucket.h"

#include <algorithm>

namespace zc::rooms {

bool TokenBucket::take(std::int64_t nowMs) {
    // A clock that steps back refills nothing rather than draining the bucket.
    if (nowMs > lastMs_) {
        tokens_ = std::min(burst_, tokens_ + perSecond_ * static_cast<double>(nowMs - lastMs_) / 1000.0);
        lastMs_ = nowMs;
    }
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
}

}  // namespace zc::rooms
