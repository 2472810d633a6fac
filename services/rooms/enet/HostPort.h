// "HOST:PORT" as the --server flag gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zc::rooms {

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
    std::string text() const { return host + ":" + std::to_string(port); }
};

// Nothing unless the text is a non-empty host, a colon and a port from 1 to 65535.
std::optional<HostPort> parseHostPort(std::string_view text);

}  // namespace zc::rooms
