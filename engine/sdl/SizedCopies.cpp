#include "engine/sdl/SizedCopies.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SpriteLibrary.h"

namespace zc::sdl {

namespace {

void modulate(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// The nine pieces of a sliced sprite drawn at `r` with `b` pixels of border (sprite pixels
// `sb`): source and destination of each, empty ones left out.
int slicePieces(const Sprite& sprite, const SDL_Rect& r, int b, SlicePiece out[9]) {
    const int sb = std::min(sprite.sliceBorder, std::min(sprite.width, sprite.height) / 2);
    const int dx[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const int dy[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    const int sx[4] = {0, sb, sprite.width - sb, sprite.width};
    const int sy[4] = {0, sb, sprite.height - sb, sprite.height};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) out[n++] = {s, d};
        }
    return n;
}

void drawSlicePieces(SDL_Renderer* renderer, const Sprite& sprite, const SDL_Rect& dst, int border) {
    SlicePiece pieces[9];
    const int n = slicePieces(sprite, dst, border, pieces);
    for (int i = 0; i < n; ++i) SDL_RenderCopy(renderer, sprite.texture, &pieces[i].src, &pieces[i].dst);
}

bool SizedCopyKey::operator==(const SizedCopyKey& o) const {
    return serial == o.serial && sameRect(source, o.source) && w == o.w && h == o.h && border == o.border &&
           turned == o.turned && fw == o.fw && fh == o.fh && degrees == o.degrees && flip == o.flip &&
           interior == o.interior && tint == o.tint;
}

std::size_t SizedCopyKeyHash::operator()(const SizedCopyKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.serial);
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.w, k.h, k.border, int(k.turned), k.flip})
        h = h * 1000003u ^ std::hash<int>()(v);
    h = h * 1000003u ^ std::hash<std::uint32_t>()(k.tint + (k.interior ? 0x1000000u : 0u));
    return h * 1000003u ^ std::hash<double>()(k.degrees);
}

SizedCopies::SizedCopies(SDL_Renderer* renderer, std::function<void()> afterTargetChange)
    : renderer_(renderer), afterTargetChange_(std::move(afterTargetChange)) {}

SizedCopies::~SizedCopies() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

const SizedCopy* SizedCopies::find(const Sprite& sprite, const SizedCopyKey& key) {
    if (key.serial == 0 || key.w <= 0 || key.h <= 0) return nullptr;
    if (auto it = copies_.find(key); it != copies_.end()) {
        recency_.splice(recency_.begin(), recency_, it->second.use);
        return &it->second;
    }
    if (askedOnce_.size() >= 4096) askedOnce_.clear();
    if (askedOnce_.insert(key).second) return nullptr;
    askedOnce_.erase(key);
    std::optional<SizedCopy> made = key.interior                                 ? makeInterior(key)
                                    : key.turned && key.border < 0 && key.fw > 0 ? makeTurnedCopy(sprite, key)
                                                                                 : makeCopy(sprite, key);
    if (!made) return nullptr;
    // The most recent stays: the caller may be drawing it (a panel whose middle this is).
    while (copyBytes_ + made->bytes > kBudgetBytes && recency_.size() > 1) {
        auto oldest = copies_.find(recency_.back());
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        copyBytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
        recency_.pop_back();
    }
    recency_.push_front(key);
    made->use = recency_.begin();
    copyBytes_ += made->bytes;
    return &(copies_[key] = *made);
}

std::optional<SizedCopy> SizedCopies::makeCopy(const Sprite& sprite, const SizedCopyKey& key) {
    const std::size_t bytes = std::size_t(key.w) * std::size_t(key.h) * 4;
    if (bytes > kBudgetBytes / 4) return std::nullopt;
    Uint32 format = 0;
    if (SDL_QueryTexture(sprite.texture, &format, nullptr, nullptr, nullptr) != 0) return std::nullopt;
    // Drawn straight, the sprite's own format, so the copy converts and blends as the sprite
    // did. Turned, the renderer scales into ARGB8888 before turning, so the copy is that.
    if (key.turned) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!texture) return std::nullopt;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return std::nullopt;
    }
    // The picture as it is, scaled, neither tinted nor blended: the tint and the blending come
    // when the copy is drawn.
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
    modulate(sprite.texture, Color{255, 255, 255, 255});
    const SDL_Rect whole{0, 0, key.w, key.h};
    SizedCopy copy;
    // Pictures are mostly opaque; that part can be drawn without blending.
    if (key.border < 0) {
        SDL_RenderCopy(renderer_, sprite.texture, &key.source, &whole);
        copy.solid = opaqueMiddle(key.w, key.h, {key.w / 2, key.h / 2, 1, 1});
    } else {
        drawSlicePieces(renderer_, sprite, whole, key.border);
        copy.solid = opaqueMiddle(key.w, key.h,
                                  {key.border, key.border, key.w - 2 * key.border, key.h - 2 * key.border});
    }
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    afterTargetChange_();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    copy.texture = texture;
    copy.at = whole;
    copy.bytes = bytes;
    return copy;
}

