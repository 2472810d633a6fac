// Switches off a canvas's animation on very tall screens, where its moving parts would leave
// the letter-boxed design area.
#pragma once

#include <string>

#include "engine/Component.h"

namespace zc {
class Animator;
}

namespace zc::QFModel {

class QFCanvas : public Component {
public:
    // The animator on the same object, taken when the object is created.
    Animator* animator = nullptr;
    // Scene data kept for the scene files; nothing reads it.
    std::string trigger;

protected:
    void awake() override;
};

}  // namespace zc::QFModel
