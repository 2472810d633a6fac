// Bots filling a random match: after BOTS_START_TIME seconds without an arrival the master
// closes the room and adds a bot every few seconds until four seats are taken, then deals.
#include "engine/World.h"
#include "match/MatchSeats.h"
#include "match/OfflineAvatar.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "rules/Seats.h"

namespace zc {

namespace {

// Seconds between two bots joining: a whole number in [4, 7).
constexpr int kBotJoinMin = 4;
constexpr int kBotJoinMaxExclusive = 7;

}  // namespace

void PhotonManager::onlinePlayersNotFound() {
    if (!isMaster() || IsGameStarted) return;
    setRoomClosed();
    AddOfflinePlayer();
}

void PhotonManager::AddOfflinePlayer() {
    if (IsGameStarted || dealt_) return;
    const std::size_t n = table_.zentoPlayers.size();
    if (n == 0) return;
    if (n >= 4) {
        // A new master finishing a fill-in whose last bot arrived but whose deal was lost with
        // the old master's connection: nobody else would ever deal.
        distributeZentoCards();
        return;
    }
    const std::int32_t botId = n == 1 ? BOT_PLAYER_2_ID : n == 2 ? BOT_PLAYER_3_ID : BOT_PLAYER_4_ID;
    seatFillInBot(table_, botId);
    OfflinePlayerAdded = true;
    const std::int32_t identity = scene.avatar ? scene.avatar->getBotIndex() : 0;
    raise(OfflinePlayerJoined{thisPlayerId_, botId, identity});
    if (table_.zentoPlayers.size() < 4) {
        const int delay = world().random().range(kBotJoinMin, kBotJoinMaxExclusive);
        invoke("AddOfflinePlayer", static_cast<float>(delay), [this] { AddOfflinePlayer(); });
    } else {
        distributeZentoCards();
    }
}

void PhotonManager::onOfflinePlayerJoined(const OfflinePlayerJoined& e) {
    if (IsGameStarted) return;
    OfflinePlayerAdded = true;
    OfflinePlayer identity;
    if (scene.avatar) {
        identity = scene.avatar->getOfflinePlayer(e.identityIndex);
        if (e.senderId != thisPlayerId_) scene.avatar->markGivenOut(e.identityIndex);
    }
    seats_->addBot(e.botId, identity);
    playSound(AudioManager::PLAY_PLAYER_JOINED);
    if (e.senderId != thisPlayerId_)
        if (const SeatChange change = seatFillInBot(table_, e.botId); change.ignored) logLine(change.reason);
    showBotInView(e.botId);
}

}  // namespace zc
