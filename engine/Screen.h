// The screen of a device and how the game's fixed portrait design area fits into it.
//
// The game is laid out for a design area of designWidth x designHeight canvas pixels. On a
// screen of another shape the area is scaled to fit and centred (letter-boxed): viewport()
// is where it lands, in screen pixels.
#pragma once

#include "engine/Math.h"

namespace zc {

struct Screen {
    int width = 720;  // screen pixels
    int height = 1280;
    float designWidth = 720;
    float designHeight = 1280;

    Rect viewport() const {
        const float scale = this->scale();
        const float w = designWidth * scale, h = designHeight * scale;
        return {(float(width) - w) / 2, (float(height) - h) / 2, w, h};
    }
    // Screen pixels per canvas pixel.
    float scale() const {
        const float sx = float(width) / designWidth, sy = float(height) / designHeight;
        return sx < sy ? sx : sy;
    }
    Vec2 screenToCanvas(Vec2 screen) const {
        const Rect v = viewport();
        return {(screen.x - v.x) / scale(), (screen.y - v.y) / scale()};
    }
    Vec2 canvasToScreen(Vec2 canvas) const {
        const Rect v = viewport();
        return {v.x + canvas.x * scale(), v.y + canvas.y * scale()};
    }
};

}  // namespace zc
