// Interface pictures: "ui/circle", "ui/ring", "ui/glow" (white, to be tinted), "ui/arrow-cw",
// "ui/arrow-ccw" (the direction of play), "ui/coin", "ui/star", "ui/panel" and "ui/button"
// (nine-sliced when stretched, so their corners keep their radius), "ui/table" (the felt
// behind the game) and "ui/logo" (the title emblem).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/Artwork.h"

namespace zc::content {

using namespace sdl::art;
using sdl::FontLibrary;

inline constexpr std::array<std::string_view, 11> kUiSprites{
    "circle", "ring", "glow", "arrow-cw", "arrow-ccw", "coin", "star", "panel", "button", "table", "logo"};

// `name` without the "ui/" prefix; null when it is not one of kUiSprites.
std::optional<Artwork> paintUi(std::string_view name, FontLibrary& fonts);

}  // namespace zc::content
