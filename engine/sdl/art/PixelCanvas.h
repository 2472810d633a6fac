// A small software raster for the procedural art: shapes are given as signed distance
// functions (negative inside, in pixels), which makes every edge anti-aliased for free and
// outlines, shadows and glows a matter of offsetting or softening the same function.
//
// Pixels are kept premultiplied in floats so many translucent layers compose without
// banding; toRgba8() hands them out straight-alpha for an SDL surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zc::sdl::art {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;  // straight alpha, 0..1
};

// 0xRRGGBB with an alpha of 0..1.
constexpr Rgba hex(std::uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            alpha};
}
inline Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Towards white (amount > 0) or black (amount < 0), keeping alpha.
inline Rgba shade(Rgba c, float amount) {
    return amount >= 0 ? mix(c, Rgba{1, 1, 1, c.a}, amount) : mix(c, Rgba{0, 0, 0, c.a}, -amount);
}

// Pixel bounds of a fill, clipped to the canvas by the fill itself.
struct Box {
    float x0, y0, x1, y1;
    static Box around(float cx, float cy, float rx, float ry) { return {cx - rx, cy - ry, cx + rx, cy + ry}; }
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height) : w_(width), h_(height), px_(std::size_t(width) * height * 4, 0.0f) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Box bounds() const { return {0, 0, float(w_), float(h_)}; }

    // Paints `paint(x, y)` where `sdf(x, y)` is inside, sampled at pixel centres. The edge is
    // blended over `feather` pixels: 1 for a crisp anti-aliased edge, more for soft shadows.
    template <class Sdf, class Paint>
    void fill(Box box, Sdf&& sdf, Paint&& paint, float feather = 1.0f) {
        const int x0 = std::max(0, int(std::floor(box.x0 - feather)));
        const int y0 = std::max(0, int(std::floor(box.y0 - feather)));
        const int x1 = std::min(w_, int(std::ceil(box.x1 + feather)));
        const int y1 = std::min(h_, int(std::ceil(box.y1 + feather)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                const float d = sdf(fx, fy);
                const float coverage = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
                if (coverage > 0) blend(x, y, paint(fx, fy), coverage);
            }
    }
    template <class Sdf>
    void fill(Box box, Sdf&& sdf, Rgba color, float feather = 1.0f) {
        fill(
            box, std::forward<Sdf>(sdf), [color](float, float) { return color; }, feather);
    }

    // "Over" compositing of one straight-alpha colour at the given coverage.
    void blend(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float* p = &px_[(std::size_t(y) * w_ + x) * 4];
        const float a = c.a * coverage, keep = 1 - a;
        p[0] = c.r * a + p[0] * keep;
        p[1] = c.g * a + p[1] * keep;
        p[2] = c.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }
    // Multiplies the alpha of everything drawn so far by the coverage of sdf (a stencil).
    template <class Sdf>
    void clipTo(Sdf&& sdf) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cov = std::clamp(0.5f - sdf(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                float* p = &px_[(std::size_t(y) * w_ + x) * 4];
                for (int i = 0; i < 4; ++i) p[i] *= cov;
            }
    }
    // Draws another canvas over this one with its top-left corner at (x, y).
    void draw(const PixelCanvas& src, int x, int y);

    // Straight-alpha colour of one pixel.
    Rgba pixel(int x, int y) const;
    float alphaAt(int x, int y) const { return px_[(std::size_t(y) * w_ + x) * 4 + 3]; }

    // Straight-alpha RGBA bytes, row by row. Fully transparent pixels take the colour of
    // their visible neighbours, so smooth scaling does not pull dark fringes into the edges.
    std::vector<std::uint8_t> toRgba8() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Signed distances of the shapes the art is made of (pixels, negative inside).
namespace sdf {

inline float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// A box of half size (hw, hh) with corners rounded by r.
inline float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rounded box turned by `degrees` clockwise about its centre.
inline float turnedBox(float x, float y, float cx, float cy, float hw, float hh, float r, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float dx = x - cx, dy = y - cy;
    return roundedBox(dx * c + dy * s, -dx * s + dy * c, 0, 0, hw, hh, r);
}

// An ellipse turned by `degrees` (clockwise on the y-down canvas). The distance is the usual
// first-order estimate, exact enough for one pixel of anti-aliasing.
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry, float degrees = 0) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float dx = x - cx, dy = y - cy;
    const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    const float k = std::hypot(u, v);
    if (k < 1e-6f) return -std::min(rx, ry);
    // Gradient length of the implicit function, to turn its value into pixels.
    const float gx = u / (k * rx), gy = v / (k * ry);
    return (k - 1) / std::hypot(gx, gy);
}

// A line from a to b with round caps, `halfWidth` thick on each side.
inline float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// A polygon given as x,y pairs (any winding, may be concave).
float polygon(float x, float y, const std::vector<float>& xy);

// An arc of radius r around (cx, cy) from angle a0 to a1 (degrees, clockwise from the top,
// a1 > a0) with round ends, `halfWidth` thick on each side.
float arc(float x, float y, float cx, float cy, float r, float a0, float a1, float halfWidth);

// The point at `degrees` clockwise from the top on a circle, as x,y.
inline void onCircle(float cx, float cy, float r, float degrees, float& x, float& y) {
    const float a = degrees * 3.14159265f / 180.0f;
    x = cx + r * std::sin(a);
    y = cy - r * std::cos(a);
}

// An n-pointed star's outline as polygon points.
std::vector<float> starPoints(float cx, float cy, float outer, float inner, int points, float degrees = 0);

inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float subtract(float a, float b) {
    return std::max(a, -b);
}
inline float intersect(float a, float b) {
    return std::max(a, b);
}

}  // namespace sdf

}  // namespace zc::sdl::art
