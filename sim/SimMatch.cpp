#include "sim/SimMatch.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "devices/LogTail.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/PhotonManager.h"
#include "rules/EventCode.h"
#include "services/rooms/RoomService.h"
#include "sim/Intruder.h"
#include "sim/Seeds.h"

namespace zc::sim {

namespace {

// After the last game is over, how long the last events may take to arrive everywhere.
constexpr double kDeliveryGraceSeconds = 30;
// Lines of each device's log in the report of a failed match.
constexpr std::size_t kReportedLogLines = 30;
// How long a device that left is still ticked: its game takes in the lost connection (and
// shows its no-connection panel) or finishes loading the menu; then it stays idle.
constexpr double kLingerSeconds = 2;
// A room's seats: the arrival that fills them starts the deal.
constexpr std::size_t kSeats = 4;
// Well within the wait before the bots come.
constexpr double kLongestRandomArrivalHold = 10;
// The intruder's seeds are drawn as a device's of this number, far from any real device's.
constexpr std::uint64_t kIntruderSeedSlot = 100;

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

SimMatch::SimMatch(const MatchPlan& plan, const DeviceMaker& makeDevice)
    : plan_(plan),
      leavePlan_(plan.leaves ? *plan.leaves : planLeaves(plan.seed, plan.devices, plan.leaveRate)),
      watch_(plan.settleSeconds) {
    result_.index = plan.index;
    leavePlan_.devices.resize(std::size_t(plan.devices));
    for (int k = 0; k < plan.devices; ++k) {
        devices::DeviceSetup setup;
        setup.worldSeed = deriveSeed(plan.seed, std::uint64_t(k), 1);
        setup.userId = plan.version + "-device" + std::to_string(k);
        setup.nickname = "Sim " + std::to_string(k + 1);
        setup.play->mode = !plan.privateMatch ? GameMode::MULTIPLAYER
                           : k == 0           ? GameMode::CREATE_ROOM
                                              : GameMode::JOIN_ROOM;
        setup.play->bet = plan.bet;
        setup.play->gameVersion = plan.version;
        AutoPlayerOptions autoPlayer;
        autoPlayer.seed = deriveSeed(plan.seed, std::uint64_t(k), 2);
        if (plan.privateMatch && k == 0) autoPlayer.startWhenPlayers = plan.devices + (plan.intruder ? 1 : 0);
        setup.autoPlayer = autoPlayer;
        devices_.push_back(makeDevice(setup));
    }
    states_.resize(devices_.size());
    if (plan.intruder) {
        devices::DeviceSetup setup;
        setup.worldSeed = deriveSeed(plan.seed, kIntruderSeedSlot, 1);
        setup.userId = plan.version + "-intruder";
        setup.nickname = "Intruder";
        setup.play->mode = plan.privateMatch ? GameMode::JOIN_ROOM : GameMode::MULTIPLAYER;
        setup.play->bet = plan.bet;
        setup.play->gameVersion = plan.version;
        // A silent intruder has nobody at its seat; the others play honestly between forgeries.
        if (*plan.intruder == IntruderKind::SILENT) {
            setup.autoPlayer.reset();
        } else {
            AutoPlayerOptions autoPlayer;
            autoPlayer.seed = deriveSeed(plan.seed, kIntruderSeedSlot, 2);
            setup.autoPlayer = autoPlayer;
        }
        intruderDevice_ = makeDevice(setup);
        intruder_ = std::make_unique<Intruder>(*plan.intruder, deriveSeed(plan.seed, kIntruderSeedSlot, 3),
                                               *intruderDevice_);
    }
}

SimMatch::~SimMatch() = default;

void SimMatch::tick(float dtSeconds) {
    if (done_) return;
    acted_ = false;
    enterNextDevice();
    for (std::size_t k = 0; k < devices_.size(); ++k)
        if (ticks(k)) devices_[k]->tick(dtSeconds);
    if (intruderDevice_ && intruderDevice_->enteredMatch()) intruderDevice_->tick(dtSeconds);
    elapsed_ += dtSeconds;
    if (intruder_) {
        intruder_->tick(elapsed_);
        if (intruderActor_ == 0 && intruderInRoom())
            intruderActor_ = intruderDevice_->rooms().localActorNumber();
    }
    noteMoments();
    carryOutLeaves();
    if (plan_.privateMatch) followPrivateStart();
    if (!checkRooms()) return;
    watch_.check(elapsed_, stillInMatch());
    if (watch_.diverged()) {
        result_.diverged = true;
        finish(false, watch_.description());
        return;
    }
    checkEnd();
}

bool SimMatch::ticks(std::size_t k) const {
    return !states_[k].left || elapsed_ - states_[k].leftAt < kLingerSeconds;
}

void SimMatch::tickedDevices(std::vector<devices::Device*>& out) const {
    for (std::size_t k = 0; k < devices_.size(); ++k)
        if (ticks(k)) out.push_back(devices_[k].get());
}

long long SimMatch::idleTicks(float dtSeconds, long long limit) const {
    if (done_ || acted_ || intruderDevice_) return 0;
    for (std::size_t k = 0; k < devices_.size() && limit > 0; ++k)
        if (ticks(k)) limit = std::min(limit, devices_[k]->idleTicks(dtSeconds, limit));
    // The match's own timed steps, on its clock's sums.
    std::optional<double> next;
    // One already past has had its tick: what it waits for now is a change of state.
    const auto at = [&](double t) {
        if (t > elapsed_ && (!next || t < *next)) next = t;
    };
    double lastArrival = 0;
    double lastLeft = 0;
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        const DeviceState& s = states_[k];
        lastArrival = std::max(lastArrival, s.inRoomAt);
        lastLeft = std::max(lastLeft, s.leftAt);
        if (s.left && ticks(k)) at(s.leftAt + kLingerSeconds);
        const auto& planned = leavePlan_.devices[k];
        if (!planned || s.left || s.leftBy) continue;
        const double from = planned->moment == LeaveMoment::BEFORE_DEAL ? s.inRoomAt : s.dealtAt;
        if (from >= 0) at(from + planned->afterSeconds);
    }
    if (!plan_.privateMatch) at(lastArrival + kLongestRandomArrivalHold);
    at(lastLeft + kLingerSeconds);
    if (overSince_ >= 0) at(overSince_ + kDeliveryGraceSeconds);
    at(lastProgressAt_ + plan_.idleSeconds);
    at(plan_.maxSeconds);
    if (const auto recheck = watch_.nextRecheckAt()) at(*recheck);
    return next ? stepsBefore(elapsed_, dtSeconds, *next, limit) : limit;
}

void SimMatch::skipTicks(long long n, float dtSeconds) {
    for (std::size_t k = 0; k < devices_.size(); ++k)
        if (ticks(k)) devices_[k]->skipTicks(n, dtSeconds);
    for (long long i = 0; i < n; ++i) elapsed_ += dtSeconds;
}

void SimMatch::enterNextDevice() {
    std::size_t k = 0;
    while (k < devices_.size() && (devices_[k]->enteredMatch() || states_[k].left)) ++k;
    if (k == devices_.size()) {
        enterIntruder();
        return;
    }
    if (k > 0) {
        // The one before is in its room, or gone for good.
        devices::Device& previous = *devices_[k - 1];
        if (!states_[k - 1].left && (!previous.game() || !previous.rooms().isInRoom())) return;
        if (holdsArrival(k)) return;
        if (plan_.privateMatch) {
            if (states_[0].left) return;
            const auto room = devices_[0]->rooms().currentRoom();
            if (!room) return;
            devices_[k]->setRoomToJoin(room->name);
        }
    }
    acted_ = true;
    devices_[k]->enterMatch();
}

// Once every device is in its room: the intruder is the last to arrive, never the master.
void SimMatch::enterIntruder() {
    if (!intruderDevice_ || intruderDevice_->enteredMatch()) return;
    std::size_t last = devices_.size();
    while (last > 0 && states_[last - 1].left) --last;
    if (last == 0) return;  // everyone left: there is no match to intrude on
    for (std::size_t j = 0; j < last; ++j)
        if (!states_[j].left && (!devices_[j]->game() || !devices_[j]->rooms().isInRoom())) return;
    if (holdsArrival(devices_.size())) return;
    if (plan_.privateMatch) {
        if (states_[0].left) return;
        const auto room = devices_[0]->rooms().currentRoom();
        if (!room) return;
        intruderDevice_->setRoomToJoin(room->name);
    }
    acted_ = true;
    intruderDevice_->enterMatch();
}

bool SimMatch::intruderInRoom() const {
    return intruderDevice_ && intruderDevice_->enteredMatch() && intruderDevice_->rooms().isInRoom();
}

// A fourth arrival fills the room and the deal follows at once, so a device that is to leave
// before the deal would never get the chance. The arrival waits for it; in a random match only
// for a while, as the bots come BOTS_START_TIME after the last arrival and close the room.
bool SimMatch::holdsArrival(std::size_t k) const {
    if (k + 1 < kSeats) return false;
    double lastArrival = 0;
    bool leaverToCome = false;
    for (std::size_t j = 0; j < k; ++j) {
        lastArrival = std::max(lastArrival, states_[j].inRoomAt);
        const auto& planned = leavePlan_.devices[j];
        if (planned && planned->moment == LeaveMoment::BEFORE_DEAL && !states_[j].leftBy) leaverToCome = true;
    }
    if (!leaverToCome) return false;
    return plan_.privateMatch || elapsed_ - lastArrival < kLongestRandomArrivalHold;
}

void SimMatch::noteMoments() {
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        DeviceState& s = states_[k];
        const devices::Device& d = *devices_[k];
        if (s.left || !d.game()) continue;
        if (s.inRoomAt < 0 && d.rooms().isInRoom()) s.inRoomAt = elapsed_;
        if (s.dealtAt < 0 && d.game()->isGameStarted()) s.dealtAt = elapsed_;
        if (s.rejoining && d.connects() > 1 && d.rooms().isInRoom()) s.rejoining = false;
    }
}

