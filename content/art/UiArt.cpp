/*
 * Paints the interface pictures by name: paintUi picks one painter, which makes a canvas of fixed
 * size, fills it from the bottom layer up and returns it. Nothing is kept between calls, and only
 * the logo uses the fonts. Shapes are signed distances, negative inside, so a rim is usually the
 * same shape grown or shrunk by a few pixels. The table's texture comes from a hash of the pixel
 * position rather than a random generator, so it repeats exactly.
 */
#include "content/art/UiArt.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/art/Palette.h"
#include "engine/sdl/art/GlyphStamp.h"

namespace zc::content {

namespace {

// A fixed pseudo-random value in [0, 1) per integer point, for textures that must look the
// same on every run.
float hash01(int x, int y) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
    // still give a fixed result.
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Only the low 24 bits are kept because a float holds them exactly; the largest result is
    // 0xFFFFFF / 0x1000000, just under 1.
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// Smooth noise: hashed values on a grid of `cell` pixels, blended between grid points.
float valueNoise(float x, float y, float cell) {
    const float gx = x / cell, gy = y / cell;
    // floor rather than a plain cast, which would round negative positions towards zero and put
    // them in the wrong cell.
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    float tx = gx - float(ix), ty = gy - float(iy);
    // Eases both fractions so the slope is zero at the grid points and no creases show along cell
    // borders: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay put.
    tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
    const float top = hash01(ix, iy) + (hash01(ix + 1, iy) - hash01(ix, iy)) * tx;
    const float bottom = hash01(ix, iy + 1) + (hash01(ix + 1, iy + 1) - hash01(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

Artwork circle() {
    Artwork art{PixelCanvas(256, 256)};
    art.pixels.fill(
        art.pixels.bounds(), [](float x, float y) { return sdf::circle(x, y, 128, 128, 126); },
        hex(0xFFFFFF));
    return art;
}

Artwork ring() {
    Artwork art{PixelCanvas(256, 256)};
    // A band of 11 pixels either side of radius 115 covers 104 to 126, so its outer edge matches
    // that of the plain circle.
    art.pixels.fill(
        art.pixels.bounds(), [](float x, float y) { return std::abs(sdf::circle(x, y, 128, 128, 115)) - 11; },
        hex(0xFFFFFF));
    return art;
}

Artwork glow() {
    Artwork art{PixelCanvas(256, 256)};
    art.pixels.fill(
        art.pixels.bounds(), [](float x, float y) { return sdf::circle(x, y, 128, 128, 127); },
        [](float x, float y) {
            // Held at 1 beyond the radius, because the square below would start to rise again
            // there. At t = 1 the opacity is zero, so the disc has no visible edge.
            const float t = std::min(1.0f, std::hypot(x - 128, y - 128) / 127);
            const float soft = (1 - t) * (1 - t);
            return hex(0xFFFFFF, soft * (3 - 2 * soft));
        });
    return art;
}

// A curved arrow three quarters round; counter-clockwise is its mirror image.
Artwork arrow(bool clockwise) {
    Artwork art{PixelCanvas(256, 256)};
    constexpr float kR = 92, kHalf = 13, kStart = 40, kEnd = 290;
    float px, py;
    sdf::onCircle(128, 128, kR, kEnd, px, py);
    const float a = kEnd * 3.14159265f / 180.0f;
    // Angles run clockwise from the top, so (tx, ty) points along the circle in the clockwise
    // direction and (nx, ny) points outwards.
    const float tx = std::cos(a), ty = std::sin(a), nx = std::sin(a), ny = -std::cos(a);
    // A triangle with its tip 44 pixels ahead of the arc's end and its two back corners 34 to
    // either side, 4 pixels behind it.
    const std::vector<float> head{px + tx * 44,          py + ty * 44,          px + nx * 34 - tx * 4,
                                  py + ny * 34 - ty * 4, px - nx * 34 - tx * 4, py - ny * 34 - ty * 4};
    auto shape = [&](float x, float y) {
        // Mirroring the sampled point, not the geometry, lets both directions share the same arc
        // and head.
        if (!clockwise) x = 256 - x;
        // The shaft stops 6 degrees before the head's anchor point, about 9.6 pixels at radius 92.
        // Taking 2 off the polygon's distance grows the head slightly.
        return sdf::unite(sdf::arc(x, y, 128, 128, kR, kStart, kEnd - 6, kHalf),
                          sdf::polygon(x, y, head) - 2);
    };
    // A faint dark rim keeps the white arrow visible on light tables after tinting.
    art.pixels.fill(
        art.pixels.bounds(), [&](float x, float y) { return shape(x, y) - 3; }, hex(0x000000, 0.3f), 2.0f);
    art.pixels.fill(art.pixels.bounds(), shape, hex(0xFFFFFF));
    return art;
}

Artwork coin() {
    Artwork art{PixelCanvas(128, 128)};
    PixelCanvas& c = art.pixels;
    c.fill(
        c.bounds(), [](float x, float y) { return sdf::circle(x, y, 64, 64, 62); }, hex(0xB07A12));
    // The face is smaller than the dark disc and sits 2 pixels higher, so about 7 pixels of edge
    // show below it and only 3 above, which makes the coin look thick.
    c.fill(
        c.bounds(), [](float x, float y) { return sdf::circle(x, y, 64, 62, 57); },
        [](float, float y) { return mix(hex(0xFFE58A), hex(0xF2A81D), (y - 8) / 110); });
    c.fill(
        c.bounds(), [](float x, float y) { return std::abs(sdf::circle(x, y, 64, 62, 45)) - 1.6f; },
        hex(0xC98A14));
    const std::vector<float> star = sdf::starPoints(64, 63, 30, 13, 5);
    c.fill(
        c.bounds(), [&](float x, float y) { return sdf::polygon(x, y, star); }, hex(0xD4931A));
    // Again 2 pixels higher and a little smaller than the darker star beneath, so that one reads
    // as the shadow of a raised star.
    const std::vector<float> raised = sdf::starPoints(64, 61, 28, 12, 5);
    c.fill(
        c.bounds(), [&](float x, float y) { return sdf::polygon(x, y, raised); },
        [](float, float y) { return mix(hex(0xFFF4C8), hex(0xFFCB45), (y - 35) / 50); });
    // A glint on the upper left.
    c.fill(
        c.bounds(), [](float x, float y) { return sdf::ellipse(x, y, 44, 32, 16, 8, -35); },
        hex(0xFFFFFF, 0.45f), 4.0f);
    return art;
}

Artwork star() {
    Artwork art{PixelCanvas(128, 128)};
    PixelCanvas& c = art.pixels;
    const std::vector<float> outer = sdf::starPoints(64, 68, 60, 26, 5);
    // This is the face, already 4 pixels inside the star's outline. The rim takes those 4 off
    // again to get back to the full star, so the two numbers belong together.
    auto shape = [&](float x, float y) { return sdf::polygon(x, y, outer) + 4; };
    c.fill(
        c.bounds(), [&](float x, float y) { return shape(x, y) - 4; }, hex(0xC26A00));
    c.fill(c.bounds(), shape,
           [](float, float y) { return mix(hex(0xFFE57F), hex(0xFFA000), (y - 10) / 110); });
    const std::vector<float> inner = sdf::starPoints(64, 66, 34, 15, 5);
    c.fill(
        c.bounds(), [&](float x, float y) { return sdf::polygon(x, y, inner); }, hex(0xFFFFFF, 0.25f), 3.0f);
    return art;
}

Artwork panel() {
    Artwork art{PixelCanvas(128, 128), 42, 0.7f};
    PixelCanvas& c = art.pixels;
    // Every layer is measured from this one box: the grey edge is the box itself, the face starts
    // 2.5 pixels in, and the light line is centred 5 pixels in and cut off below y = 40.
    auto body = [](float x, float y) { return sdf::roundedBox(x, y, 64, 64, 63, 63, 34); };
    c.fill(c.bounds(), body, hex(0xB9BDCB));
    c.fill(
        c.bounds(), [&](float x, float y) { return body(x, y) + 2.5f; },
        [](float, float y) { return mix(hex(0xFFFFFF), hex(0xE6E8EF), y / 128); });
    // A thin inner light along the top edge, as if lit from above.
    c.fill(
        c.bounds(), [&](float x, float y) { return sdf::intersect(std::abs(body(x, y) + 5) - 1, y - 40); },
        hex(0xFFFFFF, 0.9f));
    return art;
}

Artwork button() {
    Artwork art{PixelCanvas(128, 128), 44, 0.6f};
    PixelCanvas& c = art.pixels;
    // The lip under the face gives the button its thickness.
    auto lip = [](float x, float y) { return sdf::roundedBox(x, y, 64, 66, 63, 61, 34); };
    // The face ends at y = 118 and the lip at 127, so 9 pixels of lip show beneath it. The face
    // must be filled after the lip to hide the rest.
    auto face = [](float x, float y) { return sdf::roundedBox(x, y, 64, 60, 62, 58, 33); };
    c.fill(c.bounds(), lip, hex(0x8C8C8C));
    c.fill(c.bounds(), face, [](float, float y) { return mix(hex(0xFFFFFF), hex(0xD5D5D5), y / 118); });
    // Gloss over the upper half.
    c.fill(
        c.bounds(), [](float x, float y) { return sdf::roundedBox(x, y, 64, 32, 54, 26, 24); },
        [](float, float y) { return hex(0xFFFFFF, 0.5f * std::max(0.0f, 1 - (y - 6) / 52)); });
    return art;
}

Artwork table() {
    Artwork art{PixelCanvas(540, 960)};
    PixelCanvas& c = art.pixels;
    const Rgba felt = hex(0x1E7B4B);
    // A constant distance well below zero counts every pixel as inside, so the colour function
    // covers the whole canvas.
    c.fill(
        c.bounds(), [](float, float) { return -10.0f; },
        [=](float x, float y) {
            // Woven grain, slow cloudy variation and a vignette towards the edges.
            const float grain = hash01(int(x), int(y)) - 0.5f;
            const float cloud = valueNoise(x, y, 90) - 0.5f;
            // An oval measure around (270, 430), a little above the middle: 0 there, 1 at the left
            // and right edges level with it, and about 1.3 in the top corners.
            const float r = std::hypot((x - 270) / 270, (y - 430) / 520);
            const float vignette = std::clamp((r - 0.45f) / 0.8f, 0.0f, 1.0f);
            // Grain shifts the brightness by up to 0.05 either way and the clouds by up to 0.04.
            Rgba col = shade(felt, 0.05f * grain * 2 + 0.08f * cloud);
            col = shade(col, 0.10f * std::max(0.0f, 1 - r));
            // Squaring keeps the darkening gentle at first: at r = 1 the vignette is about 0.69
            // and darkens by 0.26, while the corners reach the full 0.55.
            return shade(col, -0.55f * vignette * vignette);
        });
    return art;
}

// One small card of the logo's fan, turned about a pivot below the lettering.
void fanCard(PixelCanvas& c, Rgba colour, float degrees) {
    constexpr float kPivotX = 320, kPivotY = 330, kReach = 215, kHw = 50, kHh = 75;
    float cx, cy;
    // The same angle places the card and turns it, so each card points away from the pivot. At 11
    // degrees the centre is near (361, 119).
    sdf::onCircle(kPivotX, kPivotY, kReach, degrees, cx, cy);
    auto card = [=](float x, float y) { return sdf::turnedBox(x, y, cx, cy, kHw, kHh, 12, degrees); };
    // The longer half is used both ways because the card is turned; with its rounded corners it
    // reaches at most about 86 pixels from its centre, within the 87 here.
    const Box box = Box::around(cx, cy, kHh + 12, kHh + 12);
    c.fill(
        box, [&](float x, float y) { return card(x - 4, y - 6); }, hex(0x000000, 0.35f), 6.0f);
    c.fill(box, card, palette::kPaper);
    c.fill(
        box, [&](float x, float y) { return card(x, y) + 7; },
        [=](float, float y) { return mix(shade(colour, 0.15f), shade(colour, -0.2f), (y - 40) / 160); });
    c.fill(
        box,
        [&](float x, float y) {
            const float a = degrees * 3.14159265f / 180.0f;
            const float dx = x - cx, dy = y - cy;
            // Turns the point back into the card's own frame, u across and v down, so the oval
            // leans 28 degrees relative to the card, not the canvas.
            const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
            return sdf::ellipse(u, v, 0, 0, 28, 50, 28);
        },
        hex(0xFFFFFF, 0.9f));
}

Artwork logo(FontLibrary& fonts) {
    Artwork art{PixelCanvas(640, 360)};
    PixelCanvas& c = art.pixels;
    const float angles[4] = {-33, -11, 11, 33};
    // Painted from left to right, each card over the one before. Neighbouring centres are about 82
    // pixels apart and a card is 100 wide, so they overlap.
    for (int i = 0; i < 4; ++i) fanCard(c, palette::kFourColours[i], angles[i]);
    Lettering title;
    title.bold = true;
    title.fill = hex(0xFFFFFF);
    title.outline = 8;
    title.outlineColor = palette::kInk;
    title.shadowDx = 0, title.shadowDy = 9;
    title.shadowColor = hex(0x000000, 0.45f);
    title.pixelSize = fitSize(fonts, "ZENTO", true, 520, 130, 300);
    letter(c, fonts, "ZENTO", 320, 215, title);
    // The second word on a gold ribbon.
    auto ribbon = [](float x, float y) { return sdf::roundedBox(x, y, 320, 300, 150, 26, 26); };
    // The ribbon with its 4 pixel rim reaches 154 by 30 from the centre, so this box leaves 6
    // pixels spare on each side.
    const Box band = Box::around(320, 300, 160, 36);
    c.fill(
        band, [&](float x, float y) { return ribbon(x, y) - 4; }, palette::kInk);
    c.fill(band, ribbon, [](float, float y) {
        return mix(shade(palette::kGold, 0.3f), shade(palette::kGold, -0.25f), (y - 274) / 52);
    });
    Lettering second;
    second.bold = true;
    second.fill = palette::kInk;
    second.pixelSize = fitSize(fonts, "CORVELS", true, 230, 30, 100);
    letter(c, fonts, "CORVELS", 320, 300, second);
    return art;
}

}  // namespace

// Names must match exactly. A new picture needs a branch here as well as an entry in kUiSprites,
// since nothing ties the two together.
std::optional<Artwork> paintUi(std::string_view name, FontLibrary& fonts) {
    if (name == "circle") return circle();
    if (name == "ring") return ring();
    if (name == "glow") return glow();
    if (name == "arrow-cw") return arrow(true);
    if (name == "arrow-ccw") return arrow(false);
    if (name == "coin") return coin();
    if (name == "star") return star();
    if (name == "panel") return panel();
    if (name == "button") return button();
    if (name == "table") return table();
    if (name == "logo") return logo(fonts);
    return std::nullopt;
}

}  // namespace zc::content
