// Draws every UI canvas over the design area: canvases by sortingOrder (then hierarchy
// order), each one's objects depth first, so a later sibling covers an earlier one. On one
// object the image is drawn before the text. Scroll views clip what is inside them; open
// drop-down lists are drawn last, over everything.
#pragma once

namespace zc {
class World;
}

namespace zc::sdl {

class Painter;
class TextRenderer;

void drawCanvases(World& world, Painter& painter, TextRenderer& text);

}  // namespace zc::sdl
