// Where on the screen a finger would press to reach an object: for the auto-players, which play
// a seat through the same pointer input a person uses, and for tests that tap like a person.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace zc {

class GameObject;
class Random;
class World;

// A screen point on the visible part of a world object: the hit test finds that very object
// there and no UI takes the press. Searched from the top edge down, as a card low in a column or
// a fan shows only its top strip. None when it is covered everywhere (or there is no camera).
std::optional<Vec2> screenPointOnWorldObject(World& world, GameObject* object);
// The middle of a UI object's rectangle; none when it is not shown.
std::optional<Vec2> screenPointOfUi(World& world, GameObject* object);

// The pause a player takes before each action, drawn anew every time from the player's own
// generator (never the World's, so playing does not change the game's own random numbers).
class ThinkTimer {
public:
    // True once the current pause is over, and then starts the next; the first call only starts.
    bool ready(double now, Random& random, float minSeconds, float maxSeconds);
    // Forget the pause: the next ready() starts a new one.
    void reset() { readyAt_ = -1; }
    // The end of the pause under way, if one is.
    std::optional<double> readyAt() const {
        return readyAt_ >= 0 ? std::optional<double>(readyAt_) : std::nullopt;
    }

private:
    double readyAt_ = -1;
};

}  // namespace zc
