// The pool of bot identities of the multiplayer scene. The master draws an identity for each bot
// it adds, never the same one twice in one visit to the scene; every device looks the index up
// in its own pool.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "match/SeatRecords.h"

namespace zc {

class OfflineAvatar : public Component {
public:
    // Scene data: at least as many identities as bots join one table.
    std::vector<OfflinePlayer> offlineAvatars;
    std::int32_t firstPlayerIndex = 0;  // kept for the scene; the main game does not read it
    std::int32_t botIndex = 0;          // the index most recently given out
    std::vector<std::int32_t> botIndexs;

    // A random index not given out before in this scene. With every identity given out it
    // starts over rather than loop for ever.
    std::int32_t getBotIndex();
    // Records an index another device gave out (a master that has left), so that a device which
    // takes over the fill-in does not seat the same identity twice.
    void markGivenOut(std::int32_t index);
    // The identity at index, reduced modulo the pool size; a nameless one for an empty pool.
    OfflinePlayer getOfflinePlayer(std::int32_t index) const;
};

}  // namespace zc
