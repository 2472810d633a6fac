// What the app tests share: the headless environment, the game's screenshots as pixels, and a
// free loopback port for the game's own in-process room server.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace zc::testing {

inline const std::map<std::string, std::string> kHeadlessEnv = {
    {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};

// A PNG the game wrote, as RGBA pixels; null when it cannot be read.
using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
Picture loadPicture(const std::filesystem::path& file);

// Pixels of a colour within a tolerance per channel, in a rectangle of the image.
int countNear(SDL_Surface* s, SDL_Rect area, SDL_Color want, int tolerance);
// Distinct colours in a rectangle, each channel cut to its top 4 bits: a blank or flat area
// has a handful, a drawn table hundreds.
int distinctColours(SDL_Surface* s, SDL_Rect area);

// A loopback UDP port nobody uses right now.
std::uint16_t freeUdpPort();

}  // namespace zc::testing