void SimMatch::carryOutLeaves() {
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        const auto& planned = leavePlan_.devices[k];
        DeviceState& s = states_[k];
        if (!planned || s.left || s.leftBy || !devices_[k]->game() || devices_[k]->game()->isGameOver())
            continue;
        const double from = planned->moment == LeaveMoment::BEFORE_DEAL ? s.inRoomAt : s.dealtAt;
        if (from < 0 || elapsed_ < from + planned->afterSeconds) continue;
        leave(k, planned->path);
    }
}

void SimMatch::leave(std::size_t k, LeavePath path) {
    devices::Device& d = *devices_[k];
    DeviceState& s = states_[k];
    acted_ = true;
    s.leftBy = path;
    s.leftAt = elapsed_;
    s.leftBeforeDeal = !d.dealSeen();
    if (s.leftBeforeDeal) ++result_.leftBeforeDeal;
    if (path == LeavePath::QUIT) {
        ++result_.leftByQuit;
        d.quitByMenu();
        s.left = true;
        return;
    }
    ++result_.leftByDrop;
    d.dropConnection();
    // A private room's creator that loses its connection before the deal connects again by
    // itself and joins its room by the code: it stays.
    if (plan_.privateMatch && k == 0 && s.leftBeforeDeal) {
        s.rejoining = true;
        ++result_.creatorRejoined;
        return;
    }
    s.left = true;
}

