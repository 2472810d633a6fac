#include "services/http/LocalService.h"

#include "engine/World.h"

namespace zc::http {

std::string loopbackAddress(std::uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

Log::Sink worldLogSink(World& world) {
    return [&world](LogLevel level, std::string_view text) {
        world.post([&world, level, line = std::string(text)] { world.log().write(level, line); });
    };
}

}  // namespace zc::http
