// An orthographic camera looking down -z at the world's x/y plane.
//
// It shows orthographicSize world units above and below its position; the view fills the
// screen's letter-boxed design viewport. Screen points are pixels from the window's top-left
// (y down); their z is the distance in front of the camera, as world z = camera z + screen z.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color background = Color::rgb(0x0B3D2E);

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // World units per screen pixel.
    float unitsPerPixel() const;
};

}  // namespace zc
