// The master role as this device follows it, the people who left during this visit, and what
// the master keeps track of to keep a match going.
//
// The room names a new master before it reports the old one's departure, so a device that has
// just been made master already knows it when it handles the departure; it takes over whatever
// turn is pending once (newMasterPending). What a non-master device ran but only the master may
// send is owed until the master's own events settle it (OwedMasterSends), and sent by this device
// if it takes over first. Everything here is local to the device; none of it is replicated.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "match/OwedMasterSends.h"
#include "services/rooms/RoomService.h"

namespace zc {

class MasterRole {
public:
    // A person who left, with the bot now in their seat (0: none, they left the waiting room
    // before a seat was theirs).
    struct Departure {
        rooms::PlayerRecord record;
        std::int32_t botId = 0;
    };

    // ---- who is master ----
    // In a room: `masterId` is its master (0 when the room names none), and nobody was before.
    void enteredRoom(std::int32_t masterId);
    void switched(std::int32_t newMasterId, std::int32_t thisPlayerId);
    // The master before the last hand-over is gone once it leaves the room.
    void playerLeft(std::int32_t playerId);
    std::int32_t previousMaster() const { return previousMasterId_; }
    // This device was made master and has not yet taken over a pending turn.
    bool newMasterPending() const { return isNewMaster; }
    void pendingTurnTakenOver() { isNewMaster = false; }
    // A departure found this device's first card still in flight: it takes over once it lands.
    void setTakeOverAfterFirstCard(bool due) { takeOverAfterFirstCard_ = due; }
    bool takeOverAfterFirstCardDue() const { return takeOverAfterFirstCard_; }

    // ---- people who left ----
    void departed(const rooms::PlayerRecord& record, std::int32_t botId) {
        departed_[record.actorNumber] = {record, botId};
    }
    // A bot takes the dealt seat of someone who left the waiting room.
    void giveSeatToBot(std::int32_t leaverId, std::int32_t botId) { departed_[leaverId].botId = botId; }
    // The bot in a leaver's seat; 0 when there is none.
    std::int32_t botFor(std::int32_t playerId) const;
    const std::map<std::int32_t, Departure>& departures() const { return departed_; }

    // ---- what only the master sends ----
    OwedMasterSends& owed() { return owedMasterSends_; }

    // ---- the master's duties ----
    // A rebuilt draw pile is on its way back to this device; only one at a time.
    bool restockInFlight() const { return restockInFlight_; }
    void restockSent() { restockInFlight_ = true; }
    void restockBack() { restockInFlight_ = false; }
    // A turn began: announced, a draw four to answer, or a colour to choose.
    void turnStarted() { ++turnStarts_; }
    // The turn the silent-mover watch is to be set for now: none while there is nothing to watch
    // (which also forgets the last watch) or when it is set for the current turn already.
    std::optional<long long> turnToWatch(bool watching);
    // turnToWatch(watching) would answer nothing and change nothing.
    bool watchSettled(bool watching) const {
        return watching ? watchedTurn_ == turnStarts_ : watchedTurn_ == -1;
    }
    bool isCurrentTurn(long long turn) const { return turn == turnStarts_; }

private:
    bool isNewMaster = false;
    std::int32_t knownMasterId_ = 0;
    std::int32_t previousMasterId_ = 0;  // the one before the last hand-over
    bool takeOverAfterFirstCard_ = false;
    std::map<std::int32_t, Departure> departed_;
    OwedMasterSends owedMasterSends_;
    bool restockInFlight_ = false;
    long long turnStarts_ = 0;
    long long watchedTurn_ = -1;
};

}  // namespace zc
