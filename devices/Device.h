// One device of several in one process: a World with in-memory preferences, a room service (a
// client of the in-process hub or of a room server), and unless it is a bare client the game's
// scenes and persistent objects, the play settings of the match it is to play and an
// auto-player for its local player. zento-sim and the tests build theirs from it.
//
// The game sees its room service through an EventTap, so the device counts the events its game
// handled without the game knowing. The World owns the preferences, the client and the tap, so
// they outlive every component's teardown. The World's log has no sink: it keeps its last lines
// in memory, for the report of a failed match or test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "match/AutoPlayer.h"
#include "progression/GameSettings.h"

namespace zc {
class MemoryPreferenceStore;
class PhotonManager;
class World;
namespace rooms {
class EnetRoomClient;
class HubRoomClient;
class RoomHub;
class RoomService;
struct HostPort;
}  // namespace rooms
}  // namespace zc

namespace zc::devices {

class EventTap;

// What the device's game has handled and raised, for checks and reports.
struct HeardEvents {
    std::uint8_t lastCode = 0;
    std::int32_t lastSender = 0;
    std::array<long long, 256> byCode{};         // every sender
    std::array<long long, 256> ownByCode{};      // sent by this device's own player
    std::map<std::int32_t, long long> bySender;  // every code, by the sender's actor number
    long long raised = 0;                        // events the game raised, over every connection
    long long ownHeard = 0;                      // of those, the ones that came back to it
    // Raised on a connection that was lost before they came back: they never will.
    long long lostWithConnection = 0;
    // Handled from the deal's SEND_ZENTO_PLAYERS_LIST on (it included; only the master's counts,
    // a forged one is no deal); -1 before it.
    long long sinceDeal = -1;
    bool raisedDeal = false;  // this device dealt (it raised SEND_ZENTO_PLAYERS_LIST)
};

// The play settings a menu sets before it opens the scene "multiplayer".
struct PlaySettings {
    GameMode mode = GameMode::MULTIPLAYER;
    std::int32_t bet = coinsOf(Bet::BET_250);
    std::string roomName;  // JOIN_ROOM: the code to join
    std::string gameVersion = "sim";
};

struct DeviceSetup {
    std::uint64_t worldSeed = 1;
    std::string userId;    // the installation's identity on the room service
    std::string nickname;  // empty: the preference is left unset
    // False: a bare client of the room service, with no scenes, settings or auto-player.
    bool gameScenes = true;
    // Absent: the game's own until open() sets them.
    std::optional<PlaySettings> play = PlaySettings{};
    // Absent: nobody plays the local seat.
    std::optional<AutoPlayerOptions> autoPlayer = AutoPlayerOptions{};
};

class Device {
public:
    // A client of the in-process hub, which must outlive the device.
    static std::unique_ptr<Device> onHub(rooms::RoomHub& hub, const DeviceSetup& setup);
    // A client of the room server at that address.
    static std::unique_ptr<Device> onServer(const rooms::HostPort& server, const DeviceSetup& setup);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Play settings that are known only later (a private match's code), before enterMatch().
    void setRoomToJoin(const std::string& code);
    // Loads the scene "multiplayer": the controller connects and enters a room.
    void enterMatch();
    // Sets the play settings as the menu would, then enterMatch().
    void open(GameMode mode, const std::string& roomCode, std::int32_t bet);
    // Hands the local player to an auto-player that survives scene loads.
    AutoPlayer& playAutomatically(const AutoPlayerOptions& options);
    bool enteredMatch() const { return entered_; }

    void tick(float dtSeconds);
    // Ticks of dt that may be left out as far as this device's own World goes (see
    // World::canSkipFrame), at most limit: the hub's answers are its driver's to check.
    long long idleTicks(float dtSeconds, long long limit) const;
    // Counts n ticks on the World's clock without running them.
    void skipTicks(long long n, float dtSeconds);

    World& world() { return *world_; }
    const World& world() const { return *world_; }
    rooms::RoomService& rooms() { return *rooms_; }
    const rooms::RoomService& rooms() const { return *rooms_; }
    MemoryPreferenceStore& prefs() { return *prefs_; }
    // The hub's client behind the tap; only for a device on the hub.
    rooms::HubRoomClient& hubClient() { return *hubClient_; }
    const rooms::HubRoomClient* hubClientIfAny() const { return hubClient_; }
    // The scene's controller; null before the scene is up or after it is gone.
    PhotonManager* game() const { return game_; }
    AutoPlayer* autoPlayer() const { return autoPlayer_; }
    const HeardEvents& heard() const { return heard_; }
    // Events this device raised that have not come back to it yet.
    long long ownEventsOnTheWay() const {
        return heard_.raised - heard_.ownHeard - heard_.lostWithConnection;
    }
    bool dealHeard() const { return heard_.sinceDeal >= 0; }
    // This device dealt or heard the deal: its match is past the waiting room.
    bool dealSeen() const { return dealHeard() || heard_.raisedDeal; }
    // How often the game has asked its room service to connect (more than once: again after
    // a lost connection).
    int connects() const { return connects_; }

    // Leaves the match the way a person does: the in-match menu's quit, then its confirmation
    // (the game leaves the room and loads the scene "menu"). False when no match is up.
    bool quitByMenu();
    // The connection fails without a word: on the hub the client hears of it on its next tick
    // and the hub's logic only after its disconnect time-out; against a server the link is
    // dropped and the server notices by its own time-out.
    void dropConnection();
    // Fault injection for tests of the checks: see EventTap::lose.
    void loseEvents(std::function<bool(std::uint8_t code, std::int32_t senderActor)> lose);
    // The tap between the game and its room service, for a hostile device's hooks.
    EventTap& tap() { return *tap_; }

private:
    explicit Device(const DeviceSetup& setup);
    void installRoomService(std::unique_ptr<rooms::RoomService> client);
    void findGame();

    std::unique_ptr<World> world_;
    MemoryPreferenceStore* prefs_ = nullptr;  // owned by the World
    rooms::RoomService* rooms_ = nullptr;     // the tap, owned by the World
    // The client behind the tap, for its drop control: one of the two, owned by the World.
    rooms::RoomHub* hub_ = nullptr;
    rooms::HubRoomClient* hubClient_ = nullptr;
    rooms::EnetRoomClient* enetClient_ = nullptr;
    int connects_ = 0;
    EventTap* tap_ = nullptr;
    PhotonManager* game_ = nullptr;
    AutoPlayer* autoPlayer_ = nullptr;
    HeardEvents heard_;
    bool entered_ = false;
};

}  // namespace zc::devices