void SimMatch::giveUp(std::size_t k) {
    DeviceState& s = states_[k];
    if (s.left) return;
    acted_ = true;
    s.gaveUp = true;
    ++result_.gaveUp;
    if (devices_[k]->enteredMatch() && devices_[k]->game()) {
        leave(k, LeavePath::QUIT);
        return;
    }
    // Not in yet: it never comes.
    s.left = true;
    s.leftAt = elapsed_;
}

void SimMatch::followPrivateStart() {
    if (leavePlan_.leavers() == 0) return;  // the creator's start count stays as set up
    devices::Device& creator = *devices_[0];
    bool dealt = false;
    for (const auto& d : devices_) dealt = dealt || d->dealSeen();
    if (dealt) return;
    if (states_[0].left) {
        // Nobody else can start it: the others give up.
        for (std::size_t k = 1; k < devices_.size(); ++k) giveUp(k);
        return;
    }
    // A friend told that the room cannot be joined (it filled up, or closed, while the creator
    // came back after a drop) goes back, as a person would.
    for (std::size_t k = 1; k < devices_.size(); ++k) {
        const PhotonManager* game = devices_[k]->game();
        const GameObject* failed = game ? game->scene.roomJoinFailedPanel : nullptr;
        if (!states_[k].left && failed && failed->activeInHierarchy()) giveUp(k);
    }
    int still = 0;
    bool leaverToCome = false;
    bool allWaiting = true;
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        if (states_[k].left) continue;
        ++still;
        if (!devices_[k]->game() || !devices_[k]->rooms().isInRoom()) allWaiting = false;
        const auto& planned = leavePlan_.devices[k];
        if (planned && planned->moment == LeaveMoment::BEFORE_DEAL && !states_[k].leftBy) leaverToCome = true;
    }
    if (still == 1 && creator.game() && creator.rooms().isInRoom()) {
        giveUp(0);
        return;
    }
    AutoPlayer* autoPlayer = creator.autoPlayer();
    if (!autoPlayer) return;
    // Start once exactly the devices still in the match wait in the room, the intruder too if
    // there is one: not while one that is to leave before the deal is still there, nor while
    // the room still holds a dropped device the room service has not noticed yet.
    const int intruders = intruderInRoom() ? 1 : 0;
    if (intruderDevice_ && !intruders) allWaiting = false;
    const auto room = creator.rooms().currentRoom();
    const bool ready = allWaiting && !leaverToCome && !states_[0].rejoining && room &&
                       room->playerCount == still + intruders;
    const int start = ready ? still + intruders : 0;
    if (autoPlayer->options.startWhenPlayers != start) acted_ = true;
    autoPlayer->options.startWhenPlayers = start;
}

