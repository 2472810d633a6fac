// Sprites kept at the sizes they are drawn at, for the software renderer.
//
// There a stretched sprite costs a scaling pass, and a temporary picture, every time it is
// drawn. These are copies made at the drawn size (a nine-sliced panel as one whole picture, a
// turned sprite as the turned picture) that the painter draws unscaled instead. A copy is made
// the second time a size is asked for, so a size that changes every frame (a pop-up growing)
// makes none, and the least recently drawn go beyond a memory budget. Copies are made by the
// same scaling the renderer would do, so drawn where the renderer would scale the whole sprite
// they give the same picture to the pixel.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace zc::sdl {

struct Sprite;

// What a copy is of: a sprite (or a part of it) at a size, a whole nine-sliced panel with its
// border, or a sprite turned as drawn at a float size (its centre) and angle.
struct SizedCopyKey {
    std::uint64_t serial = 0;
    SDL_Rect source{};
    int w = 0, h = 0;
    int border = -1;  // -1: a plain stretch
    // Turned: the float size and the turn, as they decide the picture.
    bool turned = false;
    float fw = 0, fh = 0;
    double degrees = 0;
    int flip = 0;
    // A panel's opaque middle, tinted with this colour (0xRRGGBB).
    bool interior = false;
    std::uint32_t tint = 0;
    bool operator==(const SizedCopyKey& o) const;
};
struct SizedCopyKeyHash {
    std::size_t operator()(const SizedCopyKey& k) const;
};

struct SizedCopy {
    SDL_Texture* texture = nullptr;  // null: a turned copy with nothing visible
    // Where the copy goes from the whole pixel the sprite is drawn at, and its size.
    SDL_Rect at{};
    // A panel's middle where every pixel is opaque (empty: none), in the copy's pixels.
    SDL_Rect solid{0, 0, 0, 0};
    std::size_t bytes = 0;
    std::list<SizedCopyKey>::iterator use;
};

class SizedCopies {
public:
    static constexpr std::size_t kBudgetBytes = std::size_t(96) << 20;

    // Making a copy draws into a texture of its own, and changing the render target drops the
    // clip: afterTargetChange puts the caller's back.
    SizedCopies(SDL_Renderer* renderer, std::function<void()> afterTargetChange);
    ~SizedCopies();
    SizedCopies(const SizedCopies&) = delete;
    SizedCopies& operator=(const SizedCopies&) = delete;

    // The copy of a key, or null (not asked for before, or not makeable): then the caller
    // scales as before. A panel's interior is made from the panel's own copy.
    const SizedCopy* find(const Sprite& sprite, const SizedCopyKey& key);
    std::size_t size() const { return copies_.size(); }

private:
    std::optional<SizedCopy> makeCopy(const Sprite& sprite, const SizedCopyKey& key);
    std::optional<SizedCopy> makeTurnedCopy(const Sprite& sprite, const SizedCopyKey& key);
    std::optional<SizedCopy> makeInterior(const SizedCopyKey& key);
    SDL_Rect opaqueMiddle(int w, int h, SDL_Rect seed);

    SDL_Renderer* renderer_;
    std::function<void()> afterTargetChange_;
    std::unordered_map<SizedCopyKey, SizedCopy, SizedCopyKeyHash> copies_;
    std::list<SizedCopyKey> recency_;  // most recently drawn first
    std::unordered_set<SizedCopyKey, SizedCopyKeyHash> askedOnce_;
    std::size_t copyBytes_ = 0;
};

// The nine pieces of a sliced sprite: source and destination of each.
struct SlicePiece {
    SDL_Rect src, dst;
};
int slicePieces(const Sprite& sprite, const SDL_Rect& r, int b, SlicePiece out[9]);
// Draws the nine pieces of `sprite` sliced into `dst` with `border` pixels kept at the edges.
void drawSlicePieces(SDL_Renderer* renderer, const Sprite& sprite, const SDL_Rect& dst, int border);

}  // namespace zc::sdl
