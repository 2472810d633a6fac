// The root of a UI tree: everything below it is laid out in canvas pixels over the design
// area and drawn after the world, in hierarchy order. Canvases with a higher sortingOrder
// draw (and take the pointer) above lower ones.
#pragma once

#include "engine/Component.h"

namespace zc::ui {

class Canvas : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace zc::ui
