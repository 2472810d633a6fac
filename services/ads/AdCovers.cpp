/*
 * Puts adverts on screen and runs their timing. The open functions build the canvas, have the
 * advert's picture drawn into it and attach the component that the caller gets back; the caller
 * then sets onGone, and onFinished for a video, since both start out empty. From there update
 * compares the World's time with openedAt each time it runs and changes the texts and buttons.
 * Whatever removes a surface, its end is reported through onDestroy.
 */
#include "services/ads/AdCovers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/SheetKit.h"
#include "services/ads/HouseAdverts.h"

namespace zc::ads {

namespace {

namespace colors = sheets::colors;

constexpr float kCoverWidth = 680;
constexpr float kCoverHeight = 1220;

// Rounds up and stops at zero, so the count shows 1 until the time is really over: a length of 5
// with 3.2 elapsed leaves 1.8 and reads 2.
int secondsLeft(float length, double elapsed) {
    return static_cast<int>(std::ceil(std::max(0.0, double(length) - elapsed)));
}

// The common start of both covers. T must have an openedAt field; box is handed back through the
// reference for the caller's own widgets.
template <class T>
T* openCover(World& world, const std::string& name, const HouseAdvert& advert, GameObject*& box) {
    const sheets::Sheet sheet = sheets::openSheet(world, name, {kCoverWidth, kCoverHeight});
    // openSheet has set the order of an ordinary sheet, so it is raised here to lie above those
    // too.
    sheet.root->getComponent<ui::Canvas>()->sortingOrder = kCoverSortingOrder;
    drawFullAdvert(sheet.box, advert, kCoverWidth, 30);
    box = sheet.box;
    auto* cover = sheet.root->addComponent<T>();
    cover->openedAt = world.time();
    return cover;
}

}  // namespace

void AdSurface::close() {
    world().destroy(&gameObject());
}

void AdSurface::onDestroy() {
    // The callback is moved out before it runs, so it cannot run twice and stays alive even if the
    // owner clears or replaces onGone from inside it.
    if (auto gone = std::exchange(onGone, nullptr)) gone();
}

void InterstitialCover::update() {
    const double elapsed = world().time() - openedAt;
    // The button's active flag doubles as the record that the wait is over; no separate state is
    // kept.
    if (closeButton->gameObject().activeSelf()) return;
    if (elapsed >= closeDelay) {
        closeButton->gameObject().setActive(true);
        wait->gameObject().setActive(false);
        return;
    }
    wait->text = "You can close this in " + std::to_string(secondsLeft(closeDelay, elapsed));
}

void VideoCover::update() {
    if (finished_) return;
    const double elapsed = world().time() - openedAt;
    bar->fillAmount = static_cast<float>(std::min(1.0, elapsed / length));
    if (elapsed < length) {
        countdown->text = "Reward in " + std::to_string(secondsLeft(length, elapsed)) + " s";
        return;
    }
    // Set before the callback below, so finished() already answers true inside it and later
    // updates return at once.
    finished_ = true;
    countdown->text = "Reward earned: " + std::to_string(reward.amount) + " " + reward.type;
    countdown->color = colors::kTitle;
    sheets::labelOf(closeButton)->text = "Close";
    closeButton->getComponent<ui::Image>()->color = colors::kGo;
    // Left to the end, when the cover already shows its finished look, and emptied first so that
    // the reward is reported once.
    if (auto finished = std::exchange(onFinished, nullptr)) finished();
}

AdSurface* openBannerStrip(World& world, const HouseAdvert& advert) {
    GameObject* root = world.createObject("AdBanner");
    root->addComponent<ui::Canvas>()->sortingOrder = kBannerSortingOrder;
    // Without this the strip would go with the scene it was opened in; the full-screen covers do
    // not ask for it and leave with theirs.
    world.dontDestroyOnLoad(root);
    GameObject* strip = world.createObject("Strip", root);
    auto* rect = strip->addComponent<ui::UiRect>();
    // Anchored to both bottom corners with the pivot on the lower edge: a sizeDelta of 0 in x
    // means the full parent width, and the height rises from the bottom of the screen.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, kBannerHeight};
    // The strip takes the clicks that land on it, as a phone's banner view does.
    strip->addComponent<ui::Image>()->color = colors::kBox;
    GameObject* edge = world.createObject("Edge", strip);
    auto* edgeRect = edge->addComponent<ui::UiRect>();
    edgeRect->anchorMin = {0, 0};
    edgeRect->anchorMax = {1, 0};
    edgeRect->pivot = {0.5f, 0};
    edgeRect->sizeDelta = {0, 4};
    auto* edgeImage = edge->addComponent<ui::Image>();
    edgeImage->color = colors::kTitle;
    edgeImage->raycastTarget = false;
    drawBannerAdvert(strip, advert, world.screen().designWidth, kBannerHeight);
    return root->addComponent<AdSurface>();
}

InterstitialCover* openInterstitialCover(World& world, const HouseAdvert& advert, float closeDelay) {
    GameObject* box = nullptr;
    auto* cover = openCover<InterstitialCover>(world, "AdInterstitial", advert, box);
    cover->closeDelay = closeDelay;
    cover->wait = sheets::makePlainText(box, "Wait", "", {0, 1100, 500, 50}, 28);
    // Shares its spot with the wait line, so exactly one of the two is active at a time; update
    // swaps them.
    cover->closeButton = sheets::makeButton(box, "CloseButton", "Close", {0, 1100, 400, 80}, colors::kLeave,
                                            [cover] { cover->close(); });
    // Shown from the first frame when there is nothing to wait for.
    cover->closeButton->gameObject().setActive(closeDelay <= 0);
    cover->wait->gameObject().setActive(closeDelay > 0);
    if (closeDelay > 0)
        cover->wait->text = "You can close this in " + std::to_string(secondsLeft(closeDelay, 0));
    return cover;
}

VideoCover* openVideoCover(World& world, const HouseAdvert& advert, float length, const Reward& reward) {
    GameObject* box = nullptr;
    auto* cover = openCover<VideoCover>(world, "AdRewardedVideo", advert, box);
    cover->length = length;
    cover->reward = reward;
    // The advert drawn from 30 downwards ends at 780. This line is centred on 830 and 44 high, so
    // it starts at 808, and the track, countdown and button follow below it.
    sheets::makePlainText(box, "Offer",
                          "Watch to the end for " + std::to_string(reward.amount) + " " + reward.type,
                          {0, 830, kCoverWidth - 80, 44}, 30, colors::kMuted);
    GameObject* track = sheets::makeRect(box, "Track", {0, 900, kCoverWidth - 120, 28});
    auto* trackImage = track->addComponent<ui::Image>();
    trackImage->color = colors::kRow;
    trackImage->cornerRadius = 14;
    trackImage->raycastTarget = false;
    GameObject* bar = world.createObject("Bar", track);
    bar->addComponent<ui::UiRect>()->fill();
    cover->bar = bar->addComponent<ui::Image>();
    cover->bar->color = colors::kGo;
    cover->bar->cornerRadius = 14;
    cover->bar->fillMethod = ui::FillMethod::Horizontal;
    cover->bar->fillAmount = 0;
    cover->bar->raycastTarget = false;
    cover->countdown =
        sheets::makePlainText(box, "Countdown", "Reward in " + std::to_string(secondsLeft(length, 0)) + " s",
                              {0, 965, kCoverWidth - 80, 50}, 34, colors::kText);
    cover->countdown->bold = true;
    // Usable from the start: pressing it early closes the cover with onFinished not yet run.
    // update renames it once the video is over.
    cover->closeButton = sheets::makeButton(box, "CloseButton", "Skip, no reward", {0, 1100, 400, 80},
                                            colors::kLeave, [cover] { cover->close(); });
    return cover;
}

}  // namespace zc::ads
