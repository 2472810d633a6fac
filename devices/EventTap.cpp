/*
 * Forwards the inner service's notices to the game's listener and drops them while none is set.
 * OnEvent alone does more: holdEvent may stop the event before lose and afterEvent are asked, lose
 * may change the code handed on, and afterEvent runs once the game's handler has returned.
 */
#include "devices/EventTap.h"

namespace zc::devices {

// The tap listens to the inner service only while the game listens to the tap. listener_ is stored
// first, so a notice given during registration would already find it.
void EventTap::setListener(rooms::RoomListener* listener) {
    listener_ = listener;
    inner_.setListener(listener ? static_cast<rooms::RoomListener*>(this) : nullptr);
}

void EventTap::OnConnectedToMaster() {
    if (listener_) listener_->OnConnectedToMaster();
}
void EventTap::OnJoinedRoom() {
    if (listener_) listener_->OnJoinedRoom();
}
void EventTap::OnCreateRoomFailed(const std::string& reason) {
    if (listener_) listener_->OnCreateRoomFailed(reason);
}
void EventTap::OnJoinRandomFailed(const std::string& reason) {
    if (listener_) listener_->OnJoinRandomFailed(reason);
}
void EventTap::OnJoinRoomFailed(const std::string& reason) {
    if (listener_) listener_->OnJoinRoomFailed(reason);
}
void EventTap::OnPlayerEnteredRoom(const rooms::PlayerRecord& player) {
    if (listener_) listener_->OnPlayerEnteredRoom(player);
}
void EventTap::OnPlayerLeftRoom(const rooms::PlayerRecord& player) {
    if (listener_) listener_->OnPlayerLeftRoom(player);
}
void EventTap::OnMasterClientSwitched(const rooms::PlayerRecord& newMaster) {
    if (listener_) listener_->OnMasterClientSwitched(newMaster);
}
void EventTap::OnPlayerPropertiesUpdate(const rooms::PlayerRecord& player) {
    if (listener_) listener_->OnPlayerPropertiesUpdate(player);
}
void EventTap::OnDisconnected(rooms::DisconnectCause cause) {
    if (listener_) listener_->OnDisconnected(cause);
}
void EventTap::OnLeftRoom() {
    if (listener_) listener_->OnLeftRoom();
}

void EventTap::OnEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderActor) {
    if (!listener_) return;
    if (holdEvent && holdEvent(code, payload, senderActor)) return;
    // The game may unsubscribe from inside its handler (leaving the scene); the watch still
    // hears of the event it was given.
    const bool lost = lose && lose(code, senderActor);
    // If lose answers true for code 7, the game gets 100 with the same payload and sender, while
    // afterEvent still gets 7.
    listener_->OnEvent(lost ? kIgnoredCode : code, payload, senderActor);
    if (afterEvent) afterEvent(code, senderActor);
}

}  // namespace zc::devices
