// The preference store kept in one JSON file on disk.
//
// Every write that changes something rewrites the whole file at once and durably: the new
// contents go to a temporary file in the same directory, which is synced and then renamed over
// the store, and the directory is synced after the rename. A process killed at any moment thus
// leaves either the old file or the new one, never a mix.
//
// Nothing here throws or stops the game. A store file that cannot be read is moved aside (kept,
// never deleted) and the store starts from defaults; a value of the wrong type in a good file is
// skipped; a write that fails is logged and the value still changes in memory, so the running
// game stays consistent and only the next run loses it.
//
// One store per file per process; the store is not thread-safe.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/prefs/PreferenceStore.h"

namespace zc {

enum class Durability {
    // Each write reaches the disk before the call returns: survives a power cut.
    SyncToDisk,
    // Skips the syncs. Still atomic, so a killed process leaves a good file, but a power cut
    // may lose recent writes. For tools and simulations that write far more often than a player.
    NoSync,
};

class FilePreferenceStore : public PreferenceStore {
public:
    // Never fails: an unreadable or uncreatable store is logged and the store starts empty.
    // The log must outlive the store.
    static std::unique_ptr<FilePreferenceStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<FilePreferenceStore> open(const std::filesystem::path& file, Log& log,
                                                     Durability durability);

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override;
    void setInt(std::string_view key, std::int32_t value) override;

    using PreferenceStore::getString;
    std::optional<std::string> getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;

    const std::filesystem::path& file() const { return file_; }

    // The format number written in the file; a file with any other number is not read.
    static constexpr int kFormat = 1;
    // A preference file is a few kilobytes; anything far larger is not ours and is not read.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

private:
    FilePreferenceStore(std::filesystem::path file, Log& log, Durability durability);

    void removeLeftoverTemporaryFiles();
    void load();
    void moveAside(std::string_view reason);
    // Writes every value to the file; logs and returns false when that did not happen.
    bool save();
    void saveAfterChange();

    std::filesystem::path file_;
    std::filesystem::path directory_;
    Log& log_;
    Durability durability_;
    MemoryPreferenceStore values_;
    // False after a failed write: the file may lack a value memory holds, so an unchanged
    // set must still write.
    bool fileHoldsValues_ = true;
};

}  // namespace zc
