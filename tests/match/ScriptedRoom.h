// One device with the real scene "multiplayer", in a room the test scripts event by event.
//
// The device joins through ScriptedRoomService; the test then plays the rest of the room:
// usually the master, sending the seat order, the hands, the draw pile, BEGIN_GAME and every
// turn, with hands written as card literals so each scenario is exact. Time is virtual (ticks of
// 1/60 s); the pointer is fed the way a person's touch would arrive.
//
//   ScriptedRoom r;                                   // device 1 "Me", master 2 "Rival"
//   r.deal({{2, 1}, {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 R2 G8 B1"}, "R5"});
//   r.turn(1, ZentoColor::RED, 5);                    // the master hands the turn to the device
//   r.press(r.handCard(r.inHand(1, "R7")));
//   r.dragBy({0, 0.6f});
//   r.release();                                      // the device raises PUSHED_ZENTO_CARD
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "progression/GameSettings.h"
#include "rules/CardTable.h"
#include "rules/EventCode.h"
#include "rules/MatchEvent.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/match/ScriptedRoomService.h"

namespace zc {
class PhotonManager;
}

namespace zc::testing {

struct ScriptedPerson {
    std::int32_t actor = 0;
    std::string nickname;
    std::string pic = "Empty:0";
};

struct ScriptedRoomOptions {
    GameMode mode = GameMode::JOIN_ROOM;
    std::string roomCode = "4321";
    std::int32_t bet = 500;
    std::optional<std::int32_t> coins;  // the balance before the match; none: the default
    std::int32_t localActor = 1;
    std::string localName = "Me";
    std::int32_t localAvatar = 0;
    std::vector<ScriptedPerson> others{{2, "Rival", "Empty:0"}};
    std::int32_t masterActor = 2;
    std::uint64_t seed = 7;
    // Runs on the new World before the scene opens (to provide services).
    std::function<void(World&)> beforeOpen;
};

// A deal the test sends as the master: the seat order, each seat's seven cards, the first card
// and the cards right under it; the rest of the deck follows in ascending id.
struct ScriptedDeal {
    std::vector<std::int32_t> seats;
    std::vector<std::string> hands;  // by seat, seven literals each
    std::string firstCard = "R5";
    std::string pileTop;
};

class ScriptedRoom {
public:
    explicit ScriptedRoom(ScriptedRoomOptions options = {});
    ~ScriptedRoom();
    ScriptedRoom(const ScriptedRoom&) = delete;
    ScriptedRoom& operator=(const ScriptedRoom&) = delete;

    World& world() { return *world_; }
    PhotonManager& photon();
    ScriptedRoomService& room() { return *room_; }
    MemoryPreferenceStore& prefs() { return prefs_; }
    std::int32_t me() const { return options_.localActor; }
    std::int32_t master() const { return options_.masterActor; }

    // ---- time ----
    void frame();
    // Ticks of 1/60 s until `seconds` have passed.
    void advance(float seconds);

    // ---- cards ----
    const CardTable& cards() const { return CardTable::standard(); }
    // The first id in the player's hand (on this device's table) whose literal is `literal`.
    std::int32_t inHand(std::int32_t player, std::string_view literal);
    std::string literalsOf(const std::vector<std::int32_t>& ids) const;

    // ---- events ----
    // Queues an event from `sender` and runs one frame, in which the device handles it.
    void deliver(std::uint8_t code, const rooms::Payload& payload, std::int32_t sender);
    // A typed event from `sender`; by default the room's master.
    void send(const MatchEvent& event, std::optional<std::int32_t> sender = std::nullopt);
    // The whole deal as the master sends it. When the device is the master it turns up the first
    // card itself. Afterwards the first card has landed and its effect has run.
    void deal(const ScriptedDeal& deal, float settleSeconds = 1.2f);
    // PLAYER_TURN and HIGHLIGHT_CARD from the master, then time for the playable cards to rise.
    void turn(std::int32_t player, ZentoColor color, std::int32_t value);
    // A play of the player's card, sent by its device (by the master for a bot).
    void play(std::int32_t player, std::string_view literal);
    // Plays in rounds: one card of each player's list in the order given, until every list is
    // used up ({{1, "B2 B3"}, {2, "Y1 Y3"}} plays B2, Y1, B3, Y3).
    void playRounds(const std::vector<std::pair<std::int32_t, std::string>>& cardsByPlayer);

    // ---- pointer ----
    GameObject* handCard(std::int32_t cardId) const;
    // A screen point on the visible part of a world object: the hit test finds that very object
    // there and no UI takes the press. None when the object is covered everywhere.
    std::optional<Vec2> screenPointOn(GameObject* object) const;
    bool press(GameObject* object);
    void pressAt(Vec2 screenPoint);
    void dragBy(Vec2 worldDelta);
    void release();
    bool tap(GameObject* object);
    // A press and release in the middle of a UI object's rectangle; false when it is not shown.
    bool click(GameObject* uiObject);
    // The button under a panel whose object is named `name`.
    GameObject* buttonIn(GameObject* panel, std::string_view name) const;

    // ---- what the device raised ----
    std::size_t mark() const { return room_->raised.size(); }
    std::vector<RaisedEvent> raisedSince(std::size_t mark) const;
    std::vector<std::uint8_t> codesSince(std::size_t mark) const;
    std::optional<RaisedEvent> lastRaised(EventCode code) const;

private:
    ScriptedRoomOptions options_;
    MemoryPreferenceStore prefs_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ScriptedRoomService> room_;
    Vec2 pointer_;
};

// The first n literals of a space-separated list.
std::string firstCards(std::string_view literals, std::size_t n);

// The int words of a payload (one int as a list of one; anything else as an empty list).
std::vector<std::int32_t> words(const rooms::Payload& payload);

}  // namespace zc::testing
