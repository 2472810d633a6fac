// Headless pictures of one World for the look tests: the real backend draws the World into
// memory and writes PNGs into a folder, kept when ZC_TABLE_LOOKS_DIR names one and removed
// afterwards otherwise.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/Backend.h"
#include "tests/apps/GamePictures.h"

namespace zc {
class World;
}

namespace zc::testing {

// Canvas pixels (720x1280) to screenshot pixels (540x960).
inline SDL_Rect shotRect(int x, int y, int w, int h) {
    return {x * 3 / 4, y * 3 / 4, w * 3 / 4, h * 3 / 4};
}

// The interface's colours, as the look tests find them in the pictures.
inline constexpr SDL_Color kGreen{0x2E, 0x9B, 0x5F, 255};
inline constexpr SDL_Color kBlue{0x2F, 0x6F, 0xB5, 255};
inline constexpr SDL_Color kWarm{0xD9, 0x82, 0x2B, 255};
inline constexpr SDL_Color kGold{0xFF, 0xD8, 0x39, 255};
inline constexpr SDL_Color kBox{0x0E, 0x2A, 0x21, 255};

class LookShots {
public:
    // `prefix` keeps the pictures of one test apart from another's in a kept folder.
    LookShots(World& world, std::string prefix);
    ~LookShots();
    LookShots(const LookShots&) = delete;
    LookShots& operator=(const LookShots&) = delete;

    bool ready() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    // Draws the current frame, writes it as `<prefix>-<name>.png` and answers its pixels.
    Picture shoot(const std::string& name);

private:
    World& world_;
    std::string prefix_;
    std::filesystem::path dir_;
    bool keep_ = false;
    std::string error_;
    std::unique_ptr<sdl::Backend> backend_;
};

}  // namespace zc::testing
