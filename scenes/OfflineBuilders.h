// The pieces the scene "offline" is built from, shared by OfflineScene.cpp (the table, the
// card templates, the controller) and OfflinePanels.cpp (everything on the canvas). Scene
// content only: looks, places and wording, no game logic.
#pragma once

namespace zc {
class GameObject;
class GameManager;
}  // namespace zc

namespace zc::scenes::offline {

// The table HUD: the close button, both players' pictures, DEAL, the arrow, the deal note.
void buildTableHud(GameObject* canvas, GameManager* game);
// The opening sequence of the tutorial and the three play hints.
void buildHelpPanels(GameObject* canvas, GameManager* game);
// The win banner, the result panel and the quit dialog.
void buildResultAndDialogs(GameObject* canvas, GameManager* game);

}  // namespace zc::scenes::offline
