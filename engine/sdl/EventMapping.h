// Turns SDL events into a World's input: the left mouse button (and touches, which SDL
// reports as the mouse too) as the pointer, Escape and Android's back key as the back key,
// typed text, Backspace and Enter for text fields, and the wheel.
#pragma once

#include <SDL.h>

namespace zc {
class World;
}

namespace zc::sdl {

// Window coordinates to screen pixels, for high-DPI windows whose drawable is larger.
struct PointerScale {
    float x = 1, y = 1;
};

enum class EventOutcome { Handled, Ignored, Quit, Resized };

EventOutcome feedEvent(const SDL_Event& event, World& world, PointerScale scale);

}  // namespace zc::sdl
