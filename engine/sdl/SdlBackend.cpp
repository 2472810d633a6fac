// The Backend over SDL2: a window with a hardware (or software) renderer, or headless a
// software renderer drawing into a surface in memory, which needs no display at all (the
// video subsystem is never started, so no X server or Wayland compositor is touched).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/DesktopPlatform.h"
#include "engine/sdl/EventMapping.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FramePacing.h"
#include "engine/sdl/FrameRenderer.h"
#include "engine/sdl/SpritePng.h"
#include "engine/sdl/WindowGeometry.h"
#include "engine/sdl/WindowManagerProbe.h"
#include "engine/sdl/art/ArtSurface.h"
#include "engine/sdl/audio/MixerOutput.h"

namespace zc::sdl {

namespace {

constexpr int kMinSide = 64, kMaxSide = 8192;

// Hands every World the one sound output the backend opened; shared, so a World that
// outlives the backend still holds a valid (if closed) output.
class SharedAudio : public AudioOutput {
public:
    explicit SharedAudio(std::shared_ptr<AudioOutput> out) : out_(std::move(out)) {}
    int play(const std::string& clip, float volume, float pitch, bool loop) override {
        return out_->play(clip, volume, pitch, loop);
    }
    void stop(int voice) override { out_->stop(voice); }
    float clipLength(const std::string& clip) const override { return out_->clipLength(clip); }

private:
    std::shared_ptr<AudioOutput> out_;
};

// No device at all (headless or muted), but the same clip lengths as with sound, so sound
// effects that time a sequence last as long either way.
class SilentAudio : public AudioOutput {
public:
    explicit SilentAudio(SharedAssets assets) : assets_(std::move(assets)) {}
    float clipLength(const std::string& clip) const override {
        auto it = lengths_.find(clip);
        if (it == lengths_.end()) {
            constexpr int kRate = 8000;  // the length does not depend on the rate; low is quick
            const std::size_t samples = assets_->sounds.synthesize(clip, kRate).size();
            it = lengths_.emplace(clip, samples ? float(samples) / kRate : AudioOutput::clipLength(clip))
                     .first;
        }
        return it->second;
    }

private:
    SharedAssets assets_;
    mutable std::map<std::string, float> lengths_;
};

class DesktopDevice : public DesktopPlatform {
public:
    DesktopDevice(Log& log, bool windowed, std::shared_ptr<std::atomic<bool>> quit,
                  std::weak_ptr<FontLibrary> fonts, SharedAssets assets)
        : DesktopPlatform(log, windowed, std::move(quit)),
          windowed_(windowed),
          fonts_(std::move(fonts)),
          assets_(std::move(assets)) {}
    void setKeepScreenAwake(bool keepAwake) override {
        DesktopPlatform::setKeepScreenAwake(keepAwake);
        if (!windowed_) return;
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // The World may keep its device after the backend is gone; the fonts go with the backend, and
    // from then on there is nothing to paint with.
    std::vector<std::uint8_t> encodeSpritePng(const std::string& sprite, int size) const override {
        const std::shared_ptr<FontLibrary> fonts = fonts_.lock();
        if (!fonts) return {};
        return sdl::encodeSpritePng(sprite, size, *fonts, assets_->sprites);
    }

private:
    bool windowed_;
    std::weak_ptr<FontLibrary> fonts_;
    SharedAssets assets_;
};

class SdlBackend final : public Backend {
public:
    SdlBackend(const VideoOptions& options, Log& log)
        : options_(options),
          assets_(options.assets ? options.assets : std::make_shared<const Assets>()),
          log_(log),
          quit_(std::make_shared<std::atomic<bool>>(false)),
          started_(std::chrono::steady_clock::now()) {}
    ~SdlBackend() override;

    bool start(std::string* error);

    void attach(World& world) override;
    bool pollEvents(World& world) override;
    void render(World& world) override;
    bool saveScreenshot(const std::string& path, std::string* error) override;
    double wallSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    void waitForNextFrame(double frameStart) override;

private:
    bool startVideo(std::string* error);
    bool openWindow(std::string* error);
    bool openSurface(int width, int height, std::string* error);
    void closeRenderer();
    void keepInsideUsableArea();
    WindowGeometry geometry() const;
    void syncScreen(World& world);

