#include "match/LocalHand.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace zc {

namespace {

// How far up (world units) a card must be dragged to be played on release.
constexpr float kPushDistance = 0.5f;
// A dragged card is drawn above everything else on the table.
constexpr int kDraggedSortingOrder = 900;

}  // namespace

void TouchedCard::touch(GameObject* card) {
    card_ = card;
    originalPosition_ = card->transform().localPosition;
}

void TouchedCard::lift(Vec3 pointer) {
    initialLocation_ = card_->transform().position();
    initialPointer_ = pointer;
    if (auto* sprite = card_->getComponent<SpriteRenderer>()) {
        sortingOrder_ = sprite->sortingOrder;
        sprite->sortingOrder = kDraggedSortingOrder;
    }
}

bool TouchedCard::drag(Vec3 pointer) {
    if (card_->isDestroyed()) {
        forget();
        return false;
    }
    const Vec3 at = card_->transform().position();
    card_->transform().setPosition({pointer.x, pointer.y, at.z});
    if (std::fabs(pointer.y - initialPointer_.y) > kPushDistance) canPush_ = true;
    return true;
}

bool TouchedCard::release() {
    if (auto* sprite = card_->getComponent<SpriteRenderer>()) sprite->sortingOrder = sortingOrder_;
    return canPush_;
}

void TouchedCard::putBack() {
    card_->transform().localPosition = originalPosition_;
}

void TouchedCard::forget() {
    card_ = nullptr;
    canPush_ = false;
}

}  // namespace zc
