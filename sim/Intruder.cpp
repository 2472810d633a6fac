#include "sim/Intruder.h"

#include <algorithm>

#include "devices/Device.h"
#include "devices/EventTap.h"
#include "match/PhotonManager.h"
#include "services/rooms/Protocol.h"
#include "services/rooms/Utf8.h"

namespace zc::sim {

namespace {

// Forgeries aimed at the intruder's own turn go out before its auto-player, which thinks for
// 0.4 s at least, has played.
constexpr float kTurnForgeryMin = 0.05f;
constexpr float kTurnForgeryMax = 0.3f;
// Seconds between forgeries at other moments: a few per turn.
constexpr float kGapMin = 1.0f;
constexpr float kGapMax = 4.0f;
// A flood's bursts stay well within the room's rate (100 a second, 200 at once)...
constexpr int kBurstMin = 20;
constexpr int kBurstMax = 60;
constexpr int kMixedBurstMin = 5;
constexpr int kMixedBurstMax = 20;
// ...but now and then, once the game is on, one is far beyond it and the room shuts the
// intruder out, which leaves its seat to a bot: in about a fifth to a third of the matches.
constexpr int kOverwhelmingBurst = 400;
constexpr int kOverwhelmPerMille = 5;
constexpr int kMixedOverwhelmPerMille = 10;
// In a mixed run, the chance of holding back everything during one of its turns.
constexpr int kSilentTurnPercent = 15;
// A silent turn ends when the turn has moved on, or after this long in any case.
constexpr double kLongestSilentTurn = 180;
// Raises not yet back from the room that are remembered; older ones were lost on the way.
constexpr std::size_t kRememberedRaises = 4096;

constexpr IntruderKind kForgingKinds[] = {IntruderKind::FORGE_SENDER, IntruderKind::ILLEGAL,
                                          IntruderKind::DRAW_ANY, IntruderKind::EMPTY_PILE,
                                          IntruderKind::FLOOD};

// The room client refuses, with a log line, what is beyond the wire's limits.
bool fitsTheWire(const rooms::Payload& payload) {
    if (const auto* items = std::get_if<std::vector<std::int32_t>>(&payload))
        return items->size() <= rooms::limits::kEventArrayItems;
    if (const auto* text = std::get_if<std::string>(&payload))
        return text->size() <= rooms::limits::kEventStringBytes && rooms::isValidUtf8(*text);
    return true;
}

}  // namespace

Intruder::Intruder(IntruderKind kind, std::uint64_t seed, devices::Device& device)
    : kind_(kind), device_(device), random_(seed) {
    devices::EventTap& tap = device_.tap();
    tap.holdRaise = [this](std::uint8_t code, const rooms::Payload& payload) {
        return holdRaise(code, payload);
    };
    tap.holdEvent = [this](std::uint8_t code, const rooms::Payload& payload, std::int32_t sender) {
        return holdEvent(code, payload, sender);
    };
}

Intruder::~Intruder() {
    devices::EventTap& tap = device_.tap();
    tap.holdRaise = nullptr;
    tap.holdEvent = nullptr;
}

bool Intruder::inRoom() const {
    return device_.tap().inner().isInRoom();
}

void Intruder::tick(double now) {
    if (!inRoom()) return;
    wasInRoom_ = true;
    const PhotonManager* game = device_.game();
    if (kind_ == IntruderKind::SILENT || !game) return;

    const bool ownTurn = game->isLocalTurn();
    const bool answering = game->challengePanelOpen();
    if ((ownTurn && !wasOwnTurn_) || (answering && !wasAnswering_)) onTurnBegins(now);
    wasOwnTurn_ = ownTurn;
    wasAnswering_ = answering;
    if (silentTurn_) {
        const bool movedOn = game->table().currentPlayer() != game->thisPlayerId() && !answering;
        if (movedOn || game->isGameOver() || now - silentSince_ > kLongestSilentTurn) silentTurn_ = false;
    }

    if (turnForgeryAt_ >= 0 && now >= turnForgeryAt_) {
        turnForgeryAt_ = -1;
        forge(turnKind_);
    }
    if (nextAt_ < 0) nextAt_ = now + nextGap();
    if (now >= nextAt_) {
        forge(momentKind());
        nextAt_ = now + nextGap();
    }
}

void Intruder::onTurnBegins(double now) {
    switch (kind_) {
        case IntruderKind::ILLEGAL:
        case IntruderKind::DRAW_ANY:
            turnKind_ = kind_;
            break;
        case IntruderKind::MIX:
            if (random_.range(0, 100) < kSilentTurnPercent) {
                silentTurn_ = true;
                silentSince_ = now;
                return;
            }
            turnKind_ = random_.range(0, 2) ? IntruderKind::ILLEGAL : IntruderKind::DRAW_ANY;
            break;
        default:
            return;  // the other kinds keep to their own moments
    }
    turnForgeryAt_ = now + double(random_.range(kTurnForgeryMin, kTurnForgeryMax));
}

IntruderKind Intruder::momentKind() {
    if (kind_ != IntruderKind::MIX) return kind_;
    return kForgingKinds[random_.range(0, static_cast<int>(std::size(kForgingKinds)))];
}

double Intruder::nextGap() {
    return double(random_.range(kGapMin, kGapMax));
}

int Intruder::burstSize(const ForgeryTarget& target) {
    const bool mixed = kind_ == IntruderKind::MIX;
    if (target.dealt && random_.range(0, 1000) < (mixed ? kMixedOverwhelmPerMille : kOverwhelmPerMille))
        return kOverwhelmingBurst;
    return mixed ? random_.range(kMixedBurstMin, kMixedBurstMax + 1)
                 : random_.range(kBurstMin, kBurstMax + 1);
}

ForgeryTarget Intruder::target() const {
    const PhotonManager& game = *device_.game();
    const rooms::RoomService& room = device_.tap().inner();
    ForgeryTarget t;
    t.table = &game.table();
    t.cards = game.cardTable;
    t.self = game.thisPlayerId() != 0 ? game.thisPlayerId() : room.localActorNumber();
    auto know = [&](std::int32_t id) {
        if (id != t.self && std::find(t.others.begin(), t.others.end(), id) == t.others.end())
            t.others.push_back(id);
    };
    for (const rooms::PlayerRecord& p : room.players()) {
        if (p.isMaster) t.master = p.actorNumber;
        know(p.actorNumber);
    }
    for (const auto& [bot, identity] : game.botIdentities()) know(bot);
    for (const std::int32_t id : game.table().zentoPlayers) know(id);
    t.dealt = game.isGameStarted();
    t.ownTurn = game.isLocalTurn();
    t.answeringDrawFour = game.challengePanelOpen();
    return t;
}

void Intruder::forge(IntruderKind kind) {
    const ForgeryTarget t = target();
    Forgeries forgeries;
    switch (kind) {
        case IntruderKind::FORGE_SENDER:
            forgeries = forgeSender(t, random_);
            break;
        case IntruderKind::ILLEGAL:
            forgeries = illegalPlay(t, random_);
            break;
        case IntruderKind::DRAW_ANY:
            forgeries = drawAny(t, random_);
            break;
        case IntruderKind::EMPTY_PILE:
            forgeries = badDrawPile(t, random_);
            break;
        case IntruderKind::FLOOD:
            forgeries = flood(t, random_, burstSize(t));
            break;
        case IntruderKind::SILENT:
        case IntruderKind::MIX:
            return;
    }
    rooms::RoomService& room = device_.tap().inner();
    for (const Forgery& f : forgeries) {
        if (!room.isInRoom()) return;
        const bool fits = fitsTheWire(f.payload);
        if (fits) {
            remember(f.code, f.payload, true);
            ++forged_;
        }
        room.raiseEvent(f.code, f.payload);
    }
}

void Intruder::remember(std::uint8_t code, const rooms::Payload& payload, bool forged) {
    onTheWay_.push_back({code, payload, forged});
    if (onTheWay_.size() > kRememberedRaises) onTheWay_.pop_front();
}

bool Intruder::holdRaise(std::uint8_t code, const rooms::Payload& payload) {
    if (kind_ == IntruderKind::SILENT || silentTurn_) {
        ++heldBack_;
        return true;
    }
    if (fitsTheWire(payload)) remember(code, payload, false);
    return false;
}

bool Intruder::holdEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t sender) {
    if (sender == 0 || sender != device_.tap().inner().localActorNumber()) return false;
    const auto it = std::find_if(onTheWay_.begin(), onTheWay_.end(),
                                 [&](const Raised& r) { return r.code == code && r.payload == payload; });
    if (it == onTheWay_.end()) return false;
    const bool forged = it->forged;
    onTheWay_.erase(onTheWay_.begin(), it + 1);
    return forged;
}

}  // namespace zc::sim
