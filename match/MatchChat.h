// Chat between the seats and muting a seat, as this device shows them.
//
// The controller sends and receives the messages (a SEND_MESSAGE to the whole room) and plays
// the sounds; this part opens and closes the chat and mute panels and keeps which seats are
// muted. Muting is local to the device: the muted player is not told, its messages leave no
// trace here, and the set is never sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "match/SeatRecords.h"

namespace zc {

struct PhotonSceneRefs;

class MatchChat {
public:
    // The chat panel in place of its button; `quickOnly` leaves the quick messages only.
    void openPanel(const PhotonSceneRefs& scene, bool quickOnly) const;
    // The panel put away; its button comes back unless the game is over, which put the chat
    // away for good.
    void closePanel(const PhotonSceneRefs& scene, bool gameOver) const;

    // What a received message shows in its sender's bubble: nothing from a muted seat, and at
    // most `maxChars` characters (code points) of what any peer may have sent.
    std::optional<std::string> shownText(const std::string& message, std::int32_t senderId,
                                         std::size_t maxChars) const;

    // The seat that shows this chat bubble, if any.
    static std::optional<std::int32_t> seatOfBubble(const std::map<std::int32_t, GamePlayerInfo>& seats,
                                                    const GameObject* bubble);
    // The mute panel for a seat, with the name the seat shows now.
    void openMutePanel(const PhotonSceneRefs& scene, std::int32_t playerId, const std::string& name);
    // The mute panel's button: the seat it was opened for is muted, or unmuted.
    void toggleMute(const PhotonSceneRefs& scene);
    static void closeMutePanel(const PhotonSceneRefs& scene);

    bool isMuted(std::int32_t playerId) const { return muteStates.count(playerId) > 0; }

private:
    std::map<std::int32_t, bool> muteStates;  // present = muted
    std::int32_t mutingPlayerId = 0;          // the seat whose mute panel is open
};

}  // namespace zc
