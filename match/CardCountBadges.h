// The number of cards each other player holds, on a badge at that player's seat. A fan of small
// backs is hard to count at a glance, and the count is what a player watches to know who is
// about to go out.
//
// Presentation only: it reads the table every frame (so the badge follows every deal, draw,
// play and penalty alike) and never changes it.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace zc {

class GameObject;
class PhotonManager;
namespace ui {
class Text;
}

class CardCountBadges : public Component {
public:
    // One badge of a seat view: `badge` is shown while a player other than the local one sits
    // at `seatView`, with the count in `count`.
    struct Badge {
        GameObject* seatView = nullptr;
        GameObject* badge = nullptr;
        ui::Text* count = nullptr;
    };

    // Scene references.
    PhotonManager* photon = nullptr;
    std::vector<Badge> badges;

    CardCountBadges() { markAlwaysIdle(); }

protected:
    void lateUpdate() override;
    // It follows the table, which changes only in frames that are run.
    bool idle() const override { return true; }
};

}  // namespace zc
