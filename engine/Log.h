// The diagnostic log of one device (World) or one server.
//
// Lines are plain text with a level. Every line goes to the optional sink (the app writes
// them to stderr and a log file); the last lines are also kept in memory so tests can read
// what a component reported without scraping output.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace zc {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

std::string_view logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void error(std::string_view text) { write(LogLevel::Error, text); }
    void warn(std::string_view text) { write(LogLevel::Warn, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void write(LogLevel level, std::string_view text);

    // Lines above this level are neither kept nor passed to the sink.
    void setMaxLevel(LogLevel level) { maxLevel_ = level; }
    void setSink(Sink sink) { sink_ = std::move(sink); }

    const std::deque<LogLine>& lines() const { return lines_; }
    // True when a kept line contains the given text (any level).
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    static constexpr std::size_t kKeptLines = 2000;

private:
    LogLevel maxLevel_ = LogLevel::Debug;
    Sink sink_;
    std::deque<LogLine> lines_;
};

}  // namespace zc
