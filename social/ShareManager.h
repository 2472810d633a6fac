// Hands share texts to the system share sheet: a scene component, one per scene that shares
// (the menu's share-app text, the match's room code and score). Each scene's copy becomes the
// World's instance while that scene is loaded, replacing the previous scene's.
//
// The sheet opens at the end of the frame rather than inside the button's click, once the
// frame that pressed the button has finished drawing; a ShareManager gone by then shares
// nothing.
#pragma once

#include <string>

#include "engine/Component.h"

namespace zc {

class ShareManager : public Component {
public:
    // The subject line a sheet with one shows.
    std::string subject = "Zento Corvels";

    // The live object of the current scene, or null.
    static ShareManager* getInstance(World& world);

    // Shares message (usually a room code or a score text) on the next tick.
    void ShareRoomId(const std::string& message);

    // What a share button calls: through the scene's ShareManager when there is one, else
    // straight to the share sheet, else into the log where a player can still copy the text.
    static void shareFromScene(World& world, const std::string& text);

protected:
    void awake() override;

private:
    Routine shareAtFrameEnd(std::string message);
};

}  // namespace zc
