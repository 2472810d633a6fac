#include "menu/LauncherMenu.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/AudioManager.h"
#include "progression/LevelManager.h"

namespace zc {

namespace {
constexpr int kLauncherStake = 250;
}

bool LauncherMenu::isValidRoomCode(const std::string& code) {
    if (code.size() != 4) return false;
    for (char c : code)
        if (c < '0' || c > '9') return false;
    return code[0] != '0';
}

void LauncherMenu::click() {
    if (auto* audio = AudioManager::getInstance(world())) audio->PlaySound(AudioManager::PLAY_CLICK);
}

void LauncherMenu::showMessage(const std::string& text) {
    if (messageText) messageText->text = text;
}

void LauncherMenu::playRandomMatch() {
    click();
    if (auto* settings = LevelManager::getInstance(world())) {
        settings->setGameMode(GameMode::MULTIPLAYER);
        settings->setGameBet(kLauncherStake);
    }
    world().loadScene("multiplayer");
}

void LauncherMenu::createPrivateMatch() {
    click();
    if (auto* settings = LevelManager::getInstance(world())) settings->setGameMode(GameMode::CREATE_ROOM);
    world().loadScene("multiplayer");
}

void LauncherMenu::joinPrivateMatch() {
    click();
    const std::string code = roomCodeField ? roomCodeField->text : std::string();
    if (!isValidRoomCode(code)) {
        showMessage("Enter the four-digit code of the match");
        return;
    }
    if (auto* settings = LevelManager::getInstance(world())) {
        settings->setGameMode(GameMode::JOIN_ROOM);
        settings->roomName = code;
    }
    world().loadScene("multiplayer");
}

void LauncherMenu::playOffline() {
    click();
    if (auto* settings = LevelManager::getInstance(world())) settings->setGameMode(GameMode::OFFLINE_MODE);
    world().loadScene("offline");
}

void LauncherMenu::playTutorial() {
    click();
    if (auto* settings = LevelManager::getInstance(world())) settings->setGameMode(GameMode::HELP_MODE);
    world().loadScene("offline");
}

void LauncherMenu::update() {
    if (world().input().backPressed()) world().platform().quit();
}

}  // namespace zc
