// What the invites, shares and incoming requests ask of the menu controller: the reward panel
// and the private match screen with an invited room code. FacebookLogin calls it on the scene
// object named "MenuManager" when that object carries one. Declared here rather than reached
// through menu/MenuManager.h, so social/ needs nothing of menu/ and the menu's invite buttons
// can call FacebookLogin without a cycle.
#pragma once

#include <cstdint>
#include <string>

namespace zc {

class SocialMenu {
public:
    virtual ~SocialMenu() = default;
    virtual void showCoinRewardPanel(std::int32_t rewardCoins, std::int32_t xp) = 0;
    // A room code from outside, already checked (see social::isRoomCode).
    virtual void OpenGameRoom(const std::string& roomId) = 0;
};

}  // namespace zc
