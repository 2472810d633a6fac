#include "apps/common/ServiceFlags.h"

#include <arpa/inet.h>

#include <map>

#include "apps/common/CommandLine.h"

namespace zc::flags {

void addHttpListenOptions(CLI::App& cli, std::string& bindAddress, int& port) {
    cli.add_option("--bind", bindAddress, "IP address to listen on; 0.0.0.0 serves every interface")
        ->capture_default_str();
    cli.add_option("--port", port, "TCP port to listen on; 0 picks a free one (the log says which)")
        ->capture_default_str()
        ->transform(wholeNumberIn(0, 65535));
}

void addLogLevelOption(CLI::App& cli, std::string& level) {
    cli.add_option("--log-level", level, "error|warn|info|debug")
        ->capture_default_str()
        ->transform(oneOf({"error", "warn", "info", "debug"}));
}

LogLevel logLevelNamed(const std::string& level) {
    static const std::map<std::string, LogLevel> levels = {{"error", LogLevel::Error},
                                                           {"warn", LogLevel::Warn},
                                                           {"info", LogLevel::Info},
                                                           {"debug", LogLevel::Debug}};
    return levels.at(level);
}

bool isIpAddress(const std::string& text) {
    in6_addr v6{};
    return isIpv4Address(text) || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

bool isIpv4Address(const std::string& text) {
    in_addr v4{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1;
}

std::optional<int> checkIpBindAddress(const std::string& bindAddress) {
    if (isIpAddress(bindAddress)) return std::nullopt;
    return usageError("--bind",
                      "expected an IP address such as 127.0.0.1 or 0.0.0.0, got " + shown(bindAddress));
}

}  // namespace zc::flags
