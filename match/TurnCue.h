// The banner near the hand that tells the local player it is their move and how long is left:
// the seat's ring alone is easy to miss, and a player who looks away loses the turn (or, with a
// draw four to answer, challenges by default) when the time runs out.
//
// Presentation only: it reads the controller and the turn timer every frame and never changes
// the match.
#pragma once

#include <string>

#include "engine/Component.h"

namespace zc {

class GameObject;
class PhotonManager;
namespace ui {
class Text;
}

// What the local player is asked to do now.
enum class LocalAsk { None, Play, AnswerDrawFour, PickColour };

// The banner's wording for an ask and the whole seconds left (rounded up, so "1 s" lasts until
// the time is out).
std::string turnCueText(LocalAsk ask, int secondsLeft);

class TurnCue : public Component {
public:
    // Scene references.
    PhotonManager* photon = nullptr;
    GameObject* banner = nullptr;  // shown exactly while the local player is asked something
    ui::Text* label = nullptr;
    // Below this many seconds the label takes the warning colour.
    int hurrySeconds = 10;

    LocalAsk ask() const;

protected:
    void lateUpdate() override;
    // The banner shows as it should; the label follows the clock alone, and framesSkipped
    // brings it up to date as the last of the frames left out would have.
    bool idle() const override;
    void framesSkipped(long long) override { lateUpdate(); }

private:
    // The label's last wording and what it was made from, so it is built again only when the
    // ask or the whole seconds change (or someone else wrote the label).
    LocalAsk shownAsk_ = LocalAsk::None;
    int shownSeconds_ = 0;
    std::string shown_;
};

}  // namespace zc
