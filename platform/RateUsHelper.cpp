#include "platform/RateUsHelper.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/LevelManager.h"

namespace zc {

void RateUsHelper::start() {
    world().log().info("RateUsHelper day " + std::to_string(world().platform().localTime().tm_mday));
    LevelManager* settings = LevelManager::getInstance(world());
    if (!settings) return;
    // Asking records today as shown, so without a panel to show the question is not asked.
    if (!rateUsPanel) {
        world().log().error("RateUsHelper: no rate-us panel");
        return;
    }
    if (settings->canShowRateUs()) rateUsPanel->setActive(true);
}

}  // namespace zc
