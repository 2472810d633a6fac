// The SDL2 backend: the window (or, headless, a software surface in memory), drawing a World,
// text, sound output and input mapping. The only code that includes SDL headers lives in
// this folder.
//
// Drawing a frame: the world's sprites through the main camera (sorted by sortingOrder, then
// hierarchy order), particles, then every UI canvas over the letter-boxed design area (by
// canvas sortingOrder, then hierarchy order; scroll views clip their content; open
// drop-down lists on top). Everything outside the design area is filled with a dark border.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/Assets.h"

namespace zc {
class World;
class Log;
}  // namespace zc

namespace zc::sdl {

struct VideoOptions {
    bool headless = false;  // no window, no audio device: software rendering into memory
    int width = 540;        // window (or headless surface) size in pixels
    int height = 960;
    bool fullscreen = false;
    bool mute = false;  // no audio device is opened at all
    std::string title = "Zento Corvels";
    // The sprites and sounds to draw and play; null: none (nothing painted, every clip silent).
    SharedAssets assets;
};

class Backend {
public:
    // Starts SDL (video, and audio unless headless or muted). Answers null with a clear
    // message in *error when it cannot: no display without headless, a missing font.
    // A missing sound card is not an error: the game runs silent and says so in the log.
    static std::unique_ptr<Backend> create(const VideoOptions& options, Log& log, std::string* error);
    // A message in a small window of its own, for a start that cannot go on; waits until the
    // player closes it. Without a display it does nothing (the caller has said it on stderr).
    static void showMessage(const std::string& title, const std::string& text);
    virtual ~Backend() = default;

    // Connects a World to this backend: sets its screen size, provides its AudioOutput
    // service (real or silent) and replaces its Platform with the desktop one (open URL
    // through the desktop, quit ends the loop).
    virtual void attach(World& world) = 0;
    // Feeds pending window events into the World's input (mouse as the pointer, Escape and
    // Android-style back as the back key, text input, wheel, resize). Answers false once the
    // user closed the window or the game asked to quit.
    virtual bool pollEvents(World& world) = 0;
    // Draws the World's current state and presents it (headless: into the memory surface).
    virtual void render(World& world) = 0;
    // Writes the last drawn frame as PNG. Answers false with a message on failure.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    // Seconds since the backend started, from the wall clock.
    virtual double wallSeconds() const = 0;
    // A window's frame loop calls this after each frame, given the wallSeconds() at which the
    // frame began: waits for the next frame's time (FramePacing: a frame-rate cap, lower while
    // no input comes or the window cannot be seen; input ends an idle wait). Headless runs keep
    // virtual time, so it answers at once.
    virtual void waitForNextFrame(double frameStart) = 0;
};

}  // namespace zc::sdl
