// The game's scenes: "menu", "multiplayer" and "offline", registered with a World.
#pragma once

namespace zc {
class World;
}

namespace zc::scenes {

// Registers every scene builder of the game.
void registerGameScenes(World& world);
// Creates the persistent single objects (play settings, sound) if this World has none yet.
// The menu scene makes them too; a program that starts straight in another scene calls this
// first so those scenes find them.
void createPersistentObjects(World& world);

}  // namespace zc::scenes
