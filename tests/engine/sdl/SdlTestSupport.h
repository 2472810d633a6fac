// Helpers for the SDL backend tests: headless environment, PNG files in and out, and pixel
// counting over regions of a screenshot.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace zc::sdl::test {

// No display and no sound card, whatever the machine has.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A fresh directory for one test's files (the test removes it when it passes).
inline std::filesystem::path tempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / "zc_sdl_tests" / (std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The bytes of a PNG of one colour.
inline std::vector<std::uint8_t> encodePng(int w, int h, Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    std::vector<std::uint8_t> buffer(std::size_t(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

// A decoded PNG with RGBA pixel access.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Color at(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Share of the pixels in [x0, x1) x [y0, y1) for which `test` holds.
    double share(int x0, int y0, int x1, int y1, const std::function<bool(Color)>& test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (test(at(x, y))) ++hits;
        return all ? double(hits) / all : 0.0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

inline bool isLight(Color c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
inline bool isRed(Color c) {
    return c.r > 170 && c.g < 110 && c.b < 110;
}
inline bool isBlue(Color c) {
    return c.b > 150 && c.r < 100 && c.g < 150;
}
inline bool near(Color a, Color b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace zc::sdl::test
