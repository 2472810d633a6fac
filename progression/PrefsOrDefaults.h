// The World's preference store as a game module uses it.
//
// A World without a store (a bare test device, a tool) still runs: every read answers its own
// default and every write is dropped. That is reported once per owner, not on every access.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zc {

class PreferenceStore;
class World;

class PrefsOrDefaults {
public:
    // owner names the module in the log line.
    explicit PrefsOrDefaults(std::string owner) : owner_(std::move(owner)) {}

    std::int32_t getInt(World& world, std::string_view key, std::int32_t defaultValue);
    void setInt(World& world, std::string_view key, std::int32_t value);

private:
    PreferenceStore* store(World& world);

    std::string owner_;
    bool reported_ = false;
};

}  // namespace zc
