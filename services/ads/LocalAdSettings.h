// How the local ad network behaves, so the game's every path (served, not served, still
// loading) can be seen on a desktop and tested. Times are World (game) time.
//
// Environment variables read by fromEnvironment(), each optional; a value that does not parse
// or lies outside its range is ignored (with a warning in the log) and the default kept:
//   ZC_ADS_FILL=0..1        the share of loads that are served (1: every one, 0: none)
//   ZC_ADS_LOAD_MS=N        how long a load takes, in milliseconds (0: the next frame)
//   ZC_ADS_CLOSE_MS=N       how long an interstitial stays before its close button shows
//   ZC_ADS_VIDEO_MS=N       how long a rewarded video runs before it pays (at least 1)
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zc {
class Log;
}

namespace zc::ads {

struct LocalAdSettings {
    float fillRate = 1.0f;
    float loadSeconds = 0.8f;
    float closeDelaySeconds = 5.0f;
    float videoSeconds = 15.0f;
    // What a video watched to the end pays, as the network reports it.
    std::string rewardType = "coins";
    int rewardAmount = 500;

    // The defaults with the variables above applied; `lookup` stands in for getenv.
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
    static LocalAdSettings fromEnvironment(Log& log, const Lookup& lookup);
    static LocalAdSettings fromEnvironment(Log& log);
};

}  // namespace zc::ads
