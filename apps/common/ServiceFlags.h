// The flags the service daemons (zento-boardd, zento-sociald, zento-roomd) have in common, with
// the same help texts and refusals in each.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "engine/Log.h"

namespace zc::flags {

// --bind and --port of an HTTP service, in this order; port is checked to 0..65535.
void addHttpListenOptions(CLI::App& cli, std::string& bindAddress, int& port);

// --log-level error|warn|info|debug into level (which holds the default); logLevelNamed() reads
// the parsed word.
void addLogLevelOption(CLI::App& cli, std::string& level);
LogLevel logLevelNamed(const std::string& level);

bool isIpAddress(const std::string& text);  // IPv4 or IPv6
bool isIpv4Address(const std::string& text);

// After parsing: the usage error's exit status when --bind is no IP address (IPv4 or IPv6).
std::optional<int> checkIpBindAddress(const std::string& bindAddress);

}  // namespace zc::flags
