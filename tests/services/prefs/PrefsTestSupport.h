// Small helpers the preference store tests share: a real scratch directory on disk, raw file
// access that bypasses the store, and questions about what the store logged.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "tests/support/ScratchFolder.h"

namespace zc::test {

// A fresh directory under the system temp dir, unique per test, removed with everything in it.
struct TempDir : ::zc::testing::ScratchFolder {
    TempDir() : ::zc::testing::ScratchFolder("zc-prefs") {}
};

// Empty when the file is missing: a store that was never written reads as no bytes.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, std::string_view contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// Names in `dir` that start with `prefix`, sorted.
inline std::vector<std::string> filesStartingWith(const std::filesystem::path& dir, std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> linesAt(const Log& log, LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

inline bool hasLineAt(const Log& log, LogLevel level, std::string_view fragment) {
    for (const auto& line : log.lines())
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// For failure messages: every line the store logged.
inline std::string dump(const Log& log) {
    std::ostringstream out;
    for (const auto& line : log.lines())
        out << "  [" << logLevelName(line.level) << "] " << line.text << "\n";
    return out.str();
}

}  // namespace zc::test
