// Chat between the seats, muting a seat on this device, the in-match menu, and the test of
// which panels cover the table.
//
// A chat message is a SEND_MESSAGE to the whole room, the sender included, so every device
// shows it in the sender's bubble from the same handler. Muting is local to this device: the
// muted player is not told, and its messages leave no trace here. The call text of a ZENTO
// (ChatZentoMessage) uses the same bubble but is never muted: it is part of the game.
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/MatchChat.h"
#include "match/PhotonManager.h"
#include "platform/AudioManager.h"
#include "progression/LevelManager.h"

namespace zc {

namespace {

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

bool activeInScene(const GameObject* object) {
    return object && object->activeInHierarchy();
}

}  // namespace

// ---------------------------------------------------------------- the chat panel

void PhotonManager::OnClickSendMessage() {
    playSound(AudioManager::PLAY_CLICK);
    // Strangers in a random match get the friendly quick messages only; friends in a private
    // match may type.
    const auto* settings = LevelManager::getInstance(world());
    const bool quickOnly = settings && settings->gameMode == GameMode::MULTIPLAYER && !showCustomMessages;
    chat_->openPanel(scene, quickOnly);
}

void PhotonManager::sendChatMessage(const ui::Text* label) {
    logLine("sendChatMessage");
    if (!label) return;
    sendChat(label->text);
}

void PhotonManager::sendChatMessage() {
    if (!scene.messageBox || scene.messageBox->text.empty()) return;
    sendChat(scene.messageBox->text);
    scene.messageBox->text.clear();
}

void PhotonManager::sendChat(const std::string& message) {
    playSound(AudioManager::PLAY_CLICK);
    setActive(scene.chatMessagePanel, false);
    raise(SendMessage{message});
    // A panel left open until the game over does not bring its button back.
    chat_->closePanel(scene, IsGameOver);
}

void PhotonManager::CloseChatWindow() {
    playSound(AudioManager::PLAY_CLICK);
    chat_->closePanel(scene, IsGameOver);
}

void PhotonManager::ChatMessage(const std::string& message, std::int32_t senderId) {
    const auto shown = chat_->shownText(message, senderId, CHAT_MESSAGE_CHARS);
    if (!shown) return;
    if (!seats().count(senderId)) {
        logLine("Ignored SEND_MESSAGE: no seat for " + std::to_string(senderId));
        return;
    }
    // Any peer may send any text: the bubble shows it as plain text, never as mark-up.
    ChatZentoMessage(*shown, senderId);
}

// ---------------------------------------------------------------- muting a seat

void PhotonManager::OnShowMutePanel(GameObject* chatMessageUI) {
    if (!IsGameStarted || !chatMessageUI) return;
    playSound(AudioManager::PLAY_CLICK);
    const auto playerId = MatchChat::seatOfBubble(seats(), chatMessageUI);
    if (!playerId) return;
    // A seat a bot has taken over shows the bot's name.
    std::string name = getPlayerName(*playerId);
    if (name.empty()) name = seats().at(*playerId).playerName;
    chat_->openMutePanel(scene, *playerId, name);
}

void PhotonManager::MutePlayer() {
    if (!IsGameStarted) return;
    playSound(AudioManager::PLAY_CLICK);
    chat_->toggleMute(scene);
}

void PhotonManager::CloseMutePanel() {
    playSound(AudioManager::PLAY_CLICK);
    MatchChat::closeMutePanel(scene);
}

bool PhotonManager::isMuted(std::int32_t playerId) const {
    return chat_->isMuted(playerId);
}

// ---------------------------------------------------------------- the in-match menu

void PhotonManager::OnMenuClick() {
    playSound(AudioManager::PLAY_CLICK);
    setActive(scene.quitMenuPanel, true);
    sayWhatLeavingCosts();
}

void PhotonManager::OnMenuOutsideClick() {
    // A tap beside the menu only puts it away: no sound.
    setActive(scene.quitMenuPanel, false);
}

void PhotonManager::OnMenuQuitClick() {
    playSound(AudioManager::PLAY_CLICK);
    setActive(scene.quitMenuPanel, false);
    QuitGame();
}

void PhotonManager::OnMenuCancelClick() {
    playSound(AudioManager::PLAY_CLICK);
    setActive(scene.quitMenuPanel, false);
}

// ---------------------------------------------------------------- panels over the table

bool PhotonManager::IsAnyPanelOpen() const {
    // Not the mute panel nor the in-match menu: the backdrops behind them already take every
    // tap around them.
    return activeInScene(scene.chatMessagePanel) || activeInScene(scene.quitPanel) ||
           activeInScene(scene.gameOverPanel);
}

}  // namespace zc
