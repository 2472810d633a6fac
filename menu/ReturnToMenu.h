// Goes back to the menu scene when the back key is pressed, or when back() is clicked.
#pragma once

#include "engine/Component.h"

namespace zc {

class ReturnToMenu : public Component {
public:
    void back();

protected:
    void update() override;
};

}  // namespace zc
