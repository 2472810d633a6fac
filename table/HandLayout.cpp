#include "table/HandLayout.h"

#include <cmath>

namespace zc {
namespace {

constexpr double kFanFlattening = 1.8;
constexpr float kAngleStep = 5.0f;
constexpr double kOtherSeatSpacing = 0.2;
constexpr float kRowSpacing = 0.6f;
constexpr float kRowHeight = 0.6f;

// Offsets and radii are whole hundredths by construction, so they are carried as doubles
// snapped to hundredths: the ends of an arc then land exactly on its base line and a fan is an
// exact mirror image, instead of carrying float noise that the steep ends of the arc magnify.
double snap(double v) {
    return roundTo2Decimals(v);
}

// Height of a point of the flattened arc; never NaN, even for an offset past the radius.
double arcHeight(double radius, double offset) {
    const double squared = radius * radius - offset * offset;
    return squared > 0 ? std::sqrt(squared) / kFanFlattening : 0.0;
}

// floor(n / 2) and round(n / 2), both taken from n * 0.5.
double halfDown(int n) {
    return std::floor(n * 0.5);
}
double halfEven(int n) {
    return roundHalfToEven(n * 0.5);
}

double fanSpacing(int n) {
    if (n <= 10) return 0.4;
    if (n <= 14) return 0.3;
    return 0.2;
}

// The running slot of the local fan: offset, tilt and depth of the next card.
struct FanCursor {
    double spacing, radius, x;
    float z, angle;

    explicit FanCursor(int n)
        : spacing(fanSpacing(n)),
          radius(snap(spacing * halfEven(n))),
          x(snap(-spacing * halfDown(n))),
          z(static_cast<float>(n)),
          angle(kAngleStep * static_cast<float>(n / 2)) {}

    ZentoCardTransform current() const {
        return {{static_cast<float>(x), static_cast<float>(arcHeight(radius, x)), z}, angle};
    }
    void advance() {
        x = snap(x + spacing);
        angle -= kAngleStep;
        z -= 1;
    }
};

// The drawn card goes in front of `child` when they share a colour and the child's value is
// at least the drawn card's, or when the drawn card's colour sorts first.
bool goesInFront(const HandCardFace& drawn, const HandCardFace& child) {
    if (drawn.color == child.color) return static_cast<int>(child.value) >= static_cast<int>(drawn.value);
    return static_cast<int>(drawn.color) < static_cast<int>(child.color);
}

int mathMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

double roundHalfToEven(double v) {
    const double below = std::floor(v);
    const double fraction = v - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double roundTo2Decimals(double v) {
    return roundHalfToEven(v * 100.0) / 100.0;
}

float localFanSpacing(int n) {
    return static_cast<float>(fanSpacing(n));
}

std::vector<ZentoCardTransform> localFanLayout(int n) {
    std::vector<ZentoCardTransform> targets;
    if (n <= 0) return targets;
    targets.reserve(static_cast<std::size_t>(n));
    FanCursor cursor(n);
    for (int i = 0; i < n; ++i) {
        targets.push_back(cursor.current());
        cursor.advance();
    }
    return targets;
}

std::vector<ZentoCardTransform> localRowLayout(std::span<const float> currentZ) {
    std::vector<ZentoCardTransform> targets;
    targets.reserve(currentZ.size());
    float x = -kRowSpacing * static_cast<float>(halfDown(static_cast<int>(currentZ.size())));
    for (float z : currentZ) {
        targets.push_back({{x, kRowHeight, z}, 0.0f});
        x += kRowSpacing;
    }
    return targets;
}

DrawnCardInsertion insertDrawnCard(std::span<const HandCardFace> children) {
    DrawnCardInsertion result;
    const int n = static_cast<int>(children.size());
    if (n == 0) return result;
    const int drawnIndex = n - 1;
    const HandCardFace& drawn = children[static_cast<std::size_t>(drawnIndex)];

    result.slots.reserve(children.size());
    FanCursor cursor(n);
    int k = 0;
    bool placed = false;
    const auto place = [&](int childIndex) {
        result.slots.push_back({childIndex, k, cursor.current()});
        if (childIndex == drawnIndex) result.drawnOrderPosition = k;
        cursor.advance();
        ++k;
    };

    for (int g = 0; g < n; ++g) {
        if (g == drawnIndex) {
            if (!placed) place(g);  // nothing to go in front of: the drawn card stays last
            continue;
        }
        const HandCardFace& child = children[static_cast<std::size_t>(g)];
        if (!placed && goesInFront(drawn, child)) {
            result.inFrontOfHigherColour = drawn.color != child.color;
            place(drawnIndex);
            placed = true;
        }
        place(g);
    }
    return result;
}

SeatSide seatSide(int localIndex, int seatIndex, int playerCount) {
    const int modulus = playerCount < 4 ? 4 : playerCount;
    switch (mathMod(seatIndex - localIndex, modulus)) {
        case 1:
            return SeatSide::Left;
        case 2:
            return SeatSide::Top;
        default:
            return SeatSide::Right;
    }
}

std::vector<ZentoCardTransform> otherSeatFanLayout(SeatSide side, int n) {
    std::vector<ZentoCardTransform> targets;
    if (n <= 0) return targets;
    targets.reserve(static_cast<std::size_t>(n));

    const float h = static_cast<float>(n / 2);
    float angle = 0, step = kAngleStep;
    switch (side) {
        case SeatSide::Left:
            angle = 270 + kAngleStep * h, step = -kAngleStep;
            break;
        case SeatSide::Top:
            angle = -kAngleStep * h;
            break;
        case SeatSide::Right:
            angle = 90 - kAngleStep * h;
            break;
    }
    const double radius = snap(kOtherSeatSpacing * halfEven(n));
    const auto place = [&](double x, double y, int j) {
        targets.push_back({{static_cast<float>(x), static_cast<float>(y), static_cast<float>(j)}, angle});
        angle += step;
    };

    if (side == SeatSide::Top) {
        double x = snap(-kOtherSeatSpacing * halfDown(n));
        for (int j = 1; j <= n; ++j) {
            place(x, -snap(arcHeight(radius, x)), j);
            x = snap(x + kOtherSeatSpacing);
        }
        return targets;
    }

    // Left and right fans run down their edge; the bulge points towards the table's centre.
    const double towardsCentre = side == SeatSide::Left ? 1.0 : -1.0;
    double y = snap(kOtherSeatSpacing * halfDown(n));
    for (int j = 1; j <= n; ++j) {
        place(towardsCentre * snap(arcHeight(radius, y)), y, j);
        y = snap(y - kOtherSeatSpacing);
    }
    return targets;
}

std::optional<TallScreenSeatAnchors> tallScreenSeatAnchors(int screenWidth, int screenHeight) {
    // A zero or negative width (a minimised window) is never a tall screen.
    if (screenWidth <= 0 || screenHeight / screenWidth < 2) return std::nullopt;
    return TallScreenSeatAnchors{};
}

}  // namespace zc