WatchedDevices SimMatch::stillInMatch() const {
    WatchedDevices in;
    for (std::size_t k = 0; k < devices_.size(); ++k)
        if (!states_[k].left) in.push_back({int(k), devices_[k].get()});
    return in;
}

// Devices of one match that ended up in different rooms, or a room shared with another match,
// would show up as a divergence or a stall; saying so is the clearer report.
bool SimMatch::checkRooms() {
    if (roomsChecked_) return true;
    const WatchedDevices in = stillInMatch();
    if (in.empty()) return true;
    for (const WatchedDevice& d : in)
        if (!d.device->game() || !d.device->game()->isGameStarted()) return true;
    roomsChecked_ = true;
    const auto first = in[0].device->rooms().currentRoom();
    for (std::size_t i = 1; i < in.size(); ++i) {
        const auto room = in[i].device->rooms().currentRoom();
        if (first && room && room->name == first->name) continue;
        finish(false, "device " + std::to_string(in[i].index) + " plays in room \"" +
                          (room ? room->name : "none") + "\", device " + std::to_string(in[0].index) +
                          " in \"" + (first ? first->name : "none") + "\"");
        return false;
    }
    // Anyone else in the room came from another match. A device that left may still be
    // counted until the others hear of it (a dropped one until the room service notices), and
    // so may the lost connection of a creator that came back.
    // The intruder may be counted too, unless the room has shut it out already.
    const int intruders = intruderDevice_ && intruderDevice_->enteredMatch() ? 1 : 0;
    int entered = result_.creatorRejoined + intruders;
    bool anyLeft = false;
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        if (states_[k].leftBy) anyLeft = true;
        if (devices_[k]->enteredMatch()) ++entered;
    }
    const int expected = plan_.devices + intruders;
    if (first && (anyLeft ? first->playerCount > entered
                          : first->playerCount != expected && first->playerCount != plan_.devices)) {
        finish(false, "room \"" + first->name + "\" holds " + std::to_string(first->playerCount) +
                          " players, not the " + std::to_string(anyLeft ? entered : expected) +
                          " devices of this match");
        return false;
    }
    return true;
}

