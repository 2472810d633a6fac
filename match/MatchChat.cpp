#include "match/MatchChat.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Markup.h"
#include "engine/ui/Text.h"
#include "match/PhotonSceneRefs.h"

namespace zc {

namespace {

// The name in the mute panel's text is shown in this colour.
constexpr std::string_view kMuteNameColor = "FFD839FF";

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// The first `count` characters of a UTF-8 text. The codec has checked that the text is UTF-8,
// so a character starts at every byte that is not a continuation byte, and the cut never
// splits one.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

void MatchChat::openPanel(const PhotonSceneRefs& scene, bool quickOnly) const {
    setActive(scene.chatMessagePanel, true);
    setActive(scene.chatButton, false);
    setActive(scene.chatCloseButton, true);
    if (quickOnly) {
        if (scene.messageBox) scene.messageBox->gameObject().setActive(false);
        setActive(scene.sendMessageButton, false);
    }
}

void MatchChat::closePanel(const PhotonSceneRefs& scene, bool gameOver) const {
    setActive(scene.chatCloseButton, false);
    setActive(scene.chatMessagePanel, false);
    setActive(scene.chatButton, !gameOver);
}

std::optional<std::string> MatchChat::shownText(const std::string& message, std::int32_t senderId,
                                                std::size_t maxChars) const {
    if (isMuted(senderId)) return std::nullopt;
    // Cut to what the input field would have let a person type.
    return firstCharacters(message, maxChars);
}

std::optional<std::int32_t> MatchChat::seatOfBubble(const std::map<std::int32_t, GamePlayerInfo>& seats,
                                                    const GameObject* bubble) {
    for (const auto& [playerId, seat] : seats)
        if (seat.chatMessageUI == bubble) return playerId;
    return std::nullopt;
}

void MatchChat::openMutePanel(const PhotonSceneRefs& scene, std::int32_t playerId, const std::string& name) {
    mutingPlayerId = playerId;
    const std::string action = isMuted(playerId) ? "UNMUTE" : "MUTE";
    if (scene.muteButton) scene.muteButton->text = action;
    // The name is a player's own text: escaped, so mark-up in it shows as typed.
    if (scene.muteDetail)
        scene.muteDetail->text =
            "You can " + action + "\n" + ui::colored(name, kMuteNameColor) + "\nfrom messaging";
    setActive(scene.mutePanel, true);
}

void MatchChat::toggleMute(const PhotonSceneRefs& scene) {
    if (!muteStates.erase(mutingPlayerId)) muteStates[mutingPlayerId] = true;
    setActive(scene.mutePanel, false);
}

void MatchChat::closeMutePanel(const PhotonSceneRefs& scene) {
    setActive(scene.mutePanel, false);
}

}  // namespace zc
