// A stand-in for the person at the trick table: in the scene "offline" it plays the player's
// side through the same input a person uses. It clicks the OK / Next / Begin button of any
// tutorial or hint panel that is open, taps a card that may be selected (at a point where the
// hit test finds that very card, as a finger would), and then clicks DEAL. Nothing reaches the
// controller any other way, so an auto-played game runs the real input path.
//
// Put it on a persistent object: it finds the scene's controller by itself after every scene
// load. It acts after a short random thinking time drawn from its own generator, so it never
// changes the course of the World's random numbers that the game itself draws from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/ScreenPoints.h"

namespace zc {

class GameManager;
class GameObject;
class World;

struct TrickAutoPlayerOptions {
    std::uint64_t seed = 1;
    // Seconds before each action, drawn anew for every one.
    float thinkMin = 0.3f;
    float thinkMax = 0.9f;
};

class TrickAutoPlayer : public Component {
public:
    TrickAutoPlayerOptions options;

    int actions() const { return actions_; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void poll();
    void decide(GameManager& game);
    // Presses at the point (released on the next frame); false when there is none.
    bool pressAt(std::optional<Vec2> point);
    bool clickUi(GameObject* object);
    bool tapCard(GameObject* card);

    Random random_{1};
    bool seeded_ = false;
    bool pressed_ = false;
    Vec2 pointer_;
    ThinkTimer thinking_;
    int actions_ = 0;
    std::string pollerName_;
};

}  // namespace zc
