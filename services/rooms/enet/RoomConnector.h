// Which room service the game uses: the embedded default.
//
// With a --server HOST:PORT the game is a client of that server and nothing else. Without
// one it talks to 127.0.0.1:47700, and when nobody serves there it serves itself: the room
// server runs inside the game, on loopback only, polled from the World's frame loop like
// everything else. So a random match against bots works on a machine with nothing else
// running, and a second copy of the game on the same machine joins the first one's rooms.
//
// "Nobody serves there" is decided by trying to bind 127.0.0.1:47700 at every connect(): a
// bind that succeeds proves the address free (no server, neither on loopback nor on
// 0.0.0.0), takes nothing and costs nothing, and the bound server is then simply kept. A
// connect attempt as a probe would cost a wait of its own on every start and could still
// race a second copy starting at the same moment; two binds cannot both succeed. Checking
// again at every connect() lets the second copy take over serving when the first one quits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/rooms/RoomService.h"
#include "services/rooms/enet/EnetPackets.h"

namespace zc {
class World;
}

namespace zc::rooms {

// The room service the game should use, owned by the World and provided to it as its
// RoomService (world.service<RoomService>()). serverFlag is the --server value, already
// checked as HOST:PORT; localPort is the default address's port (tests pick a free one).
// While the game serves in-process, world.service<EnetServer>() is that server.
RoomService& connectRoomService(World& world, const std::optional<std::string>& serverFlag,
                                std::uint16_t localPort = kDefaultRoomPort);

}  // namespace zc::rooms
