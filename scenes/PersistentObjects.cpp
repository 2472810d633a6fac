#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/AudioManager.h"
#include "platform/DefaultSounds.h"
#include "progression/LevelManager.h"
#include "scenes/GameScenes.h"

namespace zc::scenes {

void createPersistentObjects(World& world) {
    // A second copy made by a later menu load hands over and destroys itself, so this is
    // safe to run once per scene load.
    world.createObject("LevelManager")->addComponent<LevelManager>();
    auto* audio = world.createObject("AudioManager")->addComponent<AudioManager>();
    audio->sounds = defaultSounds();
}

}  // namespace zc::scenes
