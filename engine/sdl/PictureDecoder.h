// Decodes a downloaded picture (outside input) into a surface the renderer can use.
//
// Only PNG, JPEG, GIF and BMP are accepted, and the picture's size is read from its header
// before anything is decoded, so a small file claiming an enormous picture is refused rather
// than allowed to claim gigabytes. Large pictures are scaled down: a profile picture never
// needs more than kMaxSide pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zc::sdl {

struct PictureSize {
    int width = 0, height = 0;
};

// The size a picture's header claims, or null when it is not one of the accepted formats.
std::optional<PictureSize> sniffPictureSize(const std::vector<std::uint8_t>& bytes);

// A new ARGB surface (the caller frees it), or null with the reason in *error.
SDL_Surface* decodePicture(const std::vector<std::uint8_t>& bytes, std::string* error);

inline constexpr int kMaxDecodedSide = 8192;  // larger claims are refused
inline constexpr int kMaxSide = 512;          // decoded pictures are scaled down to this

}  // namespace zc::sdl
