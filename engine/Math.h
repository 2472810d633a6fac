// Small value types shared by the whole engine: vectors, colours and rectangles.
//
// World space is y-up (the camera looks down -z at the x/y plane). UI canvas space is
// in canvas pixels with the origin at the top-left corner and y growing downwards, like
// the screen.
#pragma once

#include <cmath>
#include <cstdint>

namespace zc {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
// Interpolates an angle in degrees the short way round.
float lerpAngle(float fromDeg, float toDeg, float t);

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // 0xRRGGBBAA
    static constexpr Color rgba(std::uint32_t v) {
        return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    }
    // 0xRRGGBB, opaque
    static constexpr Color rgb(std::uint32_t v) { return rgba((v << 8) | 0xFFu); }
    constexpr Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(Color, Color) = default;
};

// An axis-aligned rectangle; in canvas space (x, y) is the top-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    friend bool operator==(Rect, Rect) = default;
};

}  // namespace zc
