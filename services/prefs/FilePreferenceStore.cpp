#include "services/prefs/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace zc {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Keys come from a file anyone could have edited: escaping them keeps one log line one line.
std::string quotedKey(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Includes the process id so two processes that share a data directory by mistake never
// write into the same temporary file.
std::string temporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

fs::path temporaryPath(const fs::path& file) {
    return file.parent_path() / (temporaryPrefix(file) + std::to_string(::getpid()));
}

// The first free name of the form prefs.json.corrupt-20250131T101500Z[-N]: a file moved aside
// must never replace one moved aside earlier.
fs::path freeAsidePath(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.filename().string() + ".corrupt-" + stamp;
    fs::path candidate = file.parent_path() / base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult readWholeFile(const fs::path& file, std::string& contents, std::string& problem) {
    // O_NONBLOCK: a FIFO planted under the store's name must not hang the game at start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        problem = "cannot open it: " + errnoText(errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &info) != 0) {
        problem = "cannot stat it: " + errnoText(errno);
        result = ReadResult::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        result = ReadResult::Failed;
    } else {
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "cannot read it: " + errnoText(errno);
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            contents.append(buffer, static_cast<std::size_t>(n));
            if (contents.size() > FilePreferenceStore::kMaxFileBytes) {
                problem =
                    "it is larger than " + std::to_string(FilePreferenceStore::kMaxFileBytes) + " bytes";
                result = ReadResult::Failed;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::optional<std::int32_t> asInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

// Fills `values` from the file's text. Returns why the text is not a store at all (the file is
// then moved aside); single values of the wrong type are skipped with a log line instead.
std::optional<std::string> readDocument(const std::string& text, MemoryPreferenceStore& values, Log& log,
                                        const fs::path& file) {
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) return "it has no format number";
    if (*format != FilePreferenceStore::kFormat)
        return "it has format " + format->dump() + ", this build reads format " +
               std::to_string(FilePreferenceStore::kFormat);
    const auto ints = doc.find("ints");
    const auto texts = doc.find("texts");
    if (ints != doc.end() && !ints->is_object()) return "its \"ints\" is not an object";
    if (texts != doc.end() && !texts->is_object()) return "its \"texts\" is not an object";

    // Our own writes never put one key in both; if an edited file does, the text wins.
    if (ints != doc.end()) {
        for (const auto& item : ints->items()) {
            if (auto number = asInt32(item.value())) {
                values.setInt(item.key(), *number);
            } else {
                log.warn("preferences: ignored " + quotedKey(item.key()) + " in " + quoted(file) + ": a " +
                         item.value().type_name() + " where a 32-bit integer belongs");
            }
        }
    }
    if (texts != doc.end()) {
        for (const auto& item : texts->items()) {
            if (item.value().is_string()) {
                values.setString(item.key(), item.value().get_ref<const std::string&>());
            } else {
                log.warn("preferences: ignored " + quotedKey(item.key()) + " in " + quoted(file) + ": a " +
                         item.value().type_name() + " where a text belongs");
            }
        }
    }
    return std::nullopt;
}

std::string serialize(const MemoryPreferenceStore& values) {
    Json doc = Json::object();
    doc["format"] = FilePreferenceStore::kFormat;
    Json& ints = doc["ints"] = Json::object();
    for (const auto& [key, value] : values.ints()) ints[key] = value;
    Json& texts = doc["texts"] = Json::object();
    for (const auto& [key, value] : values.texts()) texts[key] = value;
    // A typed name may hold bytes that are not UTF-8; writing U+FFFD in their place beats
    // failing the whole write.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool writeAll(int fd, std::string_view data, int& err) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename is only durable once the directory entry itself is on disk.
int syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

int openTemporary(const fs::path& temp) {
    // O_NOFOLLOW: never write through a link someone left under the temporary name.
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(fs::path file, Log& log, Durability durability)
    : file_(std::move(file)), log_(log), durability_(durability) {
    directory_ = file_.parent_path();
    if (directory_.empty()) {
        directory_ = ".";
        file_ = directory_ / file_;
    }
}

std::unique_ptr<FilePreferenceStore> FilePreferenceStore::open(const fs::path& file, Log& log) {
    return open(file, log, Durability::SyncToDisk);
}

std::unique_ptr<FilePreferenceStore> FilePreferenceStore::open(const fs::path& file, Log& log,
                                                               Durability durability) {
    std::unique_ptr<FilePreferenceStore> store(new FilePreferenceStore(file, log, durability));
    try {
        std::error_code ec;
        fs::create_directories(store->directory_, ec);
        if (ec) {
            log.error("preferences: cannot create the directory " + quoted(store->directory_) + ": " +
                      ec.message() + "; starting from defaults");
        } else {
            store->removeLeftoverTemporaryFiles();
            store->load();
        }
    } catch (const std::exception& e) {
        log.error("preferences: opening " + quoted(store->file_) + " failed: " + e.what() +
                  "; starting from defaults");
    }
    return store;
}

void FilePreferenceStore::removeLeftoverTemporaryFiles() {
    const std::string prefix = temporaryPrefix(file_);
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            log_.warn("preferences: removed " + quoted(it->path()) + ", left by an interrupted write");
        } else if (removeError) {
            log_.warn("preferences: cannot remove the leftover " + quoted(it->path()) + ": " +
                      removeError.message());
        }
    }
}

void FilePreferenceStore::load() {
    std::string text;
    std::string problem;
    switch (readWholeFile(file_, text, problem)) {
        case ReadResult::Missing:
            log_.info("preferences: no store at " + quoted(file_) + " yet; starting from defaults");
            return;
        case ReadResult::Failed:
            moveAside(problem);
            return;
        case ReadResult::Read:
            break;
    }
    MemoryPreferenceStore loaded;
    if (auto notAStore = readDocument(text, loaded, log_, file_)) {
        moveAside(*notAStore);
        return;
    }
    values_ = std::move(loaded);
    log_.info("preferences: loaded " + std::to_string(values_.ints().size()) + " integers and " +
              std::to_string(values_.texts().size()) + " texts from " + quoted(file_));
}

void FilePreferenceStore::moveAside(std::string_view reason) {
    const fs::path aside = freeAsidePath(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        log_.error("preferences: the store " + quoted(file_) + " is unreadable (" + std::string(reason) +
                   ") and cannot be moved aside: " + ec.message() + "; starting from defaults");
    } else {
        log_.error("preferences: the store " + quoted(file_) + " is unreadable (" + std::string(reason) +
                   "); moved it aside to " + quoted(aside) + " and starting from defaults");
    }
}

bool FilePreferenceStore::save() {
    const std::string text = serialize(values_);
    const fs::path temp = temporaryPath(file_);
    const auto fail = [&](std::string_view step, const fs::path& where, int err) {
        log_.error("preferences: saving " + quoted(file_) + " failed: " + std::string(step) + " " +
                   quoted(where) + ": " + errnoText(err) + "; the change holds for this run only");
        return false;
    };

    int fd = openTemporary(temp);
    if (fd < 0 && errno == ENOENT) {
        // The directory went away while the game ran (or never could be made at start).
        std::error_code ec;
        fs::create_directories(directory_, ec);
        fd = openTemporary(temp);
    }
    if (fd < 0) return fail("cannot create", temp, errno);

    int err = 0;
    const char* step = nullptr;
    if (!writeAll(fd, text, err)) {
        step = "cannot write";
    } else if (durability_ == Durability::SyncToDisk && ::fsync(fd) != 0) {
        err = errno;
        step = "cannot sync";
    }
    if (::close(fd) != 0 && step == nullptr) {
        err = errno;
        step = "cannot close";
    }
    if (step == nullptr && ::rename(temp.c_str(), file_.c_str()) != 0) {
        err = errno;
        step = "cannot rename over the store";
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        return fail(step, temp, err);
    }

    if (durability_ == Durability::SyncToDisk) {
        if (const int dirErr = syncDirectory(directory_); dirErr != 0) {
            // The new file is in place, so it holds the values; only a power cut could still lose them.
            log_.error("preferences: saved " + quoted(file_) +
                       " but cannot sync its directory: " + errnoText(dirErr));
        }
    }
    return true;
}

void FilePreferenceStore::saveAfterChange() {
    bool saved = false;
    try {
        saved = save();
    } catch (const std::exception& e) {
        log_.error("preferences: saving " + quoted(file_) + " failed: " + e.what() +
                   "; the change holds for this run only");
    }
    fileHoldsValues_ = saved;
}

std::int32_t FilePreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return values_.getInt(key, defaultValue);
}

void FilePreferenceStore::setInt(std::string_view key, std::int32_t value) {
    if (fileHoldsValues_ && values_.holdsInt(key, value)) return;
    values_.setInt(key, value);
    saveAfterChange();
}

std::optional<std::string> FilePreferenceStore::getString(std::string_view key) const {
    return values_.getString(key);
}

void FilePreferenceStore::setString(std::string_view key, std::string_view value) {
    if (fileHoldsValues_ && values_.holdsText(key, value)) return;
    values_.setString(key, value);
    saveAfterChange();
}

}  // namespace zc
