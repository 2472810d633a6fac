// The desktop's share sheet, drawn over the current scene as a phone would show its own: the
// subject and the text, "Copy" (onto the system clipboard), "Send to a friend" while someone is
// signed in to the social network (an app request; the network's picker chooses the friend)
// and "Close". The social services are looked up each time something is shared, so the sheet
// may be made before they are provided.
#pragma once

#include <string>

#include "services/sharesheet/ShareSheet.h"

namespace zc {

class World;

class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(World& world) : world_(world) {}
    // A second share while the sheet is open replaces it. With no scene to draw on, the text is
    // only logged.
    void share(const std::string& subject, const std::string& text) override;

private:
    World& world_;
};

}  // namespace zc
