// A preference store that lives only in memory.
//
// Tests of the game modules use it in place of the file store, and the file store keeps its
// current values in one: it is the single place where the store's semantics live. A key holds
// either an integer or a text; writing the other type replaces it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/prefs/PreferenceStore.h"

namespace zc {

class MemoryPreferenceStore : public PreferenceStore {
public:
    using IntMap = std::map<std::string, std::int32_t, std::less<>>;
    using TextMap = std::map<std::string, std::string, std::less<>>;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override;
    void setInt(std::string_view key, std::int32_t value) override;

    // Keeps the base class's read-with-default visible next to the override.
    using PreferenceStore::getString;
    std::optional<std::string> getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;

    // True when the key already holds exactly this value, so writing it would change nothing.
    bool holdsInt(std::string_view key, std::int32_t value) const;
    bool holdsText(std::string_view key, std::string_view value) const;

    const IntMap& ints() const { return ints_; }
    const TextMap& texts() const { return texts_; }

private:
    IntMap ints_;
    TextMap texts_;
};

}  // namespace zc
