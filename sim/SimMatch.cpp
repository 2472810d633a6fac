#include "sim/SimMatch.h"

#include <sstream>

#include "engine/World.h"
#include "match/PhotonManager.h"
#include "rules/EventCode.h"
#include "services/rooms/RoomService.h"
#include "sim/Seeds.h"

namespace zc::sim {

namespace {

// After the last game is over, how long the last events may take to arrive everywhere.
constexpr double kDeliveryGraceSeconds = 30;
// Lines of each device's log in the report of a failed match.
constexpr std::size_t kReportedLogLines = 30;

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

SimMatch::SimMatch(const MatchPlan& plan, const DeviceMaker& makeDevice)
    : plan_(plan), watch_(plan.settleSeconds) {
    result_.index = plan.index;
    for (int k = 0; k < plan.devices; ++k) {
        SimDeviceSetup setup;
        setup.worldSeed = deriveSeed(plan.seed, std::uint64_t(k), 1);
        setup.userId = plan.version + "-device" + std::to_string(k);
        setup.nickname = "Sim " + std::to_string(k + 1);
        setup.mode = !plan.privateMatch ? GameMode::MULTIPLAYER
                     : k == 0           ? GameMode::CREATE_ROOM
                                        : GameMode::JOIN_ROOM;
        setup.bet = plan.bet;
        setup.gameVersion = plan.version;
        AutoPlayerOptions autoPlayer;
        autoPlayer.seed = deriveSeed(plan.seed, std::uint64_t(k), 2);
        if (plan.privateMatch && k == 0) autoPlayer.startWhenPlayers = plan.devices;
        setup.autoPlayer = autoPlayer;
        devices_.push_back(makeDevice(setup));
        deviceList_.push_back(devices_.back().get());
    }
}

SimMatch::~SimMatch() = default;

void SimMatch::tick(float dtSeconds) {
    if (done_) return;
    enterNextDevice();
    for (auto& d : devices_) d->tick(dtSeconds);
    elapsed_ += dtSeconds;
    if (!checkRooms()) return;
    watch_.check(elapsed_, deviceList_);
    if (watch_.diverged()) {
        result_.diverged = true;
        finish(false, watch_.description());
        return;
    }
    checkEnd();
}

void SimMatch::enterNextDevice() {
    std::size_t k = 0;
    while (k < devices_.size() && devices_[k]->enteredMatch()) ++k;
    if (k == devices_.size()) return;
    if (k > 0) {
        SimDevice& previous = *devices_[k - 1];
        if (!previous.game() || !previous.rooms().isInRoom()) return;
        if (plan_.privateMatch) {
            const auto room = devices_[0]->rooms().currentRoom();
            if (!room) return;
            devices_[k]->setRoomToJoin(room->name);
        }
    }
    devices_[k]->enterMatch();
}

// Devices of one match that ended up in different rooms, or a room shared with another match,
// would show up as a divergence or a stall; saying so is the clearer report.
bool SimMatch::checkRooms() {
    if (roomsChecked_) return true;
    for (auto& d : devices_)
        if (!d->game() || !d->game()->isGameStarted()) return true;
    roomsChecked_ = true;
    const auto first = devices_[0]->rooms().currentRoom();
    for (std::size_t k = 1; k < devices_.size(); ++k) {
        const auto room = devices_[k]->rooms().currentRoom();
        if (first && room && room->name == first->name) continue;
        finish(false, "device " + std::to_string(k) + " plays in room \"" + (room ? room->name : "none") +
                          "\", device 0 in \"" + (first ? first->name : "none") + "\"");
        return false;
    }
    // Anyone else in the room came from another match.
    if (first && first->playerCount != plan_.devices) {
        finish(false, "room \"" + first->name + "\" holds " + std::to_string(first->playerCount) + " players, not the " +
                          std::to_string(plan_.devices) + " devices of this match");
        return false;
    }
    return true;
}

void SimMatch::checkEnd() {
    if (allGamesOver()) {
        if (overSince_ < 0) overSince_ = elapsed_;
        // A difference left at the end is the watch's to judge: it compares again within half a
        // second and says whether the difference settles.
        if (DivergenceWatch::quiet(deviceList_) && !watch_.differencePending() &&
            DivergenceWatch::tablesEqual(deviceList_)) {
            const auto& ranking = devices_[0]->game()->ranking();
            for (std::size_t k = 1; k < devices_.size(); ++k) {
                if (devices_[k]->game()->ranking() != ranking) {
                    result_.diverged = true;
                    finish(false, "device " + std::to_string(k) + " ranks the players unlike device 0");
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
        finish(false, "stalled: no event and no auto-player action for " + std::to_string(int(plan_.idleSeconds)) +
                          " s");
        return;
    }
    if (elapsed_ > plan_.maxSeconds)
        finish(false, "not over after " + std::to_string(int(plan_.maxSeconds)) + " s of game time");
}

bool SimMatch::allGamesOver() const {
    for (const auto& d : devices_)
        if (!d->game() || !d->game()->isGameOver()) return false;
    return true;
}

long long SimMatch::eventsDelivered() const {
    long long n = 0;
    for (const auto& d : devices_)
        if (d->game()) n += d->game()->eventsHandled();
    return n;
}

long long SimMatch::progress() const {
    long long n = eventsDelivered();
    for (const auto& d : devices_)
        if (d->autoPlayer()) n += d->autoPlayer()->actions();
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
        for (EventCode played : {EventCode::PUSHED_ZENTO_CARD, EventCode::PUSHED_WILD_CARD,
                                 EventCode::PUSHED_WILD_FOUR_CARD})
            result_.peoplePlays += d->heard().ownByCode[static_cast<std::uint8_t>(played)];
    result_.turnsTimedOut = devices_[0]->heard().byCode[static_cast<std::uint8_t>(EventCode::PLAYER_TURN_ENDS)];
    if (!completed) result_.failure = failure + "\n" + report();
}

std::string SimMatch::report() const {
    std::ostringstream out;
    out << "match " << plan_.index << " (version " << plan_.version << ", " << plan_.devices << " devices, "
        << (plan_.privateMatch ? "private" : "random") << ") after " << elapsed_ << " s of game time\n";
    for (std::size_t k = 0; k < devices_.size(); ++k) {
        SimDevice& d = *devices_[k];
        const auto room = d.rooms().currentRoom();
        out << "  device " << k << ": actor " << d.rooms().localActorNumber()
            << (d.rooms().isMasterClient() ? " (master)" : "") << ", room " << (room ? room->name : "none");
        if (room) out << " with " << room->playerCount << " players";
        if (const PhotonManager* g = d.game()) {
            const ZentoTable& t = g->table();
            out << ", started " << yesNo(g->isGameStarted()) << ", over " << yesNo(g->isGameOver()) << ", handled "
                << g->eventsHandled() << ", raised " << g->eventsRaised() << ", local turn " << yesNo(g->isLocalTurn())
                << ", current player " << (t.currentPlayer() ? std::to_string(*t.currentPlayer()) : "none")
                << ", draw pile " << t.zentoCards.size() << ", hands";
            for (const auto& [id, hand] : t.zentoPlayersCard) out << " " << id << ":" << hand.size();
        } else {
            out << ", no controller";
        }
        if (d.autoPlayer()) out << ", auto-player actions " << d.autoPlayer()->actions();
        out << "\n";
        const auto& lines = d.world().log().lines();
        const std::size_t from = lines.size() > kReportedLogLines ? lines.size() - kReportedLogLines : 0;
        for (std::size_t i = from; i < lines.size(); ++i)
            out << "    " << logLevelName(lines[i].level) << ": " << lines[i].text << "\n";
    }
    return out.str();
}

}  // namespace zc::sim
