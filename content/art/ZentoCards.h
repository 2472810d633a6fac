// The main game's cards: "card/<colour>/<face>" and "card/back".
//
// A paper-bordered card with a coloured field, a tilted white oval in the middle carrying the
// big index, and small indices in the top-left and (upside down) bottom-right corners. Each
// colour also has its own shape, drawn faintly across the field and as a small corner mark,
// so the colours can be told apart without seeing colour: red circles, yellow triangles and
// sun rays, green leaves and diagonal stripes, blue drops and waves; black (wild) cards show a
// four-colour mark.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/Artwork.h"

namespace zc::content {

using namespace sdl::art;
using sdl::FontLibrary;

inline constexpr std::array<std::string_view, 5> kZentoColours{"red", "yellow", "green", "blue", "black"};
inline constexpr std::array<std::string_view, 15> kZentoFaces{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "skip", "reverse", "draw2", "wild", "draw4"};

// Null for a colour or face not in the lists above.
std::optional<Artwork> paintZentoCard(std::string_view colour, std::string_view face, FontLibrary& fonts);
Artwork paintZentoBack(FontLibrary& fonts);

}  // namespace zc::content
