// Pins its object, once at start, to a point given in screen coordinates: the position of
// `location` read as x, y in pixels and z as the distance from the camera. The object lands
// on the world plane z = 0 and stays there even if the screen changes later.
#pragma once

#include "engine/Component.h"

namespace zc {

class Transform;

class ViewPlacer : public Component {
public:
    Transform* location = nullptr;

protected:
    void start() override;
};

}  // namespace zc
