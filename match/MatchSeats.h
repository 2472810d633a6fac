// Who sits where on this device's screen: the waiting room's slots, the four seat views in use
// and what they show, and the bots' identities.
//
// Slots are filled in arrival order and close up when someone leaves the waiting room; a view
// is chosen for a slot or seat by rotating so that the local player is always at the bottom
// (view 0). Drawing a person leaves the picture to the caller, which knows where pictures come
// from; a bot shows one of the built-in avatars.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "match/SeatRecords.h"

namespace zc {

class MatchSeats {
public:
    // ---- the views ----
    // Four seats use views 0, 1, 2 and 4 of the scene's five; view 3, the alternative top seat,
    // is hidden.
    void arrangeViews(const std::vector<GamePlayerView>& sceneViews);
    const std::vector<GamePlayerView>& views() const { return views_; }
    // On an iPad the two upper seats sit at the views' iPad locations.
    void useIPadLocations();
    // The view of seat or slot `position` when the local player is at `local`, of `seatCount`.
    static int rotatedView(int position, int local, int seatCount);
    // A person's name in a view that stops searching; the view's picture is returned for the
    // caller to fill, null when there is no such view.
    ui::Image* showPlayer(int viewIndex, const std::string& nickname);
    // A view searching for a player, without name or picture.
    void showEmpty(int viewIndex);
    // A dealt seat's view: its name when it has one, and its picture, returned for the caller to
    // fill.
    ui::Image* showDealtSeat(int viewIndex, const std::string& name);
    // A view no seat of the deal uses.
    void hideView(int viewIndex);
    // A bot's name and avatar in a view; nothing for a bot this device does not know.
    void showBot(int viewIndex, std::int32_t botId, const std::vector<std::string>& avatars);
    // Built-in avatar `index` on a picture; an index out of range leaves the picture as it is.
    static void showAvatar(ui::Image* image, int index, const std::vector<std::string>& avatars);

    // ---- the waiting room ----
    // `count` empty slots, the next arrival taking the first.
    void emptySlots(int count);
    // The next arrival takes the first slot again, over whoever held it.
    void rewindSlots() { nextSlot_ = 0; }
    // The next free slot for a player; false when all are taken.
    bool takeSlot(std::int32_t playerId);
    // The slot taken last, -1 when none is.
    int lastTakenSlot() const { return nextSlot_ - 1; }
    // A leaver's slot goes, and the later slots move up.
    void dropSlot(std::int32_t playerId);
    const std::vector<GamePlayer>& slots() const { return slots_; }
    // The slot of a player, 0 when the player has none.
    int slotOf(std::int32_t playerId) const;

    // ---- the dealt seats ----
    // Each seat's record from the deal, by player id (a bot's, once it took the seat over).
    const std::map<std::int32_t, GamePlayerInfo>& dealt() const { return dealt_; }
    void clearDealt() { dealt_.clear(); }
    void setDealt(std::int32_t playerId, GamePlayerInfo info) { dealt_[playerId] = std::move(info); }
    // A bot takes over a leaver's seat, view and all; nothing for a leaver without one.
    void moveDealt(std::int32_t leaverId, std::int32_t botId);

    // ---- the turn ring: the timer of the seat to move ----
    // The seat's ring fills up again; it runs down with the turn until released.
    void attachRing(std::int32_t playerId);
    void releaseRing();
    // What is left of the turn, 0 to 1; nothing while no seat's ring runs.
    void showRingLeft(float fraction);

    // ---- bots ----
    void addBot(std::int32_t botId, OfflinePlayer identity) { bots_[botId] = std::move(identity); }
    const std::map<std::int32_t, OfflinePlayer>& bots() const { return bots_; }

private:
    std::vector<GamePlayerView> views_;  // the four views in use
    std::vector<GamePlayer> slots_;
    int nextSlot_ = 0;
    std::map<std::int32_t, OfflinePlayer> bots_;
    std::map<std::int32_t, GamePlayerInfo> dealt_;
    ui::Image* currentLoader = nullptr;  // the ring running down
};

}  // namespace zc
