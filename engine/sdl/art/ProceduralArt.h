// Every picture the game draws is painted by this code on first use; there are no image
// files. The sprite names below are the contract between the game and the renderer (used in
// SpriteRenderer::sprite and ui::Image::sprite):
//
//   card/<colour>/<face>   main game cards, colour red | yellow | green | blue | black,
//                          face 0..9 | skip | reverse | draw2 | wild | draw4     (2:3)
//   card/back              the main game's card back                            (2:3)
//   trick/<suit>/<rank>    trick game cards, suit spades | hearts | diamonds | clubs,
//                          rank 2..14 (11 J, 12 Q, 13 K, 14 A)                  (2:3)
//   trick/back             the trick game's card back                           (2:3)
//   avatar/<n>             built-in portraits, n = 0..11, round                 (1:1)
//   avatar/default         a neutral silhouette                                 (1:1)
//   ui/circle, ui/ring, ui/glow          white, meant to be tinted              (1:1)
//   ui/arrow-cw, ui/arrow-ccw            direction of play, white               (1:1)
//   ui/coin, ui/star                                                            (1:1)
//   ui/panel, ui/button    white, tinted; nine-sliced when stretched
//   ui/table               green felt with a vignette, for backgrounds         (9:16)
//   ui/logo                the title emblem                                    (16:9)
//   image/<n>              a downloaded picture (World::images()); one that does not
//                          decode is drawn as avatar/default
//
// An unknown name is reported once in the log and draws nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/Artwork.h"

namespace zc::sdl::art {

// Paints a procedural sprite; null for a name that is not one (including "image/<n>").
std::optional<Artwork> paintSprite(std::string_view name, FontLibrary& fonts);

// Every procedural sprite name, in a stable order (for the art sheet and tests).
std::vector<std::string> builtInSpriteNames();

}  // namespace zc::sdl::art
