// The game's pictures, painted by code on first use. The sprite names below are the contract
// between the game's scenes and the renderer (used in SpriteRenderer::sprite and
// ui::Image::sprite):
//
//   card/<colour>/<face>   main game cards, colour red | yellow | green | blue | black,
//                          face 0..9 | skip | reverse | draw2 | wild | draw4     (2:3)
//   card/back              the main game's card back, also the window's icon    (2:3)
//   trick/<suit>/<rank>    trick game cards, suit spades | hearts | diamonds | clubs,
//                          rank 2..14 (11 J, 12 Q, 13 K, 14 A)                  (2:3)
//   trick/back             the trick game's card back                           (2:3)
//   avatar/<n>             built-in portraits, n = 0..11, round                 (1:1)
//   avatar/default         a neutral silhouette, also drawn for a downloaded
//                          picture that is missing or does not decode           (1:1)
//   ui/circle, ui/ring, ui/glow          white, meant to be tinted              (1:1)
//   ui/arrow-cw, ui/arrow-ccw            direction of play, white               (1:1)
//   ui/coin, ui/star                                                            (1:1)
//   ui/panel, ui/button    white, tinted; nine-sliced when stretched
//   ui/table               green felt with a vignette, for backgrounds         (9:16)
//   ui/logo                the title emblem                                    (16:9)
//
// "image/<n>" (a downloaded picture) is the renderer's own; any other name is reported once
// in the log and draws nothing.
#pragma once

#include "engine/sdl/art/SpriteCatalogue.h"

namespace zc::content {

// Adds the families above, the picture fallback and the window icon; adding them again
// changes nothing.
void registerGameArt(sdl::art::SpriteCatalogue& catalogue);

}  // namespace zc::content
