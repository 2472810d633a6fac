#include "platform/QFCanvas.h"

#include <string>

#include "engine/Animator.h"
#include "engine/World.h"

namespace zc::QFModel {

void QFCanvas::awake() {
    animator = getComponent<Animator>();
    if (!animator) return;
    const Screen& screen = world().screen();
    // The window size can come from a flag; a degenerate one leaves the animation running.
    if (screen.width <= 0 || screen.height <= 0) {
        world().log().error("QFCanvas: screen size " + std::to_string(screen.width) + "x" +
                            std::to_string(screen.height) + " is not usable, animator left on");
        return;
    }
    // Integer division on purpose: only a screen at least twice as tall as wide counts.
    if (screen.height / screen.width > 1) animator->setEnabled(false);
}

}  // namespace zc::QFModel
