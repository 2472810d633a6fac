#include "progression/LevelManager.h"

#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "progression/PrefKeys.h"

namespace zc {

LevelManager* LevelManager::getInstance(World& world) {
    return world.instance<LevelManager>();
}

void LevelManager::awake() {
    claimSingleInstance(*this);
}

void LevelManager::onDestroy() {
    world().clearInstance(this);
}

void LevelManager::showRateUs() {
    showRateUsFlag = prefs_.getInt(world(), PrefKey::CAN_SHOW_RATE_US, PrefDefault::CAN_SHOW_RATE_US) == 1;
}

bool LevelManager::canShowRateUs() {
    if (!showRateUsFlag) return false;
    const std::int32_t lastDay = prefs_.getInt(world(), PrefKey::LAST_DAY, PrefDefault::LAST_DAY);
    // A day of the month, not a date: the same day number in a later month counts as shown.
    const std::int32_t today = world().platform().localTime().tm_mday;
    if (lastDay == today || !canShowRateUsPanel) return false;
    prefs_.setInt(world(), PrefKey::LAST_DAY, today);
    return true;
}

}  // namespace zc