void SimMatch::checkEnd() {
    const WatchedDevices in = stillInMatch();
    if (in.empty()) {
        // Once the last one to go has taken in its own departure.
        double lastLeft = 0;
        for (const DeviceState& s : states_) lastLeft = std::max(lastLeft, s.leftAt);
        if (elapsed_ - lastLeft >= kLingerSeconds) finish(true, "");
        return;
    }
    if (allGamesOver(in)) {
        if (overSince_ < 0) overSince_ = elapsed_;
        // A difference left at the end is the watch's to judge: it compares again within half a
        // second and says whether the difference settles.
        if (DivergenceWatch::quiet(in) && !watch_.differencePending() && DivergenceWatch::tablesEqual(in)) {
            const auto& ranking = in[0].device->game()->ranking();
            for (std::size_t i = 1; i < in.size(); ++i) {
                if (in[i].device->game()->ranking() != ranking) {
                    result_.diverged = true;
                    finish(false, "device " + std::to_string(in[i].index) +
                                      " ranks the players unlike device " + std::to_string(in[0].index));
                    return;
                }
            }
            finish(true, "");
            return;
        }
        if (elapsed_ - overSince_ > kDeliveryGraceSeconds) {
            finish(false, "every game is over but the room never became quiet with equal tables");
            return;
        }
    }
    const long long now = progress();
    if (now != lastProgress_) {
        lastProgress_ = now;
        lastProgressAt_ = elapsed_;
    } else if (elapsed_ - lastProgressAt_ > plan_.idleSeconds) {
        finish(false, "stalled: no event and no auto-player action for " +
                          std::to_string(int(plan_.idleSeconds)) + " s");
        return;
    }
    if (elapsed_ > plan_.maxSeconds)
        finish(false, "not over after " + std::to_string(int(plan_.maxSeconds)) + " s of game time");
}

bool SimMatch::allGamesOver(const WatchedDevices& devices) const {
    for (const WatchedDevice& d : devices)
        if (!d.device->game() || !d.device->game()->isGameOver()) return false;
    return true;
}

long long SimMatch::eventsDelivered() const {
    long long n = 0;
    for (const auto& d : devices_)
        if (d->game()) n += d->game()->eventsHandled();
    return n;
}

// The intruder's events are no progress: it forges whether the match moves or not.
long long SimMatch::progress() const {
    long long n = eventsDelivered();
    for (const auto& d : devices_) {
        if (d->autoPlayer()) n += d->autoPlayer()->actions();
        if (intruderActor_ == 0) continue;
        const auto& bySender = d->heard().bySender;
        if (const auto it = bySender.find(intruderActor_); it != bySender.end()) n -= it->second;
    }
    return n;
}

