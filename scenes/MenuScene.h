#pragma once

namespace zc {
class World;
}

namespace zc::scenes {

void buildMenuScene(World& world);
// The scenes of modes still being built: a table and a way back to the menu.
void buildPlaceholderScene(World& world, const char* title);

}  // namespace zc::scenes
