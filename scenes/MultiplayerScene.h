// The scene "multiplayer": the table of the main game and its match controller.
#pragma once

namespace zc {
class World;
}

namespace zc::scenes {

// Builds the table, the card templates, the seat views, the panels and the bot identity pool,
// and hands every one of them to the scene's PhotonManager.
void buildMultiplayerScene(World& world);

}  // namespace zc::scenes
