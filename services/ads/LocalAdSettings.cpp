/*
 * Builds the settings by laying environment values over the struct's defaults, one variable at a
 * time. Each value goes through a lookup, a strict parse and a range check, and reaches its field
 * only if it passes them, so one bad variable leaves the others in effect.
 */
#include "services/ads/LocalAdSettings.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace zc::ads {

namespace {

// The whole text as a number, or nothing.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text left over after the number refuses the whole value, as in "800ms". NaN must be stopped
    // here, since it would pass both range comparisons in apply().
    if (end != text.c_str() + text.size() || value != value) return std::nullopt;
    return value;
}

void apply(Log& log, const LocalAdSettings::Lookup& lookup, const char* name, double min, double max,
           double scale, float& out) {
    const std::optional<std::string> text = lookup(name);
    if (!text) return;
    const std::optional<double> value = number(*text);
    if (!value || *value < min || *value > max) {
        log.warn(std::string("ads: ") + name + "=" + *text + " is not a number from " + std::to_string(min) +
                 " to " + std::to_string(max) + "; keeping the default");
        return;
    }
    // The range was checked in the variable's own unit, before scaling: ZC_ADS_LOAD_MS=1500 with
    // scale 0.001 stores 1.5 seconds.
    out = static_cast<float>(*value * scale);
}

}  // namespace

LocalAdSettings LocalAdSettings::fromEnvironment(Log& log, const Lookup& lookup) {
    LocalAdSettings s;
    constexpr double kLongest = 24.0 * 3600 * 1000;  // a day, in milliseconds: past that it is a typo
    apply(log, lookup, "ZC_ADS_FILL", 0, 1, 1, s.fillRate);
    apply(log, lookup, "ZC_ADS_LOAD_MS", 0, kLongest, 0.001, s.loadSeconds);
    apply(log, lookup, "ZC_ADS_CLOSE_MS", 0, kLongest, 0.001, s.closeDelaySeconds);
    apply(log, lookup, "ZC_ADS_VIDEO_MS", 1, kLongest, 0.001, s.videoSeconds);
    return s;
}

LocalAdSettings LocalAdSettings::fromEnvironment(Log& log) {
    return fromEnvironment(log, [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace zc::ads
