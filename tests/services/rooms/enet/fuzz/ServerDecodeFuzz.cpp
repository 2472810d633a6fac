// libFuzzer target: what the room server does with a client's bytes.
//
// The input is a little script of datagrams from four sessions:
//
//     repeated { u8 who | u16 length (little-endian) | length bytes }
//
// who & 3 picks the session, who & 0x80 drops its connection (and opens a new one under the
// next session id) instead of sending. Each datagram goes through decodeClientMessage and, if
// it decodes, into RoomLogic::received; otherwise into RoomLogic::malformed, exactly as
// EnetServer does. Sessions 1 to 3 first say Hello and enter one room, so events, master
// changes and departures get exercised too. Checked on every step: nothing crashes, every
// decoded message encodes back to the same bytes' meaning, and everything the server sends
// is a message a client can decode.
//
// Build and run (Clang only):
//   CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DZC_FUZZ=ON
//   ninja -C build-fuzz server_decode_fuzz
//   build-fuzz/bin/server_decode_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/Log.h"
#include "services/rooms/Protocol.h"
#include "services/rooms/RoomLogic.h"

using namespace zc::rooms;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::Log log;
    log.setMaxLevel(zc::LogLevel::Error);
    RoomLogic logic(
        [](SessionId, const ServerMessage& message) {
            const auto bytes = encode(message);
            require(!bytes.empty());
            const auto back = decodeServerMessage(bytes);
            require(back.has_value() && *back == message);
        },
        [](SessionId, const std::string&) {}, log);

    std::int64_t now = 0;
    SessionId sessions[4] = {1, 2, 3, 4};
    SessionId nextSession = 5;
    for (SessionId s : sessions) logic.connected(s, now);
    for (SessionId s : {sessions[1], sessions[2], sessions[3]}) {
        logic.received(s, client::Hello{"fuzz", "user-" + std::to_string(s), "n"}, now);
        logic.received(s, client::JoinOrCreate{"room", true, true, 4, 1000}, now);
    }

    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 3) {
        const std::uint8_t who = rest[0];
        const std::size_t length = std::size_t(rest[1]) | std::size_t(rest[2]) << 8;
        rest = rest.subspan(3);
        const auto bytes = rest.first(std::min(length, rest.size()));
        rest = rest.subspan(bytes.size());
        now += 7;
        SessionId& session = sessions[who & 3];
        if (who & 0x80) {
            logic.disconnected(session, now);
            session = nextSession++;
            logic.connected(session, now);
            continue;
        }
        if (auto message = decodeClientMessage(bytes)) {
            const auto again = encode(*message);
            require(!again.empty());
            const auto back = decodeClientMessage(again);
            require(back.has_value() && *back == *message);
            logic.received(session, *message, now);
        } else {
            logic.malformed(session, now);
        }
        logic.advance(now);
    }
    for (SessionId s : sessions) logic.disconnected(s, now);
    return 0;
}
