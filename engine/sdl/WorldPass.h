// Draws the world-space part of a frame through the main camera: every active sprite and
// particle effect, ordered by sortingOrder and, for equal orders, by hierarchy order (depth
// first, a later sibling over an earlier one).
#pragma once

namespace zc {
class World;
}

namespace zc::sdl {

class Painter;

// Nothing is drawn when the World has no camera.
void drawWorld(World& world, Painter& painter);

}  // namespace zc::sdl
