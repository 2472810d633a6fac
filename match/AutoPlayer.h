// A stand-in for the person at this device: it plays the local seat of the match through the same
// input a person uses. It presses the pointer on a playable card, drags it up and lets go; taps the
// deck when nothing can be played; clicks the colour, ZENTO, catch and challenge buttons on screen.
// In the menu it answers only a private match's join dialog that an invite opened with the code
// already filled in: it presses JOIN, as the invited friend would.
// Nothing reaches the controller any other way, so an auto-played match runs the real input path.
//
// Put it on a persistent object: it finds the scene's controller by itself after every scene
// load. It acts after a short, random thinking time drawn from its own generator, so it never
// changes the course of the World's random numbers the game itself draws from.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/ScreenPoints.h"
#include "engine/World.h"

namespace zc {

class GameObject;
class PhotonManager;

struct AutoPlayerOptions {
    std::uint64_t seed = 1;
    // Seconds before acting on something new: a whole range, drawn for every action.
    float thinkMin = 0.4f;
    float thinkMax = 1.2f;
    // Chance in percent of pressing ZENTO when it is offered (a person sometimes forgets).
    int callPercent = 90;
    // Chance in percent of pressing "catch" when it is offered.
    int catchPercent = 70;
    // Chance in percent of challenging a draw four.
    int challengePercent = 50;
    // Press the private match's start button once this many players wait (0: never).
    int startWhenPlayers = 0;
};

class AutoPlayer : public Component {
public:
    AutoPlayerOptions options;

    // Actions taken so far, for tests and the simulator.
    int actions() const { return actions_; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    enum class Step : std::uint8_t { IDLE, DRAGGING, CLICK_PRESSED };

    void poll();
    // Whether poll() has work in the coming frames, and when its pause ends.
    World::PollerState pollState() const;
    void decide(PhotonManager& game);
    void joinInvitedRoom();
    bool pressAt(std::optional<Vec2> point, Step next);
    bool clickButton(GameObject* button);
    bool pressCard(GameObject* card);
    bool tapWorldObject(GameObject* object);
    bool percent(int chance);

    Random random_{1};
    bool seeded_ = false;
    Step step_ = Step::IDLE;
    Vec2 pointer_;
    int dragFrames_ = 0;
    ThinkTimer thinking_;
    int actions_ = 0;
    std::string pollerName_;
    // What the last decision was about, so one offer is answered once.
    const void* answered_ = nullptr;
    long long answeredAtEvent_ = -1;
    // JOIN was pressed for the join dialog as it is shown now: once per showing, so a refusal
    // (no coins) is not pressed into a loop.
    bool invitedJoinPressed_ = false;
};

}  // namespace zc
