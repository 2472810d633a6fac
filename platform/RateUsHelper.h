// Opens the menu's rate-us panel when the menu scene starts, if the play settings allow the
// prompt today. The panel's buttons belong to the menu.
#pragma once

#include "engine/Component.h"

namespace zc {

class GameObject;

class RateUsHelper : public Component {
public:
    GameObject* rateUsPanel = nullptr;

protected:
    void start() override;
};

}  // namespace zc
