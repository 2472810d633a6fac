#include "services/store/StoreFailureSettings.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace zc {

namespace {

bool readFlag(Log& log, const char* name, bool fallback) {
    const char* raw = std::getenv(name);
    if (!raw) return fallback;
    const std::string_view value(raw);
    if (value == "1") return true;
    if (value == "0" || value.empty()) return false;
    log.warn(std::string("store: ") + name + " is neither 0 nor 1; ignored");
    return fallback;
}

}  // namespace

StoreFailureSettings StoreFailureSettings::fromEnvironment(Log& log) {
    StoreFailureSettings s;
    s.failInitialization = readFlag(log, "ZC_STORE_FAIL_INIT", false);
    s.declinePayments = readFlag(log, "ZC_STORE_DECLINE", false);
    if (const char* raw = std::getenv("ZC_STORE_DELAY_MS")) {
        const std::string_view value(raw);
        int ms = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
        if (ec != std::errc() || end != value.data() + value.size() || ms < 0 || ms > kMaxDelayMs)
            log.warn("store: ZC_STORE_DELAY_MS is not a number of milliseconds from 0 to 60000; ignored");
        else
            s.answerDelayMs = ms;
    }
    return s;
}

}  // namespace zc
