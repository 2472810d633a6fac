/*
 * Carries a text to the share sheet, after a one-frame wait through the scene's live copy, or at
 * once and without a subject line when there is none.
 */
#include "social/ShareManager.h"

#include "engine/World.h"
#include "services/sharesheet/ShareSheet.h"

namespace zc {

ShareManager* ShareManager::getInstance(World& world) {
    return world.instance<ShareManager>();
}

void ShareManager::awake() {
    // The newest scene's copy wins; the World forgets a copy once it is destroyed.
    world().setInstance<ShareManager>(this);
}

void ShareManager::shareFromScene(World& world, const std::string& text) {
    if (ShareManager* live = getInstance(world)) {
        live->ShareRoomId(text);
    } else if (ShareSheet* sheet = world.service<ShareSheet>()) {
        sheet->shareText(text);
    } else {
        world.log().info("share: " + text);
    }
}

void ShareManager::ShareRoomId(const std::string& message) {
    startRoutine(shareAtFrameEnd(message));
}

// The text is taken by value because the routine keeps it across the wait, when the string the
// caller passed may be gone already.
Routine ShareManager::shareAtFrameEnd(std::string message) {
    co_await NextFrame{};
    ShareSheet* sheet = world().service<ShareSheet>();
    if (!sheet) {
        world().log().info("share: no share sheet for: " + message);
        co_return;
    }
    sheet->share(subject, message);
}

}  // namespace zc
