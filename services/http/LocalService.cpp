/*
 * Supplies the helpers for finding a loopback service: its address text, a one-shot probe, and a
 * log sink that hands lines to the World's thread.
 */
#include "services/http/LocalService.h"

#include <httplib.h>

#include "engine/World.h"

namespace zc::http {

std::string loopbackAddress(std::uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

Log::Sink worldLogSink(World& world) {
    // The text is copied into the task because the view may dangle by the time it runs; the World
    // must outlive the sink.
    return [&world](LogLevel level, std::string_view text) {
        world.post([&world, level, line = std::string(text)] { world.log().write(level, line); });
    };
}

std::optional<std::string> quickGet(const std::string& host, std::uint16_t port, const std::string& path,
                                    std::chrono::milliseconds timeout, std::size_t maxBytes) {
    if (port == 0) return std::nullopt;
    try {
        httplib::Client client(host, port);
        // 1500 ms becomes 1 s and 500000 µs, set separately for connecting, reading and writing.
        const auto seconds = static_cast<time_t>(timeout.count() / 1000);
        const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        client.set_tcp_nodelay(true);
        std::string body;
        const auto result = client.Get(path, [&body, maxBytes](const char* data, std::size_t length) {
            // Returning false aborts the transfer, so an oversized body ends as a failed result.
            if (body.size() + length > maxBytes) return false;
            body.append(data, length);
            return true;
        });
        if (!result || result->status != 200) return std::nullopt;
        return body;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace zc::http
