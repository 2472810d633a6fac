// Reading what a real game process wrote to its log, for the tests that run several of them.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zc::testing {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code a room's creator wrote to its log once its private room existed; empty until then.
inline std::string privateCode(const std::filesystem::path& log) {
    const std::string text = readFile(log);
    const std::string mark = "private match code ";
    const auto at = text.find(mark);
    if (at == std::string::npos || text.size() < at + mark.size() + 4) return {};
    return text.substr(at + mark.size(), 4);
}

// Watches the log of a game running in another process until its private room's code is there,
// as a person would be told it; empty when it did not come within the wait.
inline std::string waitForPrivateCode(const std::filesystem::path& log,
                                      std::chrono::seconds wait = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    std::string code = privateCode(log);
    while (code.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        code = privateCode(log);
    }
    return code;
}

}  // namespace zc::testing
