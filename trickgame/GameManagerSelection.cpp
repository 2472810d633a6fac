// Touching and selecting the player's cards, and playing the selected one with DEAL.
#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "platform/AudioManager.h"
#include "progression/PrefKeys.h"
#include "trickgame/GameManager.h"

namespace zc {

namespace {

bool shownInScene(const GameObject* object) {
    return object && object->activeInHierarchy();
}

void hide(GameObject* object) {
    if (object) object->setActive(false);
}

// The diamond column is the rightmost, so its selected card moves left instead of right.
float selectShift(const GameObject* card) {
    const std::int32_t id = GameManager::cardIdOf(card);
    const bool diamond = id >= 0 && trick::suitOf(id) == Card::Suit::DIAMOND;
    return diamond ? -GameManager::OFFSET_MOVEMENT : GameManager::OFFSET_MOVEMENT;
}

}  // namespace

std::optional<std::int32_t> GameManager::thrownCardId() const {
    const std::int32_t id = cardIdOf(thrownCard);
    return id >= 0 ? std::optional<std::int32_t>(id) : std::nullopt;
}

bool GameManager::isHandCard(const GameObject* object) const {
    if (!object || cardIdOf(object) < 0) return false;
    const GameObject* parent = object->parent();
    return parent && (parent == scene.spadeContainer || parent == scene.heartContainer ||
                      parent == scene.clubesContainer || parent == scene.diamondContainer);
}

void GameManager::highlightSelectedCard(GameObject* touched) {
    // Only the cards in the player's columns can be selected, never the ones on the table.
    if (isHandCard(touched) && IsInteractable(touched)) shiftCard(touched);
}

bool GameManager::IsInteractable(GameObject* touched) const {
    trick::SelectionState state;
    state.hitRunning = startHitDragging;
    state.dealButtonShown = shownInScene(scene.pushButton);
    state.ledCard = thrownCardId();
    state.turnOne = turnOne;
    return trick::isInteractable(state, usercards, cardIdOf(touched));
}

void GameManager::shiftCard(GameObject* card) {
    if (!card) return;
    if (lastCard) lastCard->transform().localPosition.x -= selectShift(lastCard);
    userTouchedCard = lastCard = card;
    card->transform().localPosition.x += selectShift(card);
    if (pref(PrefKey::AUDIO, PrefDefault::AUDIO) == 1 && scene.selectSound) scene.selectSound->play();
    if (scene.arrowImage) scene.arrowImage->setActive(true);
}

bool GameManager::userHasThisSuit(const Card& card) const {
    return trick::holdsSuit(usercards, card.suit);
}

std::string GameManager::getDealHelpMessage() const {
    return trick::dealHelpMessage(thrownCardId(), usercards);
}

void GameManager::pushUserCard() {
    if (!userTouchedCard) {
        if (scene.dealMessage) scene.dealMessage->text = getDealHelpMessage();
        if (scene.dealAnimator) scene.dealAnimator->setTrigger("move");
        return;
    }
    turnOne = false;
    // After the computer picks up a hit, DEAL shows with its next lead and once more as the
    // hit's flight ends. Answered in between, that late call would offer DEAL again while the
    // answer is in the air, and a second card played then would vanish from both hands.
    cancelInvoke("showPushControl");
    hide(scene.pushButton);
    hide(scene.aceCardsPanel);
    hide(scene.dealButtonPanel);
    hide(scene.arrowImage);
    GameObject* played = userTouchedCard;
    thrownCard = userMovedCardGO = played;
    const std::int32_t id = cardIdOf(played);
    // The played card is off the hand, so nothing is selected or to be shifted back any more.
    userTouchedCard = lastCard = nullptr;
    if (id >= 0) moveUserCard(getCardIndexFromUserCards(trick::trickCard(id)));
}

void GameManager::moveUserCard(int position) {
    if (position < 0 || std::size_t(position) >= usercards.size()) return;
    const std::int32_t id = usercards[std::size_t(position)];
    lastUserCard = trick::trickCard(id);
    if (userMovedCardGO) {
        userMovedCardGO->setParent(nullptr, true);
        if (auto* sprite = userMovedCardGO->getComponent<SpriteRenderer>())
            sprite->sortingOrder = TABLE_SORTING_ORDER;
    }
    startAnimateUserCard();
    moveCardsDown(*lastUserCard);
    usercards.erase(usercards.begin() + position);
}

void GameManager::moveCardsDown(const Card& played) {
    GameObject* column = getCardContainer(played);
    if (!column) return;
    for (GameObject* card : column->children()) {
        const std::int32_t id = cardIdOf(card);
        if (id < 0 || trick::valueOf(id) >= static_cast<int>(played.value)) continue;
        Vec3& at = card->transform().localPosition;
        const int below = std::max(0, int(std::lround(at.y / CARD_VERTICAL_OFFSET)) - 1);
        const float x = at.x;
        placeInColumn(card, below);
        card->transform().localPosition.x = x;
    }
}

}  // namespace zc