void SimMatch::finish(bool completed, const std::string& failure) {
    done_ = true;
    result_.completed = completed;
    result_.eventsDelivered = eventsDelivered();
    result_.seconds = elapsed_;
    result_.comparisons = watch_.comparisons();
    result_.passingDifferences = watch_.passingDifferences();
    for (const auto& d : devices_)
        for (EventCode played :
             {EventCode::PUSHED_ZENTO_CARD, EventCode::PUSHED_WILD_CARD, EventCode::PUSHED_WILD_FOUR_CARD})
            result_.peoplePlays += d->heard().ownByCode[static_cast<std::uint8_t>(played)];
    for (const auto& d : devices_)
        result_.turnsTimedOut = std::max(
            result_.turnsTimedOut, d->heard().byCode[static_cast<std::uint8_t>(EventCode::PLAYER_TURN_ENDS)]);
    if (intruder_) {
        result_.forged = intruder_->forged();
        result_.intruderShutOut = intruder_->outOfRoom();
        const WatchedDevices in = stillInMatch();
        const devices::Device& counter = in.empty() ? *devices_[0] : *in[0].device;
        if (counter.game()) result_.refused = counter.game()->eventsRefused();
    }
    if (!completed) result_.failure = failure + "\n" + report();
}

std::string SimMatch::report() const {
    std::ostringstream out;
    out << "match " << plan_.index << " (version " << plan_.version << ", " << plan_.devices << " devices, "
        << (plan_.privateMatch ? "private" : "random") << ") after " << elapsed_ << " s of game time\n";
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        devices::Device& d = *devices_[k];
        const DeviceState& s = states_[k];
        const auto room = d.rooms().currentRoom();
        out << "  device " << k;
        if (const auto& planned = leavePlan_.devices[k])
            out << " (to leave: " << leavePathName(planned->path) << " " << planned->afterSeconds << " s "
                << (planned->moment == LeaveMoment::BEFORE_DEAL ? "after entering its room" : "into play")
                << ")";
        if (s.gaveUp) out << " gave up";
        if (s.leftBy)
            out << " left: " << leavePathName(*s.leftBy) << " at " << s.leftAt << " s, "
                << leaveMomentName(s.leftBeforeDeal ? LeaveMoment::BEFORE_DEAL : LeaveMoment::AFTER_DEAL)
                << (s.left        ? ", out of the match"
                    : s.rejoining ? ", reconnecting"
                                  : ", back in its room");
        else if (s.left)
            out << ", never entered";
        out << ": actor " << d.rooms().localActorNumber() << (d.rooms().isMasterClient() ? " (master)" : "")
            << ", room " << (room ? room->name : "none");
        if (room) out << " with " << room->playerCount << " players";
        if (const PhotonManager* g = d.game()) {
            const ZentoTable& t = g->table();
            out << ", started " << yesNo(g->isGameStarted()) << ", over " << yesNo(g->isGameOver())
                << ", handled " << g->eventsHandled() << ", raised " << g->eventsRaised() << ", local turn "
                << yesNo(g->isLocalTurn()) << ", current player "
                << (t.currentPlayer() ? std::to_string(*t.currentPlayer()) : "none") << ", draw pile "
                << t.zentoCards.size() << ", hands";
            for (const auto& [id, hand] : t.zentoPlayersCard) out << " " << id << ":" << hand.size();
        } else {
            out << ", no controller";
        }
        if (d.autoPlayer()) out << ", auto-player actions " << d.autoPlayer()->actions();
        out << "\n";
        out << devices::logTail(d.world(), kReportedLogLines);
    }
    if (intruder_) {
        const devices::Device& d = *intruderDevice_;
        out << "  intruder " << intruderKindName(intruder_->kind()) << ": actor "
            << d.rooms().localActorNumber() << (d.enteredMatch() ? "" : ", never entered")
            << (intruder_->outOfRoom() ? ", out of the room" : "") << ", forged " << intruder_->forged()
            << ", held back " << intruder_->heldBack();
        if (const PhotonManager* g = d.game())
            out << ", started " << yesNo(g->isGameStarted()) << ", over " << yesNo(g->isGameOver())
                << ", local turn " << yesNo(g->isLocalTurn());
        out << "\n";
    }
    return out.str();
}

}  // namespace zc::sim
