// The network's settings from the environment: each variable read in its own unit, and a value
// that does not parse or lies outside its range kept at the default with a warning.
#include <gtest/gtest.h>

#include <map>

#include "engine/Log.h"
#include "services/ads/LocalAdSettings.h"

namespace zc::ads {
namespace {

LocalAdSettings from(const std::map<std::string, std::string>& env, Log& log) {
    return LocalAdSettings::fromEnvironment(log, [&](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

TEST(AdSettings, EachVariableInItsOwnUnit) {
    Log log;
    const LocalAdSettings s = from({{"ZC_ADS_FILL", "0.25"},
                                    {"ZC_ADS_LOAD_MS", "1500"},
                                    {"ZC_ADS_CLOSE_MS", "0"},
                                    {"ZC_ADS_VIDEO_MS", "2000"}},
                                   log);
    EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.loadSeconds, 1.5f);
    EXPECT_FLOAT_EQ(s.closeDelaySeconds, 0);
    EXPECT_FLOAT_EQ(s.videoSeconds, 2);
    EXPECT_FALSE(log.contains("keeping the default"));
}

TEST(AdSettings, AValueOutOfRangeOrNotANumberKeepsTheDefault) {
    const LocalAdSettings defaults;
    struct Case {
        const char* name;
        const char* value;
        float LocalAdSettings::*field;
        float expected;
        bool warned;
    };
    const Case cases[] = {
        {"ZC_ADS_FILL", "0", &LocalAdSettings::fillRate, 0, false},
        {"ZC_ADS_FILL", "1", &LocalAdSettings::fillRate, 1, false},
        {"ZC_ADS_FILL", "1.5", &LocalAdSettings::fillRate, defaults.fillRate, true},
        {"ZC_ADS_FILL", "nan", &LocalAdSettings::fillRate, defaults.fillRate, true},
        {"ZC_ADS_FILL", "", &LocalAdSettings::fillRate, defaults.fillRate, true},
        {"ZC_ADS_LOAD_MS", "0", &LocalAdSettings::loadSeconds, 0, false},
        {"ZC_ADS_LOAD_MS", "-3", &LocalAdSettings::loadSeconds, defaults.loadSeconds, true},
        {"ZC_ADS_LOAD_MS", "12ms", &LocalAdSettings::loadSeconds, defaults.loadSeconds, true},
        {"ZC_ADS_VIDEO_MS", "0", &LocalAdSettings::videoSeconds, defaults.videoSeconds, true},
    };
    for (const Case& c : cases) {
        Log log;
        const LocalAdSettings s = from({{c.name, c.value}}, log);
        const std::string which = std::string(c.name) + "=" + c.value;
        EXPECT_FLOAT_EQ(s.*c.field, c.expected) << which;
        EXPECT_EQ(log.contains("keeping the default"), c.warned) << which;
    }
}

}  // namespace
}  // namespace zc::ads
