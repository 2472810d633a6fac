// Stand-ins for FacebookLogin's identity side, so the invites link and their tests run until
// FacebookLogin.cpp arrives; this file goes when it does. Only what the invites need does
// anything: the instance, and the log.
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "social/FacebookLogin.h"

namespace zc {

FacebookLogin* FacebookLogin::getInstance(World& world) {
    return world.instance<FacebookLogin>();
}

void FacebookLogin::awake() {
    world().setInstance<FacebookLogin>(this);
}

void FacebookLogin::start() {}

void FacebookLogin::onDestroy() {
    *alive_ = false;
}

void FacebookLogin::logMessage(const std::string& message) {
    if (scene.logView) scene.logView->text += message;
    world().log().info(message);
}

void FacebookLogin::HideLoader() {}
void FacebookLogin::loadProfilePhoto() {}
void FacebookLogin::showHomeScreen() {}
void FacebookLogin::getUserFacebookData() {}

}  // namespace zc
