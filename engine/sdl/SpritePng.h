// A built-in sprite as PNG bytes, painted in memory without a renderer, so a headless run and a
// window encode the same picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zc::sdl {

class FontLibrary;
namespace art {
class SpriteCatalogue;
}  // namespace art

// The largest side encodeSpritePng paints; a larger ask answers empty rather than a huge buffer.
inline constexpr int kMaxSpritePngSide = 1024;

// The sprite painted with its longer side `size` pixels (a square sprite: size x size) and
// encoded as PNG. Empty for a name the catalogue does not paint ("image/<n>" included), a size
// outside 1..kMaxSpritePngSide, or when encoding fails.
std::vector<std::uint8_t> encodeSpritePng(std::string_view sprite, int size, FontLibrary& fonts,
                                          const art::SpriteCatalogue& catalogue);

}  // namespace zc::sdl
