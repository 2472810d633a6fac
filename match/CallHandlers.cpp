// The ZENTO call, catching a player who forgot it, and the answer to a wild draw four.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "match/LocalHand.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "rules/ApplyEvent.h"
#include "rules/CallAndChallenge.h"
#include "rules/Legality.h"

namespace zc {

namespace {

// The card ids of the penalty event among a step's sends: the words after the player.
std::vector<std::int32_t> penaltyIds(const StepResult& result, EventCode code) {
    for (const auto& a : result.sends)
        if (a.code() == code) {
            const std::vector<std::int32_t> words = a.words();
            if (!words.empty()) return {words.begin() + 1, words.end()};
        }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- the call

void PhotonManager::SayZENTOClicked() {
    if (scene.zentoButton) scene.zentoButton->setActive(false);
    // The button speaks for this device's player only. Pressed as its turn ran out, it would
    // call for the next player: the room drops that call, and only this table would keep it.
    if (table_.currentPlayer() != thisPlayerId_) {
        warnLine("Ignored SayZENTOClicked: not this player's turn");
        return;
    }
    ZentoTable acting = actingCopy();
    const StepResult result = sayZento(acting);
    if (rejectIfIgnored(result, "SayZENTOClicked")) return;
    sendResult(result);  // the call's text follows SAY_ZENTO there
}

void PhotonManager::onSayZento(const SayZento& e) {
    if (!table_.isSeated(e.playerId)) {
        refuseEvent("Ignored SAY_ZENTO: no seat for " + std::to_string(e.playerId));
        return;
    }
    const StepResult result = applyTo(table_, *cardTable, e, *random_);
    if (rejectIfIgnored(result, "SAY_ZENTO")) return;
    HideChallengeButton();
    if (scene.cameraAnim) scene.cameraAnim->setTrigger("zoom");
    showMessages(result);
    playSound(AudioManager::ZENTO);
}

void PhotonManager::onZentoMessage(const SendZentoMessage& e) {
    ChatZentoMessage(e.message, e.callerId);
}

void PhotonManager::ChatZentoMessage(const std::string& message, std::int32_t senderId) {
    const auto seat = seats().find(senderId);
    if (seat == seats().end() || !seat->second.chatMessageUI) return;
    GameObject* bubble = seat->second.chatMessageUI;
    if (auto* text = bubble->getComponentInChildren<ui::Text>(true)) {
        // Player-made text is shown as it is, never read as mark-up.
        text->richText = false;
        text->text = message;
    }
    bubble->setActive(true);
    if (auto* anim = bubble->getComponent<Animator>()) anim->setTrigger("chat");
    playSound(AudioManager::PLAY_CHAT);
}

void PhotonManager::CanChallengeZentoPlayer(std::int32_t playerId) {
    CallCheck check = canChallengeZentoPlayer(table_, playerId, table_.handOf(playerId));
    // A bot about to move catches at once, and the bots live on the master. The other devices
    // offer their people the catch as usual; the master's catch usually lands first.
    if (check.botChallenges && isMaster()) {
        HideChallengeButton();
        sendResult(check.result);
        return;
    }
    if (check.catchable && playerId != thisPlayerId_) {
        if (scene.challengeButton) scene.challengeButton->setActive(true);
        cancelInvoke("HideChallengeButton");
        invoke("HideChallengeButton", CHALLENGE_BUTTON_SECONDS, [this] { HideChallengeButton(); });
    }
}

void PhotonManager::HideChallengeButton() {
    if (scene.challengeButton) scene.challengeButton->setActive(false);
}

void PhotonManager::ChallengeZentoPlayer() {
    HideChallengeButton();
    const StepResult result = challengeZentoPlayer(table_);
    if (rejectIfIgnored(result, "ChallengeZentoPlayer")) return;
    sendResult(result);
}

void PhotonManager::onChallengeZentoPlayer(const struct ChallengeZentoPlayer& e) {
    // The rule step refuses a catch of anyone but the player who just kept one card without
    // calling: a stranger, a caller, and a player who has won with its last card alike.
    const StepResult caught = applyTo(table_, *cardTable, e, *random_);
    if (rejectIfIgnored(caught, "CHALLENGE_ZENTO_PLAYER")) return;
    HideChallengeButton();
    const auto& fined = caught.finePlayerId;
    if (fined && isMaster()) {
        ZentoTable acting = actingCopy();
        sendResult(finePlayer(acting, *fined, *random_));
    }
}

// ---------------------------------------------------------------- penalties

void PhotonManager::onPenaltyCards(const MatchEvent& event, std::int32_t playerId,
                                   const std::vector<std::int32_t>& ids, EventCode code) {
    const StepResult result = applyEvent(table_, *cardTable, event, *random_);
    // The answering device showed its penalty cards at once; any a fine took first are gone.
    const bool answer = code == EventCode::DRAW_SIX_CARDS || code == EventCode::NO_CHALLENGE;
    if (answer && playerId == thisPlayerId_) dropLocalCardsNotInHand(ids);
    if (rejectIfIgnored(result, "penalty")) return;
    // The cards taken are the top of the pile as it stands here; any the answering device did not
    // foresee (a crossing fine took some first) join its hand now.
    if (answer && playerId == thisPlayerId_) showDrawnLocalCards(result.cardsTaken);
    const std::string_view challenge = challengeMessage(code);
    if (!challenge.empty()) {
        if (scene.challengeMessage) scene.challengeMessage->text = std::string(challenge);
        if (scene.challengeMessageAnim) scene.challengeMessageAnim->setTrigger("show_challenge");
    }
    if (answer) {
        setHighlighter(playerId, false);
        releaseRing();
    }
    // A caught draw four: the answering player plays now, a turn of its own for the silent-mover watch.
    if (code == EventCode::DRAW_FOUR_CARDS) noteTurnStarted();
    const bool local = playerId == thisPlayerId_;
    if (local && !answer) {
        // A fine or a caught draw four lands in the local hand now; an answer's own cards were
        // made by the answering device when it answered.
        for (const std::int32_t id : result.cardsTaken) addLocalCard(id);
        hand_->motion->startAnimateCardFromDeckToPlayer();
    } else if (!local) {
        addOtherSeatBacks(playerId, static_cast<int>(result.cardsTaken.size()));
        hand_->motion->startAnimateCardFromDeckToOtherPlayer();
    }
    applyTurnResult(result);
}

// ---------------------------------------------------------------- the draw-four answer

void PhotonManager::ChallengeYesClicked() {
    if (scene.challengePanel) scene.challengePanel->setActive(false);
    const auto answering = table_.currentPlayer();
    const std::int32_t held = table_.hasSameColorCards;
    ZentoTable acting = actingCopy();
    DrawFourAnswer answer = challengeYesClicked(acting, *random_);
    if (rejectIfIgnored(answer.result, "ChallengeYesClicked")) return;
    world().log().info(held == 0 ? "Challenge failed..Player receive 6 cards"
                                 : "Challenge success..Sender receive 4 cards");
    const bool six = held == 0;
    afterDrawFourAnswer(answer, answering.value_or(0), six);
}

void PhotonManager::ChallengeNoClicked() {
    if (scene.challengePanel) scene.challengePanel->setActive(false);
    const auto answering = table_.currentPlayer();
    ZentoTable acting = actingCopy();
    DrawFourAnswer answer = challengeNoClicked(acting, *random_);
    if (rejectIfIgnored(answer.result, "ChallengeNoClicked")) return;
    afterDrawFourAnswer(answer, answering.value_or(0), true);
}

void PhotonManager::afterDrawFourAnswer(const DrawFourAnswer& answer, std::int32_t answererId,
                                        bool answererDraws) {
    if (answererDraws && answererId == thisPlayerId_) {
        const EventCode code = penaltyIds(answer.result, EventCode::DRAW_SIX_CARDS).empty()
                                   ? EventCode::NO_CHALLENGE
                                   : EventCode::DRAW_SIX_CARDS;
        for (const std::int32_t id : penaltyIds(answer.result, code)) addLocalCard(id);
        hand_->motion->startAnimateCardFromDeckToPlayer();
    }
    sendResult(answer.result);
    if (!answer.answererPlaysNow) return;
    // A caught draw four: the answering player plays now, on the timer already running.
    const std::int32_t player = *answer.answererPlaysNow;
    if (player == thisPlayerId_) {
        isZentoPlayerTurn = true;
        turnPlayerId = player;
        if (table_.currentZentoCard) {
            const MatchTarget target = matchTopCard(*table_.currentZentoCard);
            runLocalPlayTest(target.color, target.value, false);
        }
    } else if (IsPlayerBot(player) && isMaster()) {
        scheduleBotTurnAfterChallenge(player);
    }
}

}  // namespace zc
