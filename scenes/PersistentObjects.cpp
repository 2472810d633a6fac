#include "engine/GameObject.h"
#include "engine/World.h"
#include "monetisation/AdManager.h"
#include "platform/AudioManager.h"
#include "platform/DefaultSounds.h"
#include "progression/LeaderBoardManager.h"
#include "progression/LevelManager.h"
#include "scenes/GameScenes.h"

namespace zc::scenes {

PersistentObjects createPersistentObjects(World& world) {
    // A second copy made by a later menu load hands over and destroys itself, so this is
    // safe to run once per scene load.
    PersistentObjects made;
    made.levelManager = world.createObject("LevelManager")->addComponent<LevelManager>();
    made.leaderBoard = world.createObject("LeaderBoardManager")->addComponent<LeaderBoardManager>();
    made.audio = world.createObject("AudioManager")->addComponent<AudioManager>();
    made.audio->sounds = defaultSounds();
    made.ads = world.createObject("AdManager")->addComponent<AdManager>();
    return made;
}

}  // namespace zc::scenes
