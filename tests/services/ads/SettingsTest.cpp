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

TEST(AdSettings, ReadFromTheEnvironment) {
    const LocalAdSettings defaults;
    struct Case {
        std::map<std::string, std::string> env;
        float fill, load, close, video;
        bool warned;
    };
    const Case cases[] = {
        {{}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds, defaults.videoSeconds, false},
        {{{"ZC_ADS_FILL", "0.25"}, {"ZC_ADS_LOAD_MS", "1500"}, {"ZC_ADS_CLOSE_MS", "0"}, {"ZC_ADS_VIDEO_MS", "2000"}},
         0.25f, 1.5f, 0, 2, false},
        {{{"ZC_ADS_FILL", "0"}}, 0, defaults.loadSeconds, defaults.closeDelaySeconds, defaults.videoSeconds, false},
        {{{"ZC_ADS_FILL", "1.5"}}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds,
         defaults.videoSeconds, true},
        {{{"ZC_ADS_LOAD_MS", "-3"}}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds,
         defaults.videoSeconds, true},
        {{{"ZC_ADS_LOAD_MS", "12ms"}}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds,
         defaults.videoSeconds, true},
        {{{"ZC_ADS_FILL", "nan"}}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds,
         defaults.videoSeconds, true},
        {{{"ZC_ADS_VIDEO_MS", "0"}}, defaults.fillRate, defaults.loadSeconds, defaults.closeDelaySeconds,
         defaults.videoSeconds, true},
    };
    for (const Case& c : cases) {
        Log log;
        const LocalAdSettings s = from(c.env, log);
        const std::string which = c.env.empty() ? "none" : c.env.begin()->first + "=" + c.env.begin()->second;
        EXPECT_FLOAT_EQ(s.fillRate, c.fill) << which;
        EXPECT_FLOAT_EQ(s.loadSeconds, c.load) << which;
        EXPECT_FLOAT_EQ(s.closeDelaySeconds, c.close) << which;
        EXPECT_FLOAT_EQ(s.videoSeconds, c.video) << which;
        EXPECT_EQ(log.contains("keeping the default"), c.warned) << which;
    }
}

}  // namespace
}  // namespace zc::ads
