// People leaving the match, the master role moving to another device, and this device losing its
// connection. A match never stops for a departure: before the deal the waiting room shrinks; once
// bots fill a random match, or after the deal in any match, a bot takes the leaver's seat with the
// leaver's name, hand and view, and the master (a new one, if the master left) runs whatever the
// seat owed the table.
//
// Every device handles a departure at the same point of the room's one order of notices and
// events, so every copy of the table changes alike. Only the master acts for the bots.
#include <algorithm>
#include <type_traits>
#include <variant>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "match/MasterRole.h"
#include "match/MatchSeats.h"
#include "match/PhotonManager.h"
#include "match/RoomVisit.h"
#include "monetisation/AdManager.h"
#include "platform/AudioManager.h"
#include "progression/GameSettings.h"
#include "progression/LevelManager.h"
#include "rules/BotPlayer.h"
#include "rules/Legality.h"
#include "rules/Seats.h"

namespace zc {

namespace {

constexpr const char* kSearchingForPlayers = "Searching For Players...";

template <class T>
void replaceId(T& field, std::int32_t from, std::int32_t to) {
    if (field == from) field = to;
}

}  // namespace

bool PhotonManager::isNewMasterPending() const {
    return master_->newMasterPending();
}

std::int32_t PhotonManager::botForDeparted(std::int32_t playerId) const {
    return master_->botFor(playerId);
}

// ---------------------------------------------------------------- notices

void PhotonManager::OnMasterClientSwitched(const rooms::PlayerRecord& newMaster) {
    logLine("OnMasterClientSwitched " + std::to_string(newMaster.actorNumber));
    // The room announces the new master before the old one's departure, so the departure below
    // already knows that this device has taken over.
    master_->switched(newMaster.actorNumber, thisPlayerId_);
}

void PhotonManager::OnPlayerLeftRoom(const rooms::PlayerRecord& player) {
    logLine("OnPlayerLeftRoom " + std::to_string(player.actorNumber));
    master_->playerLeft(player.actorNumber);
    if (IsGameOver) return;
    auto* settings = LevelManager::getInstance(world());
    const GameMode mode = settings ? settings->gameMode : GameMode::MULTIPLAYER;
    // Once the deal's seat list is in, the leaver's seat is part of the game: a bot takes it even
    // if the game has not begun on this device yet.
    if (mode == GameMode::MULTIPLAYER) {
        if (!seatsDealt() && !OfflinePlayerAdded) {
            leaveWaitingRoom(player);
            // The old master's call went with it.
            if (master_->newMasterPending()) restartBotWait();
            return;
        }
        // The new master finishes the bot fill-in the old one had begun.
        if (!seatsDealt() && master_->newMasterPending()) restartBotWait();
        HandlePlayerDisconnetWithBots(player);
        return;
    }
    if (mode == GameMode::JOIN_ROOM || mode == GameMode::CREATE_ROOM) {
        if (!seatsDealt()) {
            leaveWaitingRoom(player);
        } else {
            HandlePlayerDisconnetWithBots(player);
        }
    }
}

void PhotonManager::OnDisconnected(rooms::DisconnectCause cause) {
    logLine("OnDisconnected");
    if (visit_->leavingByChoice()) return;
    auto* settings = LevelManager::getInstance(world());
    const bool creatorWaiting = settings && settings->gameMode == GameMode::CREATE_ROOM && !IsGameStarted;
    // A refusal would only be repeated, and a server that stays out of reach is not waited for
    // without end: the creator reconnects after a lost link, a few times in a row at most.
    if (creatorWaiting && cause == rooms::DisconnectCause::ConnectionLost && visit_->tryReconnect()) {
        // The private room outlives its creator for a while: join it again by its code, and the
        // room service gives the creator the master role back on entering.
        seats_->rewindSlots();
        Connect();
        return;
    }
    stopSound(AudioManager::PLAY_TICK);
    if (scene.profileTopLeftAnim) scene.profileTopLeftAnim->setEnabled(false);
    if (scene.profileTopRightAnim) scene.profileTopRightAnim->setEnabled(false);
    if (scene.noInternetPanel) scene.noInternetPanel->setActive(true);
}

// ---------------------------------------------------------------- the waiting room

void PhotonManager::restartBotWait() {
    cancelInvoke("onlinePlayersNotFound");
    invoke("onlinePlayersNotFound", static_cast<float>(BOTS_START_TIME), [this] { onlinePlayersNotFound(); });
}

void PhotonManager::leaveWaitingRoom(const rooms::PlayerRecord& leaver) {
    playSound(AudioManager::PLAYER_LEFT);
    master_->departed(leaver, 0);
    unseatWaitingPlayer(table_, leaver.actorNumber);
    HandlePlayerDisconnect(leaver.actorNumber);
}

void PhotonManager::HandlePlayerDisconnect(std::int32_t leaverId) {
    seats_->dropSlot(leaverId);

    // The room had filled, but this device did not deal and no deal arrived: the master that
    // should have dealt was a dead link. With a seat free again the room waits and takes people.
    if (!dealt_ && visit_->reopenIfFilled()) {
        if (scene.searchingMessage) scene.searchingMessage->text = kSearchingForPlayers;
        if (isMaster())
            if (auto* service = rooms()) {
                service->setRoomVisible(true);
                service->setRoomOpen(true);
            }
    }

    if (!isMaster()) {
        redrawWaitingSlots();
        return;
    }
    if (visit_->dealUnderWay()) return;  // the room had filled up
    if (roomPlayerCount() <= 1) {
        // Alone again: every other seat searches, and the room takes people once more.
        for (int v = 1; v < static_cast<int>(seats_->views().size()); ++v) showEmptyView(v);
        if (scene.searchingMessage) scene.searchingMessage->text = kSearchingForPlayers;
        if (auto* service = rooms()) {
            service->setRoomVisible(true);
            service->setRoomOpen(true);
        }
    } else {
        redrawWaitingSlots();
    }
}

// ---------------------------------------------------------------- a bot takes the seat

void PhotonManager::HandlePlayerDisconnetWithBots(const rooms::PlayerRecord& leaver) {
    const std::int32_t leaverId = leaver.actorNumber;
    const SeatChange change = handSeatToBot(table_, leaverId);
    if (change.ignored) {
        logLine("No seat to take over: " + change.reason);
        return;
    }
    const std::int32_t botId = change.holderId;
    // The seat view keeps the leaver's name and picture; the bot answers to the same name.
    seats_->addBot(botId, OfflinePlayer{leaver.nickname, 0});
    master_->departed(leaver, botId);
    logLine("Bot " + std::to_string(botId) + " takes the seat of " + std::to_string(leaverId));
    moveSeatToBot(leaverId, botId);
    if (!IsGameStarted) return;
    if (isMaster()) takeOverPendingTurn(botId);
}

void PhotonManager::moveSeatToBot(std::int32_t leaverId, std::int32_t botId) {
    seats_->moveDealt(leaverId, botId);
    // The table moved the leaver's hand and ids to the bot (handSeatToBot); this device's own
    // memory of the leaver follows.
    replaceId(turnPlayerId, leaverId, botId);
    replaceId(colorChooserPlayerId, leaverId, botId);
}

bool PhotonManager::someoneHasFinished() const {
    return std::any_of(table_.zentoPlayers.begin(), table_.zentoPlayers.end(),
                       [this](std::int32_t id) { return table_.handOf(id).empty(); });
}

void PhotonManager::sendOwedMasterSends() {
    const std::vector<Announcement> owed = master_->owed().takeAll();
    if (owed.empty()) return;
    logLine("Sending " + std::to_string(owed.size()) + " events the old master owed");
    StepResult resend;
    for (const Announcement& a : owed) resend.sends.push_back(a);
    sendResult(resend);
}

void PhotonManager::takeOverPendingTurn(std::int32_t botId) {
    // A player has just played its last card: the game is ending, nobody moves any more.
    if (someoneHasFinished()) return;
    // What the old master never sent for the steps every table has run: the turn it handed on,
    // a rebuilt pile, the first card, the chooser of its colour.
    bool resent = false;
    if (master_->newMasterPending() && !master_->owed().empty()) {
        sendOwedMasterSends();
        resent = true;
    }
    // The first card's colour is still to be chosen: the bot chooses if it is its seat, or the
    // old master's bot choice was lost with it.
    if (isBeginWildCard && colorChooserPlayerId != NO_CHALLENGE_PLAYER_ID) {
        if (IsPlayerBot(colorChooserPlayerId) &&
            (colorChooserPlayerId == botId || master_->newMasterPending())) {
            master_->pendingTurnTakenOver();
            sendResult(makeBotChooseColor(table_, *cardTable, colorChooserPlayerId));
        }
        return;
    }
    // The first card is still on its way to this device's pile: when it lands, this device (the
    // master now) announces what follows from it itself.
    if (tableSettling() || !table_.currentZentoCard) {
        master_->setTakeOverAfterFirstCard(true);
        return;
    }
    // The resent announcements bring the chooser of a first-card wild on every table.
    if (resent && isFirstCardColourPending()) return;
    const auto toMove = table_.currentPlayer();
    if (!toMove) return;
    if (*toMove == botId) {
        // The leaver's own turn, a draw four it was to answer or a play it owed after a successful
        // challenge: the bot moves now.
        master_->pendingTurnTakenOver();
        botMovesNow(botId);
        return;
    }
    if (!master_->newMasterPending()) return;
    master_->pendingTurnTakenOver();
    if (IsPlayerBot(*toMove)) {
        // The old master's scheduled bot move went with it: run it now, without the delay.
        botMovesNow(*toMove);
        return;
    }
    // A person answering a draw four was never announced a turn and needs none: its own device
    // (or its timer) answers.
    if (drawFourAnswerPending()) return;
    if (!resent) announceUnannouncedTurn();
}

bool PhotonManager::drawFourAnswerPending() const {
    return table_.currentZentoCard && table_.currentZentoCard->cardValue == Card::ZentoCardValue::DRAW_FOUR &&
           table_.hasSameColorCards != SAME_COLOR_CARDS_UNSET;
}

bool PhotonManager::isFirstCardColourPending() const {
    // A wild turned up as the first card stays uncoloured until its colour is chosen.
    return table_.zentoDiscardPile.size() == 1 && table_.currentZentoCard &&
           table_.currentZentoCard->cardValue == Card::ZentoCardValue::WILD_CARD &&
           table_.currentZentoCard->cardColor == Card::ZentoCardColor::BLACK;
}

void PhotonManager::takeOverAfterFirstCard() {
    master_->setTakeOverAfterFirstCard(false);
    if (!isMaster() || someoneHasFinished()) return;
    master_->pendingTurnTakenOver();
    const auto toMove = table_.currentPlayer();
    // The first turn went to a bot, announced by the old master before this device was master:
    // nobody has its move in hand. A turn this device has just announced comes back to it and
    // is handled then.
    if (toMove && IsPlayerBot(*toMove) && turnPlayerId == *toMove) botMovesNow(*toMove);
}

void PhotonManager::botMovesNow(std::int32_t botId) {
    // A move this device had scheduled for the bot would come on top of this one.
    cancelInvoke("OnBotsTurn");
    cancelInvoke("ChallengeYesClicked");
    cancelInvoke("ChallengeNoClicked");
    const Card& top = *table_.currentZentoCard;
    if (drawFourAnswerPending()) {
        if (letBotChallengePlayer(table_, table_.draw4SentPlayerId, *random_) == BotDrawFourAnswer::CHALLENGE)
            ChallengeYesClicked();
        else
            ChallengeNoClicked();
        return;
    }
    sendBotMove(onBotsTurn(table_, *cardTable, *random_, botId, matchTopCard(top)));
}

void PhotonManager::announceUnannouncedTurn() {
    const auto toMove = table_.currentPlayer();
    if (!toMove || turnPlayerId == *toMove) return;
    // The old master stepped the turn on but its announcement never went out.
    StepResult announce;
    announce.sends.push_back({PlayerTurn{*toMove}, Sender::MASTER});
    std::array<std::int32_t, 4> words{};
    if (table_.highlights && (*table_.highlights)[0] == *toMove) {
        words = *table_.highlights;
    } else if (table_.currentZentoCard) {
        const MatchTarget target = matchTopCard(*table_.currentZentoCard);
        words = highlightPayload(*toMove, target.color, target.value);
    } else {
        return;
    }
    announce.sends.push_back(
        {HighlightCard{words[0], static_cast<ZentoColor>(words[1]), words[2], words[3]}, Sender::MASTER});
    logLine("Announcing the turn of " + std::to_string(*toMove));
    sendResult(announce);
}

// ---------------------------------------------------------------- events naming a leaver

void PhotonManager::redirectDeparted(MatchEvent& event) {
    if (master_->departures().empty()) return;
    const auto holder = [this](std::int32_t id) {
        const std::int32_t bot = botForDeparted(id);
        return bot != 0 ? bot : id;
    };
    std::visit(
        [&](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, SendZentoPlayersList>) {
                // The deal was made with a person who left before it arrived: the dealt seat is
                // the leaver's, so a bot takes it like any seat after the deal.
                for (std::size_t k = 0; k < e.playerIds.size(); ++k) {
                    std::int32_t& id = e.playerIds[k];
                    const auto& departures = master_->departures();
                    const auto gone = departures.find(id);
                    if (gone == departures.end()) continue;
                    if (gone->second.botId == 0) {
                        master_->giveSeatToBot(id, botIdForSeat(k));
                        seats_->addBot(gone->second.botId, OfflinePlayer{gone->second.record.nickname, 0});
                        logLine("Bot " + std::to_string(gone->second.botId) + " takes the dealt seat of " +
                                std::to_string(id));
                    }
                    id = gone->second.botId;
                }
            } else if constexpr (std::is_same_v<T, SendZentoMessage>) {
                e.callerId = holder(e.callerId);
            } else if constexpr (std::is_same_v<T, OfflinePlayerJoined>) {
                // Names the master that added the bot, not a seat.
            } else if constexpr (requires { e.playerId; }) {
                e.playerId = holder(e.playerId);
            }
        },
        event);
}

// ---------------------------------------------------------------- buttons of the no-connection panel

void PhotonManager::NoInternetOkClicked() {
    playSound(AudioManager::PLAY_CLICK);
    if (auto* ads = AdManager::getInstance(world())) {
        ads->showAd();
        ads->ShowInterstitial();
    }
    world().loadScene("menu");
}

void PhotonManager::NoInternetOfflineClicked() {
    playSound(AudioManager::PLAY_CLICK);
    if (auto* settings = LevelManager::getInstance(world())) settings->setGameMode(GameMode::OFFLINE_MODE);
    world().loadScene("offline");
}

}  // namespace zc
