#include "content/art/ZentoCards.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/art/Palette.h"
#include "engine/sdl/art/CardShape.h"
#include "engine/sdl/art/GlyphStamp.h"

namespace zc::content {

namespace {

constexpr float kW = kCardWidth, kH = kCardHeight, kCx = kW / 2, kCy = kH / 2;
constexpr float kFieldInset = 13, kFieldRadius = 14;
constexpr float kOvalRx = 90, kOvalRy = 146, kOvalTurn = 28;
constexpr float kOutline = 6;  // rim of the big centre symbol

enum class Mark { Circles, Rays, Leaves, Waves, FourColours };

struct Scheme {
    Rgba field;
    Mark mark;
};

std::optional<Scheme> schemeOf(std::string_view colour) {
    if (colour == "red") return Scheme{palette::kRed, Mark::Circles};
    if (colour == "yellow") return Scheme{palette::kYellow, Mark::Rays};
    if (colour == "green") return Scheme{palette::kGreen, Mark::Leaves};
    if (colour == "blue") return Scheme{palette::kBlue, Mark::Waves};
    if (colour == "black") return Scheme{palette::kBlack, Mark::FourColours};
    return std::nullopt;
}

float fieldSdf(float x, float y) {
    return sdf::roundedBox(x, y, kCx, kCy, kCx - kFieldInset, kCy - kFieldInset, kFieldRadius);
}

// Rays from the card's centre, one every `period` degrees, each `half` degrees to either side
// of its middle: the distance to the nearest ray's edge, across the ray.
float raySdf(float x, float y, float period, float half) {
    const float dx = x - kCx, dy = y - kCy;
    const float a = std::atan2(dx, -dy) * 180.0f / 3.14159265f + 360.0f;
    const float off = std::abs(a - period * std::round(a / period)) - half;
    return std::hypot(dx, dy) * std::sin(std::clamp(off, -90.0f, 90.0f) * 3.14159265f / 180.0f);
}

// A signed distance function of a point, for symbols built at run time.
using Shape = std::function<float(float, float)>;

// The same shape turned half a turn about the card's centre, for the bottom-right corner.
Shape upsideDown(Shape s) {
    return [s](float x, float y) { return s(kW - x, kH - y); };
}

// Fills a symbol with a dark rim around it, the way every index on the card is drawn.
void rimmed(PixelCanvas& c, const Shape& s, Box box, Rgba fill, float rim, bool shadow = false) {
    if (shadow)
        c.fill(
            box.grown(rim + 8), [&](float x, float y) { return s(x - 4, y - 5) - rim; },
            withAlpha(palette::kInk, 0.35f), 3.0f);
    c.fill(
        box.grown(rim + 2), [&](float x, float y) { return s(x, y) - rim; }, palette::kInk);
    c.fill(box, s, fill);
}

// ---- the field and its colour-blind pattern ----

void paintField(PixelCanvas& c, Rgba field) {
    const Rgba top = shade(field, 0.16f), bottom = shade(field, -0.16f);
    c.fill(c.bounds(), fieldSdf, [=](float x, float y) {
        // A soft light from the upper left over the top-to-bottom shading.
        const float light = std::max(0.0f, 1 - std::hypot(x - kW * 0.3f, y - kH * 0.25f) / (kH * 0.8f));
        return shade(mix(top, bottom, y / kH), 0.12f * light);
    });
}

void paintPattern(PixelCanvas& c, Mark mark) {
    // Strong and coarse enough to survive the card being drawn at about a third of its size.
    const Rgba faint = hex(0xFFFFFF, mark == Mark::FourColours ? 0.10f : 0.26f);
    auto clipped = [](auto shape) {
        return [shape](float x, float y) { return sdf::intersect(shape(x, y), fieldSdf(x, y)); };
    };
    switch (mark) {
        case Mark::Circles:
            for (int row = 0; row * 34 < kH + 34; ++row)
                for (int col = -1; col * 34 < kW + 34; ++col) {
                    const float x = float(col) * 34 + (row % 2 ? 17.0f : 0.0f), y = float(row) * 34 + 6;
                    c.fill(Box::around(x, y, 12, 12), clipped([=](float px, float py) {
                               return std::abs(sdf::circle(px, py, x, y, 8.5f)) - 3.0f;
                           }),
                           faint);
                }
            break;
        case Mark::Rays:
            c.fill(c.bounds(), clipped([](float x, float y) { return raySdf(x, y, 24, 6); }), faint);
            break;
        case Mark::Leaves: {
            constexpr float kPeriod = 30, kHalf = 6;
            c.fill(c.bounds(), clipped([](float x, float y) {
                       const float u = (x + y) / std::sqrt(2.0f);
                       const float m = u - kPeriod * std::floor(u / kPeriod);
                       return std::abs(m - kPeriod / 2) - kHalf;
                   }),
                   faint);
            break;
        }
        case Mark::Waves: {
            constexpr float kRow = 28, kAmp = 6.0f, kK = 2 * 3.14159265f / 52;
            c.fill(c.bounds(), clipped([](float x, float y) {
                       const float band = std::round((y - kAmp * std::sin(x * kK)) / kRow) * kRow;
                       const float off = y - band - kAmp * std::sin(x * kK);
                       // Divide by the slope so the line keeps its thickness on the flanks.
                       const float slope = kAmp * kK * std::cos(x * kK);
                       return std::abs(off) / std::sqrt(1 + slope * slope) - 3.5f;
                   }),
                   faint);
            break;
        }
        case Mark::FourColours:
            for (int row = 0; row * 32 < kH + 32; ++row)
                for (int col = 0; col * 32 < kW + 32; ++col) {
                    const float x = float(col) * 32 + (row % 2 ? 16.0f : 0.0f), y = float(row) * 32;
                    c.fill(Box::around(x, y, 8, 8), clipped([=](float px, float py) {
                               return (std::abs(px - x) + std::abs(py - y)) / std::sqrt(2.0f) - 4;
                           }),
                           faint);
                }
            break;
    }
}

// ---- the corner marks: each colour's own shape ----

Shape markShape(Mark mark, float cx, float cy, float r) {
    switch (mark) {
        case Mark::Circles:
            return [=](float x, float y) { return sdf::circle(x, y, cx, cy, r); };
        case Mark::Rays: {
            std::vector<float> tri;
            for (float a : {0.0f, 120.0f, 240.0f}) {
                float x, y;
                sdf::onCircle(cx, cy + r * 0.2f, r * 1.25f, a, x, y);
                tri.push_back(x);
                tri.push_back(y);
            }
            return [tri](float x, float y) { return sdf::polygon(x, y, tri) - 1.0f; };
        }
        case Mark::Leaves: {
            // Two large overlapping discs make a long pointed leaf, laid diagonally.
            const float o = r * 1.1f;
            return [=](float x, float y) {
                return sdf::intersect(sdf::circle(x, y, cx + o, cy + o, r * 2.05f),
                                      sdf::circle(x, y, cx - o, cy - o, r * 2.05f));
            };
        }
        case Mark::Waves: {
            // A drop: a disc below, a point above.
            std::vector<float> tip{cx,           cy - r * 1.5f, cx + r * 0.83f, cy - r * 0.1f, cx - r * 0.83f,
                                   cy - r * 0.1f};
            return [=](float x, float y) {
                return sdf::unite(sdf::circle(x, y, cx, cy + r * 0.25f, r * 0.85f), sdf::polygon(x, y, tip));
            };
        }
        case Mark::FourColours:
            return [=](float x, float y) { return sdf::circle(x, y, cx, cy, r); };
    }
    return {};
}

// The four colours around a centre, quarter by quarter in the frame turned by `turn`.
Rgba fourColourAt(float x, float y, float cx, float cy, float turn) {
    const float a = turn * 3.14159265f / 180.0f;
    const float dx = x - cx, dy = y - cy;
    const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
    const int quarter = v < 0 ? (u < 0 ? 0 : 1) : (u < 0 ? 3 : 2);
    return palette::kFourColours[quarter];
}

void paintCornerMark(PixelCanvas& c, Mark mark, float cx, float cy, bool flipped) {
    // Big enough to read in the corner a fanned card shows, at a third of the card's size.
    constexpr float kR = 16.0f;
    const float mx = flipped ? kW - cx : cx, my = flipped ? kH - cy : cy;
    const Box box = Box::around(mx, my, kR * 1.8f, kR * 1.8f);
    Shape s = markShape(mark, cx, cy, kR);
    if (flipped) s = upsideDown(s);
    c.fill(
        box.grown(4), [&](float x, float y) { return s(x, y) - 3.0f; }, palette::kInk);
    if (mark == Mark::FourColours)
        c.fill(box, s, [=](float x, float y) { return fourColourAt(x, y, mx, my, 0); });
    else
        c.fill(box, s, hex(0xFFFFFF));
}

// ---- the action symbols, drawn at any size ----

Shape skipShape(float cx, float cy, float size) {
    const float r = size * 0.40f, half = size * 0.09f;
    float ax, ay, bx, by;
    sdf::onCircle(cx, cy, r, 315, ax, ay);
    sdf::onCircle(cx, cy, r, 135, bx, by);
    return [=](float x, float y) {
        return sdf::unite(std::abs(sdf::circle(x, y, cx, cy, r)) - half,
                          sdf::segment(x, y, ax, ay, bx, by, half));
    };
}

// Two arrows chasing each other round a circle.
Shape reverseShape(float cx, float cy, float size) {
    const float r = size * 0.34f, half = size * 0.085f;
    struct Arrow {
        float a0, a1;
        std::vector<float> head;
    };
    std::vector<Arrow> arrows;
    for (float start : {-25.0f, 155.0f}) {
        Arrow arrow{start - 95, start + 35, {}};
        const float end = arrow.a1 * 3.14159265f / 180.0f;
        float px, py;
        sdf::onCircle(cx, cy, r, arrow.a1, px, py);
        const float tx = std::cos(end), ty = std::sin(end);   // along the circle, clockwise
        const float nx = std::sin(end), ny = -std::cos(end);  // outwards
        const float wide = half * 2.6f, ahead = half * 3.4f;
        arrow.head = {px + tx * ahead,
                      py + ty * ahead,
                      px + nx * wide - tx * half,
                      py + ny * wide - ty * half,
                      px - nx * wide - tx * half,
                      py - ny * wide - ty * half};
        arrow.a1 -= 4;  // the shaft ends inside the head, not past its tip
        arrows.push_back(arrow);
    }
    return [=](float x, float y) {
        float d = 1e9f;
        for (const Arrow& a : arrows)
            d = sdf::unite(
                d, sdf::unite(sdf::arc(x, y, cx, cy, r, a.a0, a.a1, half), sdf::polygon(x, y, a.head)));
        return d;
    };
}

bool isDigit(std::string_view face) {
    return face.size() == 1 && face[0] >= '0' && face[0] <= '9';
}

std::string faceLabel(std::string_view face) {
    if (face == "draw2") return "+2";
    if (face == "draw4") return "+4";
    return std::string(face);
}

// ---- the oval and the centre ----

float ovalSdf(float x, float y, float grow = 0) {
    return sdf::ellipse(x, y, kCx, kCy, kOvalRx + grow, kOvalRy + grow, kOvalTurn);
}

void paintOval(PixelCanvas& c, Rgba field, bool fourColours) {
    const Box box = Box::around(kCx, kCy, kOvalRy + 12, kOvalRy + 12);
    // A soft shade under the oval lifts it off the field.
    c.fill(
        box, [](float x, float y) { return ovalSdf(x - 2, y - 4, 1); }, withAlpha(shade(field, -0.6f), 0.45f),
        6.0f);
    c.fill(
        box, [](float x, float y) { return ovalSdf(x, y); },
        [](float, float y) { return mix(hex(0xFFFFFF), hex(0xEDEDEA), (y - 40) / (kH - 80)); });
    if (!fourColours) return;
    const float a = kOvalTurn * 3.14159265f / 180.0f;
    c.fill(
        box,
        [=](float x, float y) {
            const float dx = x - kCx, dy = y - kCy;
            const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
            // A white cross between the quarters, as on the oval's own axes.
            return sdf::intersect(ovalSdf(x, y, -9), 2.5f - std::min(std::abs(u), std::abs(v)));
        },
        [](float x, float y) { return fourColourAt(x, y, kCx, kCy, kOvalTurn); });
}

void paintCentre(PixelCanvas& c, FontLibrary& fonts, std::string_view face, Rgba ink) {
    if (face == "wild") return;  // the four-colour oval is the symbol
    if (face == "skip" || face == "reverse") {
        const Shape s = face == "skip" ? skipShape(kCx, kCy, 150) : reverseShape(kCx, kCy, 150);
        rimmed(c, s, Box::around(kCx, kCy, 90, 90), ink, kOutline, true);
        return;
    }
    Lettering style;
    style.bold = true;
    style.fill = face == "draw4" ? hex(0xFFFFFF) : ink;
    style.outline = int(kOutline);
    style.outlineColor = palette::kInk;
    style.shadowDx = 5, style.shadowDy = 6;
    const std::string label = faceLabel(face);
    // Every digit at the size of an "8", so the numbers match one another.
    style.pixelSize =
        isDigit(face) ? fitSize(fonts, "8", true, 130, 160, 300) : fitSize(fonts, label, true, 150, 110, 300);
    letter(c, fonts, label, kCx, kCy, style);
    if (face == "6" || face == "9") {
        // The bar under a 6 or 9 tells them apart upside down.
        const GlyphMask probe = renderMask(fonts, "8", style.pixelSize, true);
        const float y = kCy + probe.inkHeight() / 2 + 14;
        const Shape bar = [=](float x, float py) { return sdf::segment(x, py, kCx - 26, y, kCx + 26, y, 5); };
        rimmed(c, bar, Box::around(kCx, y, 34, 8), ink, kOutline, true);
    }
}

void paintCornerIndex(PixelCanvas& c, FontLibrary& fonts, std::string_view face, Mark mark, bool flipped) {
    constexpr float kIx = 38, kIy = 47;  // centre of the top-left index
    const float cx = flipped ? kW - kIx : kIx, cy = flipped ? kH - kIy : kIy;
    if (face == "skip" || face == "reverse") {
        Shape s = face == "skip" ? skipShape(kIx, kIy, 40) : reverseShape(kIx, kIy, 40);
        if (flipped) s = upsideDown(s);
        rimmed(c, s, Box::around(cx, cy, 26, 26), hex(0xFFFFFF), 2.5f);
    } else if (face == "wild") {
        const Box box = Box::around(cx, cy, 24, 24);
        auto oval = [=](float x, float y) { return sdf::ellipse(x, y, cx, cy, 12, 19, kOvalTurn); };
        c.fill(
            box, [&](float x, float y) { return oval(x, y) - 2.5f; }, palette::kInk);
        c.fill(box, oval, [=](float x, float y) { return fourColourAt(x, y, cx, cy, kOvalTurn); });
    } else {
        Lettering style;
        style.bold = true;
        style.fill = hex(0xFFFFFF);
        style.outline = 3;
        style.outlineColor = palette::kInk;
        style.degrees = flipped ? 180 : 0;
        const std::string label = faceLabel(face);
        style.pixelSize =
            isDigit(face) ? fitSize(fonts, "8", true, 34, 42, 80) : fitSize(fonts, label, true, 42, 34, 80);
        letter(c, fonts, label, cx, cy, style);
    }
    paintCornerMark(c, mark, kIx, kIy + 52, flipped);
}

}  // namespace

std::optional<Artwork> paintZentoCard(std::string_view colour, std::string_view face, FontLibrary& fonts) {
    const std::optional<Scheme> scheme = schemeOf(colour);
    if (!scheme || std::find(kZentoFaces.begin(), kZentoFaces.end(), face) == kZentoFaces.end())
        return std::nullopt;
    Artwork art;
    art.pixels = blankCard(palette::kPaper, hex(0xB9B9B4));
    PixelCanvas& c = art.pixels;
    paintField(c, scheme->field);
    paintPattern(c, scheme->mark);
    const bool wild = face == "wild" || face == "draw4";
    paintOval(c, scheme->field, wild);
    // A black card's symbols are drawn in a lighter charcoal so they do not vanish into the rim.
    const Rgba ink = colour == "black" ? hex(0x4A4A56) : scheme->field;
    paintCentre(c, fonts, face, ink);
    paintCornerIndex(c, fonts, face, scheme->mark, false);
    paintCornerIndex(c, fonts, face, scheme->mark, true);
    return art;
}

Artwork paintZentoBack(FontLibrary& fonts) {
    Artwork art;
    art.pixels = blankCard(palette::kPaper, hex(0xB9B9B4));
    PixelCanvas& c = art.pixels;
    // A deep night-blue field with the four colours fanning out from the middle.
    c.fill(c.bounds(), fieldSdf, [](float x, float y) {
        const float t = std::hypot(x - kCx, y - kCy) / (kH * 0.6f);
        return mix(hex(0x2B2E4A), hex(0x0E0F1A), t);
    });
    c.fill(
        c.bounds(), [](float x, float y) { return sdf::intersect(raySdf(x, y, 22.5f, 7), fieldSdf(x, y)); },
        [](float x, float y) {
            // Rays in the four colours in turn, fading towards the rim.
            const float a = std::atan2(x - kCx, kCy - y) * 180.0f / 3.14159265f + 360.0f;
            const int ray = int(std::lround(a / 22.5f)) % 4;
            const float t = std::hypot(x - kCx, y - kCy) / (kH * 0.55f);
            return withAlpha(palette::kFourColours[ray], 0.22f * std::clamp(1.2f - t, 0.0f, 1.0f));
        });
    // The emblem: a ring of the four colours round a dark disc.
    const Box emblem = Box::around(kCx, kCy, 96, 96);
    c.fill(
        emblem, [](float x, float y) { return sdf::circle(x, y, kCx, kCy + 4, 84); }, hex(0x000000, 0.45f),
        8.0f);
    c.fill(
        emblem, [](float x, float y) { return sdf::circle(x, y, kCx, kCy, 82); }, hex(0xFFFFFF));
    for (int q = 0; q < 4; ++q)
        c.fill(
            emblem,
            [q](float x, float y) {
                return sdf::arc(x, y, kCx, kCy, 70, float(q) * 90 + 6, float(q) * 90 + 84, 7);
            },
            palette::kFourColours[q]);
    c.fill(
        emblem, [](float x, float y) { return sdf::circle(x, y, kCx, kCy, 58); },
        [](float, float y) { return mix(hex(0x343858), hex(0x15172A), (y - kCy + 58) / 116); });
    // The name on a tilted banner across the emblem.
    constexpr float kTurn = -20;
    const float a = kTurn * 3.14159265f / 180.0f;
    auto banner = [=](float x, float y) {
        const float dx = x - kCx, dy = y - kCy;
        const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
        return sdf::roundedBox(u, v, 0, 0, 108, 27, 12);
    };
    const Box band = Box::around(kCx, kCy, 130, 90);
    c.fill(
        band, [&](float x, float y) { return banner(x - 3, y - 5); }, hex(0x000000, 0.4f), 5.0f);
    c.fill(
        band, [&](float x, float y) { return banner(x, y) - 3; }, palette::kPaper);
    c.fill(band, banner, [](float, float y) {
        return mix(shade(palette::kGold, 0.25f), shade(palette::kGold, -0.3f), (y - 150) / 84);
    });
    Lettering name;
    name.bold = true;
    name.fill = hex(0xFFFFFF);
    name.outline = 3;
    name.outlineColor = palette::kInk;
    name.degrees = kTurn;
    name.pixelSize = fitSize(fonts, "ZENTO", true, 180, 40, 120);
    letter(c, fonts, "ZENTO", kCx, kCy, name);
    return art;
}

}  // namespace zc::content
