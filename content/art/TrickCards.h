// The trick game's cards: "trick/<suit>/<rank>" and "trick/back".
//
// White cards with the rank and a small suit sign in two corners (the bottom one upside
// down) and the classic pip layout in the middle for 2 to 10; a framed picture with a crown
// for J, Q and K; one big pip for the ace. Hearts and diamonds are red, spades and clubs black.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/Artwork.h"

namespace zc::content {

using namespace sdl::art;
using sdl::FontLibrary;

inline constexpr std::array<std::string_view, 4> kTrickSuits{"spades", "hearts", "diamonds", "clubs"};
inline constexpr int kLowestRank = 2, kHighestRank = 14;  // 11 J, 12 Q, 13 K, 14 A

// Null for a suit not in the list or a rank out of range.
std::optional<Artwork> paintTrickCard(std::string_view suit, int rank, FontLibrary& fonts);
Artwork paintTrickBack(FontLibrary& fonts);

}  // namespace zc::content
