// The game's scenes: "menu", "multiplayer" and "offline", registered with a World.
#pragma once

namespace zc {
class AdManager;
class AudioManager;
class LeaderBoardManager;
class LevelManager;
class World;
}  // namespace zc

namespace zc::scenes {

// Registers every scene builder of the game.
void registerGameScenes(World& world);
// The copies made by one createPersistentObjects call. A copy whose class already has a live
// instance retires when it wakes, so a scene builder sets its scene references on these (the
// LeaderBoardManager's menu texts, say) and the copy hands them over.
struct PersistentObjects {
    LevelManager* levelManager = nullptr;
    LeaderBoardManager* leaderBoard = nullptr;
    AudioManager* audio = nullptr;
    // The builder names the scene's menu or match controller on it, for the adverts' rewards.
    AdManager* ads = nullptr;
};

// Creates the persistent single objects (play settings, progression, sound, adverts) if this World has
// none yet. The menu scene makes them too; a program that starts straight in another scene
// calls this first so those scenes find them (and a headless game stores its XP).
PersistentObjects createPersistentObjects(World& world);

}  // namespace zc::scenes
