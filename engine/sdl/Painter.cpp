#include "engine/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/SpriteLibrary.h"

namespace zc::sdl {

namespace {

std::uint8_t channel(float v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

void modulate(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

// An opaque colour replaces what is under it whichever way it is drawn; without blending it is
// a plain fill.
SDL_BlendMode fillBlend(Color c) {
    return c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// The whole pixels the software renderer draws a float rectangle at: it truncates.
SDL_Rect truncated(const SDL_FRect& r) {
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}

bool inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The nine pieces of a sliced sprite drawn at `r` with `b` pixels of border (sprite pixels
// `sb`): source and destination of each, empty ones left out.
struct Piece {
    SDL_Rect src, dst;
};
int slicePieces(const Sprite& sprite, const SDL_Rect& r, int b, Piece out[9]) {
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

}  // namespace

bool Painter::CopyKey::operator==(const CopyKey& o) const {
    return serial == o.serial && sameRect(source, o.source) && w == o.w && h == o.h && border == o.border &&
           turned == o.turned && fw == o.fw && fh == o.fh && degrees == o.degrees && flip == o.flip &&
           interior == o.interior && tint == o.tint;
}

std::size_t Painter::CopyKeyHash::operator()(const CopyKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.serial);
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.w, k.h, k.border, int(k.turned), k.flip})
        h = h * 1000003u ^ std::hash<int>()(v);
    h = h * 1000003u ^ std::hash<std::uint32_t>()(k.tint + (k.interior ? 0x1000000u : 0u));
    return h * 1000003u ^ std::hash<double>()(k.degrees);
}

Painter::Painter(SDL_Renderer* renderer, SpriteLibrary& sprites) : renderer_(renderer), sprites_(sprites) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

void Painter::beginFrame() {
    clearClip();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    target_ = {0, 0, w, h};
    pendingArea_.reset();
}

void Painter::fillUnder(const SDL_Rect& area, Color color) {
    pendingArea_ = area;
    pendingColor_ = color;
}

void Painter::settle(const SDL_FRect* cover) {
    if (!pendingArea_) return;
    const SDL_Rect area = *pendingArea_;
    pendingArea_.reset();
    if (cover && !clips_.empty() && inside(area, clips_.back())) {
        const SDL_Rect drawn = truncated(*cover);
        const bool coversFloat = cover->x <= float(area.x) && cover->y <= float(area.y) &&
                                 cover->x + cover->w >= float(area.x + area.w) &&
                                 cover->y + cover->h >= float(area.y + area.h);
        if (coversFloat && inside(area, drawn)) return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, pendingColor_.r, pendingColor_.g, pendingColor_.b, 255);
    SDL_RenderFillRect(renderer_, &area);
    applyClip();
}

bool Painter::copyDrawsTheSame(const SDL_Rect& drawn) const {
    const SDL_Rect& clip = clips_.empty() ? target_ : clips_.back();
    return inside(drawn, clip) || !inside(drawn, target_);
}

const Painter::Copy* Painter::copyOf(const Sprite& sprite, const CopyKey& key) {
    if (!software_ || key.serial == 0 || key.w <= 0 || key.h <= 0) return nullptr;
    if (auto it = copies_.find(key); it != copies_.end()) {
        recency_.splice(recency_.begin(), recency_, it->second.use);
        return &it->second;
    }
    if (askedOnce_.size() >= 4096) askedOnce_.clear();
    if (askedOnce_.insert(key).second) return nullptr;
    askedOnce_.erase(key);
    std::optional<Copy> made = key.interior                                 ? makeInterior(key)
                               : key.turned && key.border < 0 && key.fw > 0 ? makeTurnedCopy(sprite, key)
                                                                            : makeCopy(sprite, key);
    if (!made) return nullptr;
    // The most recent stays: the caller may be drawing it (a panel whose middle this is).
    while (copyBytes_ + made->bytes > kCopyBudgetBytes && recency_.size() > 1) {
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

SDL_Texture* Painter::scaledCopy(const Sprite& sprite, const CopyKey& key) {
    const Copy* copy = copyOf(sprite, key);
    return copy ? copy->texture : nullptr;
}

std::optional<Painter::Copy> Painter::makeCopy(const Sprite& sprite, const CopyKey& key) {
    const std::size_t bytes = std::size_t(key.w) * std::size_t(key.h) * 4;
    if (bytes > kCopyBudgetBytes / 4) return std::nullopt;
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
    Copy copy;
    // Pictures are mostly opaque; that part can be drawn without blending.
    if (key.border < 0) {
        SDL_RenderCopy(renderer_, sprite.texture, &key.source, &whole);
        copy.solid = opaqueMiddle(key.w, key.h, {key.w / 2, key.h / 2, 1, 1});
    } else {
        copyPieces(sprite, whole, key.border);
        copy.solid = opaqueMiddle(key.w, key.h,
                                  {key.border, key.border, key.w - 2 * key.border, key.h - 2 * key.border});
    }
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    applyClip();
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
SDL_Rect Painter::opaqueMiddle(int w, int h, SDL_Rect seed) {
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    const SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return {};
    return opaqueBox(pixels, w, w, h, seed);
}

// A panel's opaque middle, tinted: blended, an opaque pixel becomes its tinted colour, which
// is what tinting it without blending writes.
std::optional<Painter::Copy> Painter::makeInterior(const CopyKey& key) {
    CopyKey panelKey = key;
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
    applyClip();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    Copy copy;
    copy.texture = texture;
    copy.at = whole;
    copy.bytes = std::size_t(solid.w) * std::size_t(solid.h) * 4;
    return copy;
}

// The renderer turns a sprite into a picture of its own and blends that in, placed from the
// whole pixel the sprite is drawn at. Turned on an empty target without blending, the sprite
// leaves exactly that picture there; the copy keeps its visible part and where it lies.
std::optional<Painter::Copy> Painter::makeTurnedCopy(const Sprite& sprite, const CopyKey& key) {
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
    applyClip();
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
    if (x1 < 0) return Copy{};
    const SDL_Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (!texture) return std::nullopt;
    SDL_UpdateTexture(texture, nullptr,
                      pixels.data() + std::size_t(box.y) * std::size_t(side) + std::size_t(box.x), side * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Copy copy;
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

void Painter::copyPieces(const Sprite& sprite, const SDL_Rect& dst, int border) {
    Piece pieces[9];
    const int n = slicePieces(sprite, dst, border, pieces);
    for (int i = 0; i < n; ++i) SDL_RenderCopy(renderer_, sprite.texture, &pieces[i].src, &pieces[i].dst);
}

Color Tint::apply(Color c) const {
    return {channel(float(c.r) * rgb), channel(float(c.g) * rgb), channel(float(c.b) * rgb),
            channel(float(c.a) * alpha)};
}

SDL_Rect snapped(const SDL_FRect& r) {
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Painter::fillRect(const SDL_FRect& rect, Color c) {
    if (clippedAway() || c.a == 0) return;
    const SDL_Rect r = snapped(rect);
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_FRect drawn{float(r.x), float(r.y), float(r.w), float(r.h)};
    settle(c.a == 255 ? &drawn : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, fillBlend(c));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
}

void Painter::fillRoundedRect(const SDL_FRect& rect, float radius, Color c) {
    if (clippedAway() || c.a == 0) return;
    const SDL_Rect r = snapped(rect);
    const int rad = int(std::lround(std::clamp(radius, 0.0f, float(std::min(r.w, r.h)) / 2)));
    const Sprite* disc = rad >= 1 ? sprites_.find("ui/circle", nullptr) : nullptr;
    if (!disc) {
        fillRect(rect, c);
        return;
    }
    settle();
    // Four quarter discs for the corners and three bands between them, none overlapping, so
    // a translucent colour stays even.
    const int half = disc->width / 2, q = half - 2;
    const SDL_Rect src[4] = {{2, 2, q, q}, {half, 2, q, q}, {2, half, q, q}, {half, half, q, q}};
    const SDL_Rect dst[4] = {{r.x, r.y, rad, rad},
                             {r.x + r.w - rad, r.y, rad, rad},
                             {r.x, r.y + r.h - rad, rad, rad},
                             {r.x + r.w - rad, r.y + r.h - rad, rad, rad}};
    for (int i = 0; i < 4; ++i) {
        SDL_Texture* copy = nullptr;
        if ((q != rad) && copyDrawsTheSame(dst[i]))
            copy = scaledCopy(*disc, CopyKey{disc->serial, src[i], rad, rad, -1});
        SDL_Texture* texture = copy ? copy : disc->texture;
        modulate(texture, c);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, texture, copy ? nullptr : &src[i], &dst[i]);
    }
    SDL_SetRenderDrawBlendMode(renderer_, fillBlend(c));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect bands[3] = {{r.x + rad, r.y, r.w - 2 * rad, rad},
                               {r.x, r.y + rad, r.w, r.h - 2 * rad},
                               {r.x + rad, r.y + r.h - rad, r.w - 2 * rad, rad}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
}

void Painter::drawSprite(const Sprite& sprite, const SDL_FRect& dst, Color c, double degrees,
                         SDL_RendererFlip flip) {
    if (clippedAway() || c.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    const bool turned = degrees != 0 || flip != SDL_FLIP_NONE;
    // Unturned, an opaque untinted-alpha sprite replaces what is under it: no blending needed.
    // (Turned, its edges are smoothed into what is under them.)
    const bool replaces = !turned && sprite.opaque && c.a == 255;
    settle(replaces ? &dst : nullptr);
    const SDL_Rect drawn = truncated(dst);
    const SDL_Rect whole{0, 0, sprite.width, sprite.height};
    if (turned) {
        // The turned picture itself, blended in where the renderer would put it.
        CopyKey key{sprite.serial, whole, drawn.w, drawn.h, -1, true, dst.w, dst.h, degrees, int(flip)};
        if (const Copy* copy = copyOf(sprite, key)) {
            drawCopy(sprite, key, *copy, {drawn.x + copy->at.x, drawn.y + copy->at.y, copy->at.w, copy->at.h},
                     c);
            return;
        }
    }
    SDL_Texture* texture = sprite.texture;
    // Turned, the renderer scales the whole picture before turning it, whatever the clip.
    if ((drawn.w != sprite.width || drawn.h != sprite.height) && (turned || copyDrawsTheSame(drawn))) {
        const CopyKey key{sprite.serial, whole, drawn.w, drawn.h, -1, turned};
        if (const Copy* copy = copyOf(sprite, key)) {
            if (!turned) {
                drawCopy(sprite, key, *copy, drawn, c);
                return;
            }
            texture = copy->texture;
        }
    }
    modulate(texture, c);
    SDL_SetTextureBlendMode(texture, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!turned) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, flip);
    }
}

void Painter::drawSliced(const Sprite& sprite, const SDL_FRect& dst, float border, Color c) {
    if (clippedAway() || c.a == 0) return;
    const SDL_Rect r = snapped(dst);
    if (r.w <= 0 || r.h <= 0) return;
    const int b = int(std::lround(std::clamp(border, 0.0f, float(std::min(r.w, r.h)) / 2)));
    const int sb = std::min(sprite.sliceBorder, std::min(sprite.width, sprite.height) / 2);
    if (b <= 0 || sb <= 0) {
        SDL_FRect whole{float(r.x), float(r.y), float(r.w), float(r.h)};
        drawSprite(sprite, whole, c);
        return;
    }
    settle();
    // The whole panel at once where the clip cuts none of it (a cut piece is scaled from its
    // cut part).
    const SDL_Rect& clip = clips_.empty() ? target_ : clips_.back();
    const CopyKey key{sprite.serial, {0, 0, sprite.width, sprite.height}, r.w, r.h, b};
    if (const Copy* panel = inside(r, clip) ? copyOf(sprite, key) : nullptr) {
        drawCopy(sprite, key, *panel, r, c);
        return;
    }
    modulate(sprite.texture, c);
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    Piece pieces[9];
    const int n = slicePieces(sprite, r, b, pieces);
    for (int i = 0; i < n; ++i) SDL_RenderCopy(renderer_, sprite.texture, &pieces[i].src, &pieces[i].dst);
}

void Painter::drawCopy(const Sprite& sprite, const CopyKey& key, const Copy& copy, const SDL_Rect& to,
                       Color c) {
    if (!copy.texture) return;
    const SDL_Rect solid = copy.solid;
    SDL_Texture* middle = nullptr;
    if (c.a == 255 && solid.w > 0 && solid.h > 0) {
        CopyKey middleKey = key;
        middleKey.interior = true;
        middleKey.tint = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        if (const Copy* m = copyOf(sprite, middleKey)) middle = m->texture;
    }
    modulate(copy.texture, c);
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    if (!middle) {
        SDL_RenderCopy(renderer_, copy.texture, nullptr, &to);
        return;
    }
    // The ring round the middle blended, the middle written as it is.
    const SDL_Rect ring[4] = {{0, 0, to.w, solid.y},
                              {0, solid.y + solid.h, to.w, to.h - solid.y - solid.h},
                              {0, solid.y, solid.x, solid.h},
                              {solid.x + solid.w, solid.y, to.w - solid.x - solid.w, solid.h}};
    for (const SDL_Rect& part : ring)
        if (part.w > 0 && part.h > 0) {
            const SDL_Rect at{to.x + part.x, to.y + part.y, part.w, part.h};
            SDL_RenderCopy(renderer_, copy.texture, &part, &at);
        }
    const SDL_Rect at{to.x + solid.x, to.y + solid.y, solid.w, solid.h};
    SDL_RenderCopy(renderer_, middle, nullptr, &at);
}

void Painter::drawRadial(const Sprite* sprite, const SDL_FRect& dst, float amount, Color c) {
    if (clippedAway() || c.a == 0 || amount <= 0 || dst.w <= 0 || dst.h <= 0) return;
    if (amount >= 1) {
        if (sprite)
            drawSprite(*sprite, dst, c);
        else
            fillRect(dst, c);
        return;
    }
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2, hw = dst.w / 2, hh = dst.h / 2;
    const float end = amount * 360.0f;
    // Sample the sweep every few degrees, plus exactly at the rectangle's corners so the
    // edge between samples stays on the rectangle.
    std::vector<float> angles;
    for (float a = 0; a < end; a += 5) angles.push_back(a);
    const float corner = std::atan2(hw, hh) * 180.0f / 3.14159265f;
    for (float a : {corner, 180 - corner, 180 + corner, 360 - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());

    const SDL_Color col{c.r, c.g, c.b, c.a};
    std::vector<SDL_Vertex> v;
    v.push_back({{cx, cy}, col, {0.5f, 0.5f}});
    for (float a : angles) {
        const float rad = a * 3.14159265f / 180.0f;
        const float dx = std::sin(rad), dy = -std::cos(rad);
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                                 std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        const float px = cx + dx * t, py = cy + dy * t;
        v.push_back({{px, py}, col, {(px - dst.x) / dst.w, (py - dst.y) / dst.h}});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < int(v.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    settle();
    SDL_Texture* texture = sprite ? sprite->texture : nullptr;
    if (texture) {
        modulate(texture, Color{255, 255, 255, 255});
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v.data(), int(v.size()), indices.data(), int(indices.size()));
}

void Painter::resetClip(const SDL_Rect& base) {
    clips_.assign(1, base);
    applyClip();
}

void Painter::pushClip(const SDL_FRect& rect) {
    const SDL_Rect r = snapped(rect);
    SDL_Rect out{0, 0, 0, 0};
    if (clips_.empty())
        out = r;
    else if (!SDL_IntersectRect(&clips_.back(), &r, &out))
        out = {0, 0, 0, 0};
    clips_.push_back(out);
    applyClip();
}

void Painter::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

bool Painter::clippedAway() const {
    return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

void Painter::clearClip() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::applyClip() {
    if (clips_.empty() || clippedAway()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace zc::sdl
