// The scene "offline": the trick game against the computer.
#pragma once

namespace zc {
class World;
}

namespace zc::scenes {

void buildOfflineScene(World& world);

}  // namespace zc::scenes
