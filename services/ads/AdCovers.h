// What the local network draws: the banner strip at the bottom of the screen and the two
// full-screen covers (interstitial, rewarded video), each a root canvas with one component
// that knows when it leaves the screen, for whatever reason (its close button, the advert
// destroyed, the scene it belongs to unloaded, the World torn down).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "services/ads/AdNetwork.h"

namespace zc {
class World;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace zc

namespace zc::ads {

struct HouseAdvert;

// Above the scene's canvases, below the services' sheets: a sign-in or share sheet opened
// over the menu covers the banner.
inline constexpr int kBannerSortingOrder = 999;
// Above everything, as a phone's advert is: nothing of the game is reachable while it shows.
inline constexpr int kCoverSortingOrder = 2000;

class AdSurface : public Component {
public:
    // Runs once, when the surface's destroy takes effect; the owner forgets the surface then.
    // An owner that goes first clears it.
    std::function<void()> onGone;
    // Takes the surface off the screen (at the end of the frame inside one).
    void close();

protected:
    void onDestroy() override;
};

// The interstitial: the close button appears `closeDelay` seconds of game time after it opens.
class InterstitialCover final : public AdSurface {
public:
    float closeDelay = 0;
    double openedAt = 0;
    ui::Button* closeButton = nullptr;
    ui::Text* wait = nullptr;

protected:
    void update() override;
};

// The rewarded video: a countdown and a progress bar over `length` seconds of game time;
// onFinished runs once, when it has run to the end, and the skip button becomes "Close".
class VideoCover final : public AdSurface {
public:
    float length = 1;
    double openedAt = 0;
    std::function<void()> onFinished;
    ui::Image* bar = nullptr;
    ui::Text* countdown = nullptr;
    ui::Button* closeButton = nullptr;
    Reward reward;
    bool finished() const { return finished_; }

protected:
    void update() override;

private:
    bool finished_ = false;
};

// A strip of kBannerHeight at the bottom of the screen; it survives scene loads, as a phone's
// banner stays on screen over whatever the game shows.
AdSurface* openBannerStrip(World& world, const HouseAdvert& advert);
InterstitialCover* openInterstitialCover(World& world, const HouseAdvert& advert, float closeDelay);
VideoCover* openVideoCover(World& world, const HouseAdvert& advert, float length, const Reward& reward);

}  // namespace zc::ads
