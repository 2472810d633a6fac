// A burst of particles in world space, for celebrations and card effects.
//
// play() emits `count` particles from the object's position; each flies out at a random
// angle and speed, slows under gravity and fades over its lifetime. The randomness is the
// effect's own (seeded per effect), never the World's generator, so looks never change the
// course of a game.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace zc {

class ParticleEffect : public Cloneable<ParticleEffect> {
public:
    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        Color color;
        float size = 0.1f;
    };

    int count = 40;
    float speedMin = 1.5f, speedMax = 4.0f;  // world units per second
    float lifetime = 1.2f;                   // seconds
    float gravity = -4.0f;                   // world units per second squared
    float size = 0.12f;                      // world units
    std::vector<Color> colors{Color::rgb(0xFFD839), Color::rgb(0xFF5A5A), Color::rgb(0x4FC3F7),
                              Color::rgb(0x7CD67C)};
    int sortingOrder = 100;

    void play();
    void stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void update() override;
    bool idle() const override { return particles_.empty(); }

private:
    std::vector<Particle> particles_;
    Random random_{0xB0B5};
};

}  // namespace zc