    VideoOptions options_;
    SharedAssets assets_;  // never null: an empty set when the program gave none
    Log& log_;
    std::uint32_t subsystems_ = 0;
    bool ttf_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless drawing target
    // Windowed on a GPU: the frame is drawn here first, so it can be read back. The software
    // renderer draws straight into the window's surface, which keeps the frame after presenting
    // it; a copy through a texture there is a full-screen blit for nothing.
    SDL_Texture* frame_ = nullptr;
    bool software_ = false;
    int frameW_ = 0, frameH_ = 0;
    int drawnW_ = 0, drawnH_ = 0;         // size of the last frame drawn
    std::shared_ptr<FontLibrary> fonts_;  // shared only as weak handles with the devices
    std::unique_ptr<FrameRenderer> drawing_;
    std::shared_ptr<AudioOutput> audio_;
    std::shared_ptr<std::atomic<bool>> quit_;
    std::chrono::steady_clock::time_point started_;
    FramePacing pacing_;
    double lastInput_ = 0;  // wallSeconds() of the last event that reached the game; start counts
};

SdlBackend::~SdlBackend() {
    closeRenderer();
    if (window_) SDL_DestroyWindow(window_);
    fonts_.reset();
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

bool SdlBackend::start(std::string* error) {
    auto clampSide = [&](int& side, const char* what) {
        const int fixed = std::clamp(side, kMinSide, kMaxSide);
        if (fixed != side)
            log_.warn(std::string("window ") + what + " " + std::to_string(side) + " out of range, using " +
                      std::to_string(fixed));
        side = fixed;
    };
    clampSide(options_.width, "width");
    clampSide(options_.height, "height");

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!startVideo(error)) return false;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttf_ = true;
    fonts_ = FontLibrary::open(error);
    if (!fonts_) return false;
    if (options_.headless ? !openSurface(options_.width, options_.height, error) : !openWindow(error))
        return false;

    if (options_.headless || options_.mute) {
        audio_ = std::make_shared<SilentAudio>(assets_);
        log_.info(options_.headless ? "headless: no sound device opened" : "muted: no sound device opened");
    } else {
        audio_ = std::shared_ptr<AudioOutput>(makeMixerOutput(log_, assets_->sounds));
    }
    return true;
}

bool SdlBackend::startVideo(std::string* error) {
    // Headless needs only the event queue; without the video subsystem SDL never looks for
    // a display.
    const std::uint32_t wanted = options_.headless ? SDL_INIT_EVENTS | SDL_INIT_TIMER
                                                   : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(wanted) != 0) {
        if (error)
            *error = options_.headless ? std::string("cannot start SDL: ") + SDL_GetError()
                                       : std::string("cannot open a window (no display?): ") +
                                             SDL_GetError() + "; use --headless";
        return false;
    }
    subsystems_ = wanted;
    if (options_.headless) return true;
    // With no display SDL falls back to drivers that show nothing; that is only wanted when
    // asked for by name (tests ask for "dummy").
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        if (error)
            *error = "cannot open a window (no display?): only the '" + driver +
                     "' video driver is available; use --headless";
        return false;
    }
    return true;
}

namespace {

DesktopArea usableArea(int display) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {};
    return {r.x, r.y, r.w, r.h};
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

bool SdlBackend::openWindow(std::string* error) {
    std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = options_.width, h = options_.height;
    if (options_.fullscreen && hasWindowManager()) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (options_.fullscreen) {
        // Full screen is the window manager's to grant. Without one the window covers the
        // display itself, borderless, which the X server applies as asked.
        log_.info("no window manager: the window covers the display instead of asking for full screen");
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(0, &bounds) == 0) x = bounds.x, y = bounds.y, w = bounds.w, h = bounds.h;
        flags |= SDL_WINDOW_BORDERLESS;
    } else if (const WindowPlacement placed = placeWindow({w, h}, usableArea(0)); placed.w > 0) {
        if (placed.shrunk)
            log_.info("window " + sizeText(w, h) + " does not fit the screen's usable area, using " +
                      sizeText(placed.w, placed.h));
        x = placed.x, y = placed.y, w = placed.w, h = placed.h;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        if (error)
            *error =
                std::string("cannot open a window (no display?): ") + SDL_GetError() + "; use --headless";
        return false;
    }
    if (!options_.fullscreen) keepInsideUsableArea();
    SDL_SetWindowMinimumSize(window_, 270, 480);
    // The game's chosen sprite, small, is the window's icon.
    if (std::optional<art::Artwork> back = assets_->sprites.paint(assets_->sprites.windowIcon(), *fonts_))
        if (SDL_Surface* icon = art::toSurface(art::downscaled(back->pixels, 64, 96))) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        log_.warn(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const WindowGeometry g = geometry();
    log_.info("window " + sizeText(g.window.w, g.window.h) + " (" + sizeText(g.drawable.w, g.drawable.h) +
              " pixels), renderer " + (info.name ? info.name : "?"));
    drawing_ = std::make_unique<FrameRenderer>(renderer_, *fonts_, log_, assets_->sprites);
    return true;
}

// The window manager's title bar and borders are known once the window is shown; a window that
// fitted the usable area alone may not fit with them.
void SdlBackend::keepInsideUsableArea() {
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const WindowPlacement placed = placeWindow({w, h}, usableArea(display), frame);
    if (!placed.shrunk) return;
    log_.info("window " + sizeText(w, h) + " and its frame do not fit the screen's usable area, using " +
              sizeText(placed.w, placed.h));
    SDL_SetWindowSize(window_, placed.w, placed.h);
    SDL_SetWindowPosition(window_, placed.x, placed.y);
}

bool SdlBackend::openSurface(int width, int height, std::string* error) {
    closeRenderer();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        if (error) *error = std::string("cannot create the headless renderer: ") + SDL_GetError();
        return false;
    }
    drawing_ = std::make_unique<FrameRenderer>(renderer_, *fonts_, log_, assets_->sprites);
    return true;
}

void SdlBackend::closeRenderer() {
    drawing_.reset();  // its textures belong to the renderer
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameW_ = frameH_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

WindowGeometry SdlBackend::geometry() const {
    WindowGeometry g;
    if (window_) SDL_GetWindowSize(window_, &g.window.w, &g.window.h);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &g.drawable.w, &g.drawable.h);
    return g;
}

// The drawable's size is asked anew each time: a mode change or a move to another display
// changes it, and the size events do not always say so.
void SdlBackend::syncScreen(World& world) {
    if (!window_) return;
    world.screen() = screenOf(geometry(), world.screen());
}

void SdlBackend::attach(World& world) {
    if (window_) {
        syncScreen(world);
    } else {
        world.screen().width = options_.width;
        world.screen().height = options_.height;
    }
    world.ownService<AudioOutput>(std::make_unique<SharedAudio>(audio_));
    auto device = std::make_unique<DesktopDevice>(world.log(), window_ != nullptr, quit_, fonts_, assets_);
    device->setAppVersion(world.platform().appVersion());
    device->setDeviceModel(world.platform().deviceModel());
    world.setPlatform(std::move(device));
}

bool SdlBackend::pollEvents(World& world) {
    SDL_Event e;
    PointerScale scale = pointerScaleOf(geometry());
    while (SDL_PollEvent(&e)) {
        const EventOutcome outcome = feedEvent(e, world, scale);
        if (outcome != EventOutcome::Ignored) lastInput_ = wallSeconds();
        switch (outcome) {
            case EventOutcome::Quit:
                quit_->store(true);
                break;
            case EventOutcome::Resized:
                // The mouse events queued behind it are in the new size already.
                syncScreen(world);
                scale = pointerScaleOf(geometry());
                break;
            default:
                break;
        }
    }
    return !quit_->load();
}

void SdlBackend::waitForNextFrame(double frameStart) {
    if (!window_) return;
    const bool shown = !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    const FrameWait wait = nextFrameWait(pacing_, frameStart, lastInput_, shown);
    auto millisecondsUntil = [&](double when) { return int(std::ceil((when - wallSeconds()) * 1000.0)); };
    if (const int ms = millisecondsUntil(wait.earliest); ms > 0) SDL_Delay(Uint32(ms));
    // Returns as soon as an event is queued; the next frame's pollEvents takes it.
    if (const int ms = millisecondsUntil(wait.latest); ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

void SdlBackend::render(World& world) {
    if (!renderer_ || !drawing_) return;
    if (window_) {
        syncScreen(world);
    } else {
        // Headless, the World's screen is the truth: a test may resize it between frames. The
        // surface only ever grows, so its textures survive a shrink.
        Screen& s = world.screen();
        s.width = std::clamp(s.width, 1, kMaxSide);
        s.height = std::clamp(s.height, 1, kMaxSide);
        if (s.width > surface_->w || s.height > surface_->h) {
            std::string error;
            if (!openSurface(std::max(s.width, surface_->w), std::max(s.height, surface_->h), &error)) {
                log_.error(error);
                return;
            }
        }
    }
    const int w = world.screen().width, h = world.screen().height;
    if (window_ && !software_ && (frameW_ != w || frameH_ != h)) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        frameW_ = w, frameH_ = h;
        if (!frame_) log_.warn(std::string("drawing straight to the window (") + SDL_GetError() + ")");
    }
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    drawing_->draw(world);
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    drawnW_ = w, drawnH_ = h;
}

bool SdlBackend::saveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        log_.warn("screenshot not saved: " + why);
        return false;
    };
    if (!renderer_ || drawnW_ <= 0) return fail("nothing drawn yet");
    if (window_ && !frame_ && !software_)
        return fail("the window is drawn directly, its frame cannot be read back");
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, drawnW_, drawnH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return fail(SDL_GetError());
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    const SDL_Rect area{0, 0, drawnW_, drawnH_};
    const int read =
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
        SDL_FreeSurface(shot);
        return fail(std::string("cannot read the frame: ") + SDL_GetError());
    }
    const int saved = IMG_SavePNG(shot, path.c_str());
    SDL_FreeSurface(shot);
    if (saved != 0) return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

}  // namespace

void Backend::showMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

std::unique_ptr<Backend> Backend::create(const VideoOptions& options, Log& log, std::string* error) {
    auto backend = std::make_unique<SdlBackend>(options, log);
    if (!backend->start(error)) return nullptr;
    return backend;
}

}  // namespace zc::sdl
