// Sprite names to textures: procedural art painted on first use (the names are those of the
// program's art/SpriteCatalogue.h catalogue), downloaded pictures decoded on first use,
// both kept for the life of the renderer. An unknown name is reported once and then quietly
// draws nothing; a picture that does not decode is reported once and drawn as the catalogue's
// picture fallback.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zc {
class ImageStore;
class Log;
}  // namespace zc

namespace zc::sdl {

class FontLibrary;
namespace art {
class SpriteCatalogue;
}  // namespace art

struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int sliceBorder = 0;   // texture pixels kept unstretched at each edge (0: no slicing)
    float sliceScale = 1;  // canvas pixels per texture pixel of that border
    // Every pixel fully covers what is under it, so drawing it untinted needs no blending.
    bool opaque = false;
    // Tells textures apart for the painter's scaled copies, unlike their addresses, which a
    // replaced picture's new texture may reuse. 0: never cached.
    std::uint64_t serial = 0;
};

class SpriteLibrary {
public:
    // The catalogue paints the named sprites; it must outlive the library.
    SpriteLibrary(SDL_Renderer* renderer, FontLibrary& fonts, Log& log,
                  const art::SpriteCatalogue& catalogue);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The sprite of a name, or null when there is none. `images` resolves "image/<n>".
    const Sprite* find(const std::string& name, const ImageStore* images);
    // The soft dot particles are drawn with.
    const Sprite* softDot();

    // Paints every procedural sprite now, so the first frames of a scene do not stall.
    void warmUp();

private:
    const Sprite* procedural(const std::string& name);
    const Sprite* picture(const std::string& name, const ImageStore& images);
    const Sprite* fallback();
    std::string fallbackName() const;
    bool upload(SDL_Surface* surface, Sprite& out);
    void warnOnce(const std::string& name, const std::string& message);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    Log& log_;
    const art::SpriteCatalogue& catalogue_;
    std::unordered_map<std::string, Sprite> painted_;
    std::set<std::string> unknown_;
    // Pictures are kept per store and checked against the bytes they were made from, since
    // two Worlds may each have an "image/1".
    struct Picture {
        const void* bytes = nullptr;
        std::size_t size = 0;
        Sprite sprite;  // texture null when the picture did not decode
    };
    std::map<std::pair<const ImageStore*, std::string>, Picture> pictures_;
    std::set<std::string> warned_;
    Sprite dot_;
    std::uint64_t uploads_ = 0;
};

}  // namespace zc::sdl
