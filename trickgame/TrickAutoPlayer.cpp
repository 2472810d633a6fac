#include "trickgame/TrickAutoPlayer.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "trickgame/GameManager.h"

namespace zc {

namespace {

bool shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

// The panel's own button (each panel of the trick table has exactly one, or it is a dialog).
GameObject* firstButton(GameObject* panel) {
    if (!panel) return nullptr;
    const auto buttons = panel->getComponentsInChildren<ui::Button>();
    return buttons.empty() ? nullptr : &buttons.front()->gameObject();
}

}  // namespace

std::optional<Vec2> screenPointOnWorldObject(World& world, GameObject* object) {
    Camera* camera = world.mainCamera();
    if (!object || !camera) return std::nullopt;
    const auto* box = object->getComponent<BoxCollider2D>();
    const Vec2 size = box ? box->size : Vec2{1, 1};
    const Vec2 offset = box ? box->offset : Vec2{};
    // From the top edge down: a card low in a column shows only its top strip.
    constexpr int kSteps = 9;
    for (int iy = 0; iy < kSteps; ++iy) {
        for (int ix = 0; ix < kSteps; ++ix) {
            const float fx = (float(ix) + 0.5f) / kSteps - 0.5f;
            const float fy = 0.5f - (float(iy) + 0.5f) / kSteps;
            const Vec3 worldPoint = object->transform().transformPoint({offset.x + fx * size.x, offset.y + fy * size.y, 0});
            if (world.hitTest({worldPoint.x, worldPoint.y}) != object) continue;
            const Vec3 screen = camera->worldToScreen(worldPoint);
            const Vec2 canvas = world.screen().screenToCanvas({screen.x, screen.y});
            if (ui::eventSystem(world).raycast(canvas)) continue;
            return Vec2{screen.x, screen.y};
        }
    }
    return std::nullopt;
}

std::optional<Vec2> screenPointOfUi(World& world, GameObject* object) {
    if (!shown(object)) return std::nullopt;
    const Rect r = ui::canvasRectOf(*object);
    return world.screen().canvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
}

void TrickAutoPlayer::awake() {
    pollerName_ = "trick-autoplayer-" + std::to_string(gameObject().id());
    world().addFramePoller(pollerName_, [this] { poll(); });
}

void TrickAutoPlayer::onDestroy() {
    world().removeFramePoller(pollerName_);
}

bool TrickAutoPlayer::waitThinking() {
    const double now = world().time();
    if (readyAt_ < 0) {
        readyAt_ = now + random_.range(options.thinkMin, options.thinkMax);
        return false;
    }
    if (now < readyAt_) return false;
    readyAt_ = now + random_.range(options.thinkMin, options.thinkMax);
    return true;
}

void TrickAutoPlayer::poll() {
    if (!seeded_) {
        random_.reseed(options.seed);
        seeded_ = true;
    }
    if (pressed_) {
        world().input().feedPointerUp(pointer_);
        pressed_ = false;
        return;
    }
    auto* game = world().findComponent<GameManager>();
    if (!game || !game->isActiveAndEnabled() || game->gameOver()) {
        readyAt_ = -1;
        return;
    }
    if (!waitThinking()) return;
    decide(*game);
}

void TrickAutoPlayer::decide(GameManager& game) {
    const TrickSceneRefs& s = game.scene;
    for (GameObject* panel : {s.initialHelpPanel, s.cardHelpPanel, s.yourCardsPanel, s.aceCardsPanel,
                              s.dealButtonPanel, s.userTurnPanel, s.hithelpPanel, s.opponentHithelpPanel})
        if (shown(panel)) {
            clickUi(firstButton(panel));
            return;
        }
    if (shown(s.quitDialog) || game.dealing() || !shown(s.pushButton)) return;
    if (game.userTouchedCard && game.IsInteractable(game.userTouchedCard)) {
        clickUi(s.pushButton);
        return;
    }
    // A person looks over the hand and picks one of the cards that may be played.
    std::vector<GameObject*> playable;
    for (GameObject* column : {s.spadeContainer, s.heartContainer, s.clubesContainer, s.diamondContainer}) {
        if (!column) continue;
        for (GameObject* card : column->children())
            if (game.IsInteractable(card)) playable.push_back(card);
    }
    if (playable.empty()) return;
    tapCard(playable[std::size_t(random_.range(0, int(playable.size())))]);
}

bool TrickAutoPlayer::clickUi(GameObject* object) {
    const auto point = screenPointOfUi(world(), object);
    if (!point) return false;
    pointer_ = *point;
    world().input().feedPointerDown(pointer_);
    pressed_ = true;
    ++actions_;
    return true;
}

bool TrickAutoPlayer::tapCard(GameObject* card) {
    const auto point = screenPointOnWorldObject(world(), card);
    if (!point) return false;
    pointer_ = *point;
    world().input().feedPointerDown(pointer_);
    pressed_ = true;
    ++actions_;
    return true;
}

}  // namespace zc
