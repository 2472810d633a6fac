// The card flights. One clock serves them all: every start resets `duration`, every frame adds
// the frame time, and each running flight moves its cards a fraction duration / endDuration
// of the way that is left, so the motion eases out. A flight ends in the first frame in which
// the clock has passed its length; the end checks come before the movement, in the order
// player card, hit, computer card.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "platform/AudioManager.h"
#include "trickgame/GameManager.h"

namespace zc {

namespace {

void scaleTowards(GameObject* card, float target, float t) {
    if (!card) return;
    Vec2& s = card->transform().localScale;
    s = {lerp(s.x, target, t), lerp(s.y, target, t)};
}

void moveWorldTowards(GameObject* card, const GameObject* target, float t) {
    if (!card || !target) return;
    card->transform().setPosition(lerp(card->transform().position(), target->transform().position(), t));
}

void moveLocalTowards(GameObject* card, Vec3 target, float t) {
    if (!card) return;
    card->transform().localPosition = lerp(card->transform().localPosition, target, t);
}

}  // namespace

void GameManager::startAnimateUserCard() {
    // DEAL shows as the computer leads, so a quick player can answer while the led card is
    // still in the air. The flights share one clock: the led card lands at once, or a hit
    // started when the answer lands would pull it back towards the middle.
    finishCompCardFlight();
    playSound(AudioManager::PLAY_PLACE_CARD);
    duration = 0;
    endDuration = CARD_DRAG_DURATION;
    starAnimateUserCard = true;
}

void GameManager::startAnimateCompCard() {
    playSound(AudioManager::PLAY_PLACE_CARD);
    duration = 0;
    endDuration = CARD_DRAG_DURATION;
    starAnimateCompCard = true;
}

void GameManager::startHitDrag(float length) {
    playSound(AudioManager::PLAY_HIT_CARD);
    duration = 0;
    endDuration = length;
    startHitDragging = true;
}

void GameManager::runFlights() {
    if (starAnimateUserCard && duration > endDuration) {
        starAnimateUserCard = false;
        onUserCardLanded();
    }
    if (startHitDragging && duration > endDuration) stopHitDrag();
    if (starAnimateCompCard && duration > endDuration) {
        starAnimateCompCard = false;
        onCompCardLanded();
    }
    if (!starAnimateUserCard && !starAnimateCompCard && !startHitDragging) return;

    duration += world().deltaTime();
    const float t = endDuration > 0 ? std::min(duration / endDuration, 1.0f) : 1.0f;
    if (starAnimateUserCard) {
        moveWorldTowards(userMovedCardGO, scene.cardDesitnation, t);
        scaleTowards(userMovedCardGO, TABLE_CARD_SCALE, t);
    }
    if (startHitDragging) {
        const float s = hittingUser ? 1.0f : TABLE_CARD_SCALE;
        moveLocalTowards(compMovedCardGO, hitDesitnation, t);
        scaleTowards(compMovedCardGO, s, t);
        moveLocalTowards(userMovedCardGO, hitUserDesitnation, t);
        scaleTowards(userMovedCardGO, s, t);
    }
    if (starAnimateCompCard) {
        moveWorldTowards(compMovedCardGO, scene.computerCardLocation, t);
        scaleTowards(compMovedCardGO, TABLE_CARD_SCALE, t);
    }
}

void GameManager::onUserCardLanded() {
    world().log().info("Drag end");
    processInput();
}

void GameManager::finishCompCardFlight() {
    if (!starAnimateCompCard) return;
    starAnimateCompCard = false;
    moveWorldTowards(compMovedCardGO, scene.computerCardLocation, 1);
    scaleTowards(compMovedCardGO, TABLE_CARD_SCALE, 1);
    // No hit hint: the player has answered already.
}

void GameManager::onCompCardLanded() {
    maybeShowHitHelp();
}

void GameManager::stopHitDrag() {
    startHitDragging = false;
    lastCard = nullptr;
    thrownCard = nullptr;
    if (usercards.empty() || comcards.empty()) return;
    if (hittingUser) maybeShowOpponentHitHelp();
    invoke("showPushControl", 0.25f, [this] { showPushControl(); });
}

}  // namespace zc
