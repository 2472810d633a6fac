// The back key (Escape on a desktop) at the match table: it opens the quit panel, and closes it
// again when it is already showing, through the same handlers as the panel's own buttons.
#pragma once

#include "engine/Component.h"

namespace zc {

class PhotonManager;

class MatchBackKey : public Component {
public:
    PhotonManager* photon = nullptr;

    MatchBackKey() { markAlwaysIdle(); }

protected:
    void update() override;
    // It acts on the back key alone.
    bool idle() const override { return true; }
};

}  // namespace zc
