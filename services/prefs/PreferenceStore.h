// The key-value preference store: everything the game keeps between runs.
//
// Keys map to 32-bit signed integers or to texts. Every read names its own default, used
// when the key is absent (or holds the other type). Every write is durable at once: the
// game never asks the store to flush.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zc {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;

    // A text read with no default: empty optional when the key is absent.
    virtual std::optional<std::string> getString(std::string_view key) const = 0;
    std::string getString(std::string_view key, std::string_view defaultValue) const {
        auto value = getString(key);
        return value ? *value : std::string(defaultValue);
    }
    virtual void setString(std::string_view key, std::string_view value) = 0;
};

}  // namespace zc
