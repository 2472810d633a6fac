// The social network's recipient picker, drawn over the current scene with the engine's UI kit:
// the friends listed with a check box each, at most maxRecipients ticked, "Send" and "Cancel".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/socialnet/SocialSharing.h"

namespace zc {

class World;

// done runs exactly once, after the picker is gone: the chosen user ids in list order, or nothing
// when the player cancelled (or there was nobody to choose and the player closed the picker).
// maxRecipients 0 means no limit.
void showFriendPicker(World& world, std::vector<Friend> friends, int maxRecipients,
                      std::function<void(std::optional<std::vector<std::string>> chosen)> done);

}  // namespace zc
