/*
 * Runs one player of the game inside its own World, with in-memory preferences and a room service
 * reached through a local hub or an ENet server. The two factories first build the World, then
 * create the client and wrap it in an EventTap, whose callbacks keep the running counts in heard_.
 * Entering a match loads the scene and looks for its PhotonManager, which the device may use only
 * while game_ is set. The owner drives everything through tick(), and may jump over quiet
 * stretches by asking idleTicks() and passing the answer to skipTicks().
 */
#include "devices/Device.h"

#include <functional>

#include "devices/EventTap.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/PhotonManager.h"
#include "progression/LevelManager.h"
#include "progression/PrefKeys.h"
#include "rules/EventCode.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/rooms/HubRoomClient.h"
#include "services/rooms/RoomHub.h"
#include "services/rooms/enet/EnetRoomClient.h"

namespace zc::devices {

namespace {

// Rides on the controller's object and says when that object goes, so the device never holds
// a pointer to a destroyed controller (the game may leave the scene on its own).
class GoneNotice : public Component {
public:
    std::function<void()> onGone;

protected:
    void onDestroy() override {
        // Calling an empty std::function throws, so a notice with no callback set must pass
        // quietly.
        if (onGone) onGone();
    }
};

// Looks in the current player list, so an actor who is no longer listed counts as not the master.
bool isMasterActor(const rooms::RoomService& rooms, std::int32_t actor) {
    for (const rooms::PlayerRecord& p : rooms.players())
        if (p.actorNumber == actor) return p.isMaster;
    return false;
}

}  // namespace

Device::Device(const DeviceSetup& setup) : world_(std::make_unique<World>(setup.worldSeed)) {
    auto prefs = std::make_unique<MemoryPreferenceStore>();
    if (!setup.nickname.empty()) prefs->setString(PrefKey::NAME, setup.nickname);
    // The plain pointer is taken before ownership moves to the World, and is good only as long as
    // the World keeps the store.
    prefs_ = prefs.get();
    world_->ownService<PreferenceStore>(std::move(prefs));
    // Without the game's scenes the device is only a World with preferences, and the play settings
    // and auto player in the setup are ignored.
    if (!setup.gameScenes) return;

    scenes::registerGameScenes(*world_);
    scenes::createPersistentObjects(*world_);
    if (auto* settings = LevelManager::getInstance(*world_); settings && setup.play) {
        settings->setGameMode(setup.play->mode);
        settings->setGameBet(setup.play->bet);
        settings->roomName = setup.play->roomName;
        settings->gameVersion = setup.play->gameVersion;
    }
    if (setup.autoPlayer) playAutomatically(*setup.autoPlayer);
}

Device::~Device() = default;

AutoPlayer& Device::playAutomatically(const AutoPlayerOptions& options) {
    GameObject* holder = world_->createObject("AutoPlayer");
    // The holder has to survive scene loads, or entering a match would remove the auto player
    // along with the old scene.
    world_->dontDestroyOnLoad(holder);
    autoPlayer_ = holder->addComponent<AutoPlayer>();
    autoPlayer_->options = options;
    return *autoPlayer_;
}

std::unique_ptr<Device> Device::onHub(rooms::RoomHub& hub, const DeviceSetup& setup) {
    std::unique_ptr<Device> device(new Device(setup));
    auto client = std::make_unique<rooms::HubRoomClient>(hub, *device->world_, setup.userId);
    device->hub_ = &hub;
    device->hubClient_ = client.get();
    device->installRoomService(std::move(client));
    return device;
}

std::unique_ptr<Device> Device::onServer(const rooms::HostPort& server, const DeviceSetup& setup) {
    std::unique_ptr<Device> device(new Device(setup));
    rooms::EnetClientConfig config;
    config.server = server;
    config.userId = setup.userId;
    auto client = std::make_unique<rooms::EnetRoomClient>(*device->world_, std::move(config));
    // Kept because the client itself is moved away on the next line, and dropConnection() needs
    // the concrete type.
    device->enetClient_ = client.get();
    device->installRoomService(std::move(client));
    return device;
}

// Both are owned by the World, so they outlive every component's teardown; the client is
// owned first and the tap, which only forwards to it, holds nothing it would need to undo.
void Device::installRoomService(std::unique_ptr<rooms::RoomService> client) {
    rooms::RoomService& inner = world_->ownService<rooms::RoomService>(std::move(client));
    auto tap = std::make_unique<EventTap>(inner);
    tap_ = tap.get();
    tap_->afterEvent = [this](std::uint8_t code, std::int32_t sender) {
        heard_.lastCode = code;
        heard_.lastSender = sender;
        ++heard_.byCode[code];
        ++heard_.bySender[sender];
        // Events that come back to their own sender are counted apart; onConnect compares that
        // count with the number raised.
        if (sender == rooms_->localActorNumber()) {
            ++heard_.ownByCode[code];
            ++heard_.ownHeard;
        }
        // A negative sinceDeal means no deal has been heard. Only a players list sent by the
        // current master starts the count, and the line after it then counts that same event, so
        // the deal is 1 and the next event 2. Later deals don't restart it.
        if (heard_.sinceDeal < 0 && code == static_cast<std::uint8_t>(EventCode::SEND_ZENTO_PLAYERS_LIST) &&
            isMasterActor(*rooms_, sender))
            heard_.sinceDeal = 0;
        if (heard_.sinceDeal >= 0) ++heard_.sinceDeal;
    };
    tap_->onRaise = [this](std::uint8_t code) {
        ++heard_.raised;
        if (code == static_cast<std::uint8_t>(EventCode::SEND_ZENTO_PLAYERS_LIST)) heard_.raisedDeal = true;
    };
    // Connecting again means the last connection is gone, and with it whatever it still owed.
    tap_->onConnect = [this] {
        ++connects_;
        // Raised events that never came back: 10 raised and 8 heard gives 2. Neither counter is
        // reset here, so this is a total over all connections so far, assigned afresh and not
        // added up.
        heard_.lostWithConnection = heard_.raised - heard_.ownHeard;
    };
    rooms_ = &world_->ownService<rooms::RoomService>(std::move(tap));
}

void Device::loseEvents(std::function<bool(std::uint8_t code, std::int32_t senderActor)> lose) {
    tap_->lose = std::move(lose);
}

// Returns false when there is no controller to ask, and true once the quit was requested.
bool Device::quitByMenu() {
    if (!game_) return false;
    game_->QuitGame();
    // The confirmation loads the menu, which takes the controller away at the end of the frame.
    if (game_) game_->QuitOkClicked();
    return true;
}

// Each factory sets up one kind of client, so only the branch for that kind acts.
void Device::dropConnection() {
    if (hub_ && hubClient_) hub_->dropConnection(*hubClient_);
    if (enetClient_) enetClient_->dropLinkForTest();
}

void Device::setRoomToJoin(const std::string& code) {
    if (auto* settings = LevelManager::getInstance(*world_)) settings->roomName = code;
}

void Device::enterMatch() {
    // Stays set from here on, so tick() keeps looking whenever the controller is absent, whether
    // it isn't there yet or has gone.
    entered_ = true;
    world_->loadScene("multiplayer");
    findGame();
}

void Device::open(GameMode mode, const std::string& roomCode, std::int32_t bet) {
    if (auto* settings = LevelManager::getInstance(*world_)) {
        settings->gameMode = mode;
        settings->roomName = roomCode;
        settings->gameBet = bet;
    }
    // The settings must be in place before the scene loads, so that its objects find the right
    // mode, room and bet when they start.
    enterMatch();
}

void Device::tick(float dtSeconds) {
    world_->tick(dtSeconds);
    // Searching after the World's tick catches a controller that was created during it.
    if (entered_ && !game_) findGame();
}

// Tells how many coming ticks can be skipped, at most limit; 0 means the next one must really run.
// With no wake time pending nothing is due, so the full limit is allowed.
long long Device::idleTicks(float dtSeconds, long long limit) const {
    // tick() would look for the controller again.
    if (entered_ && !game_) return 0;
    if (!world_->canSkipFrame()) return 0;
    const std::optional<double> wake = world_->nextWake();
    return wake ? world_->framesBefore(*wake, dtSeconds, limit) : limit;
}

// Expects n to be no more than idleTicks() just returned for the same dtSeconds; unlike tick(), it
// doesn't look for the controller.
void Device::skipTicks(long long n, float dtSeconds) {
    world_->skipFrames(n, dtSeconds);
}

void Device::findGame() {
    game_ = world_->findComponent<PhotonManager>();
    if (!game_) return;
    // The notice sits on the controller's own object and so is destroyed with it, which clears
    // game_ and lets tick() search again.
    auto* notice = game_->gameObject().addComponent<GoneNotice>();
    notice->onGone = [this] { game_ = nullptr; };
}

}  // namespace zc::devices