namespace {

// The largest box of opaque pixels grown evenly from `seed` (itself all opaque), or an empty
// box. `pixels` are ARGB, `stride` of them a row.
SDL_Rect opaqueBox(const std::vector<Uint32>& pixels, int stride, int w, int h, SDL_Rect seed) {
    auto opaque = [&](int x0, int y0, int x1, int y1) {  // every pixel of [x0, x1) x [y0, y1)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)] >> 24) != 255)
                    return false;
        return true;
    };
    int x0 = seed.x, y0 = seed.y, x1 = seed.x + seed.w, y1 = seed.y + seed.h;
    if (x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1 || x1 > w || y1 > h || !opaque(x0, y0, x1, y1)) return {};
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && opaque(x0 - 1, y0, x0, y1)) --x0, grew = true;
        if (x1 < w && opaque(x1, y0, x1 + 1, y1)) ++x1, grew = true;
        if (y0 > 0 && opaque(x0, y0 - 1, x1, y0)) --y0, grew = true;
        if (y1 < h && opaque(x0, y1, x1, y1 + 1)) ++y1, grew = true;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The opaque box of the copy being made (the current target), grown from `seed`.
SDL_Rect SizedCopies::opaqueMiddle(int w, int h, SDL_Rect seed) {
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    const SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return {};
    return opaqueBox(pixels, w, w, h, seed);
}

// A panel's opaque middle, tinted: blended, an opaque pixel becomes its tinted colour, which
// is what tinting it without blending writes.
std::optional<SizedCopy> SizedCopies::makeInterior(const SizedCopyKey& key) {
    SizedCopyKey panelKey = key;
    panelKey.interior = false;
    panelKey.tint = 0;
    const auto panel = copies_.find(panelKey);
    if (panel == copies_.end() || panel->second.solid.w <= 0 || panel->second.solid.h <= 0)
        return std::nullopt;
    const SDL_Rect solid = panel->second.solid;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, solid.w, solid.h);
    if (!texture) return std::nullopt;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return std::nullopt;
    }
    SDL_Texture* from = panel->second.texture;
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    modulate(from,
             Color{std::uint8_t(key.tint >> 16), std::uint8_t(key.tint >> 8), std::uint8_t(key.tint), 255});
    const SDL_Rect whole{0, 0, solid.w, solid.h};
    SDL_RenderCopy(renderer_, from, &solid, &whole);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    afterTargetChange_();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SizedCopy copy;
    copy.texture = texture;
    copy.at = whole;
    copy.bytes = std::size_t(solid.w) * std::size_t(solid.h) * 4;
    return copy;
}

// The renderer turns a sprite into a picture of its own and blends that in, placed from the
// whole pixel the sprite is drawn at. Turned on an empty target without blending, the sprite
// leaves exactly that picture there; the copy keeps its visible part and where it lies.
std::optional<SizedCopy> SizedCopies::makeTurnedCopy(const Sprite& sprite, const SizedCopyKey& key) {
    // Any turn of a w x h picture about a point inside it stays within w + h of that point.
    const int side = 2 * (key.w + key.h) + 4;
    if (side > 2048) return std::nullopt;
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
    if (!canvas) return std::nullopt;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    std::vector<Uint32> pixels(std::size_t(side) * std::size_t(side));
    const int origin = (key.w + key.h) + 2;
    bool read = false;
    if (SDL_SetRenderTarget(renderer_, canvas) == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
        modulate(sprite.texture, Color{255, 255, 255, 255});
        const SDL_FRect at{float(origin), float(origin), key.fw, key.fh};
        SDL_RenderCopyExF(renderer_, sprite.texture, nullptr, &at, key.degrees, nullptr,
                          SDL_RendererFlip(key.flip));
        SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
        read =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, previous);
    afterTargetChange_();
    SDL_DestroyTexture(canvas);
    if (!read) return std::nullopt;
    // Fully transparent pixels change nothing when blended, so only the box round the others
    // is kept.
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return SizedCopy{};
    const SDL_Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (!texture) return std::nullopt;
    SDL_UpdateTexture(texture, nullptr,
                      pixels.data() + std::size_t(box.y) * std::size_t(side) + std::size_t(box.x), side * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SizedCopy copy;
    copy.texture = texture;
    copy.at = {box.x - origin, box.y - origin, box.w, box.h};
    copy.bytes = std::size_t(box.w) * std::size_t(box.h) * 4;
    const SDL_Rect seed{origin + key.w / 2 - box.x, origin + key.h / 2 - box.y, 1, 1};
    std::vector<Uint32> inBox(std::size_t(box.w) * std::size_t(box.h));
    for (int y = 0; y < box.h; ++y)
        std::copy_n(pixels.begin() + std::ptrdiff_t((box.y + y) * side + box.x), box.w,
                    inBox.begin() + std::ptrdiff_t(y * box.w));
    copy.solid = opaqueBox(inBox, box.w, box.w, box.h, seed);
    return copy;
}

}  // namespace zc::sdl
