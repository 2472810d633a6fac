// A World showing a menu-like scene whose own button covers the whole design area, so a click
// that slips past an advert is counted, with the local network on it and a recorder of every
// event an advert sends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "services/ads/LocalAdNetwork.h"

namespace zc::ads {

inline constexpr float kFrame = 1.0f / 60;

struct Heard {
    int loaded = 0, failed = 0, opened = 0, rewarded = 0, closed = 0;
    std::vector<Reward> rewards;
    std::vector<Subscription> subscriptions;

    void listen(BannerView& ad) {
        subscriptions.push_back(ad.loaded.subscribe([this] { ++loaded; }));
        subscriptions.push_back(ad.failedToLoad.subscribe([this](const std::string&) { ++failed; }));
    }
    void listen(InterstitialAd& ad) {
        subscriptions.push_back(ad.loaded.subscribe([this] { ++loaded; }));
        subscriptions.push_back(ad.failedToLoad.subscribe([this](const std::string&) { ++failed; }));
        subscriptions.push_back(ad.opened.subscribe([this] { ++opened; }));
        subscriptions.push_back(ad.closed.subscribe([this] { ++closed; }));
    }
    void listen(RewardedVideoAd& ad) {
        subscriptions.push_back(ad.loaded.subscribe([this] { ++loaded; }));
        subscriptions.push_back(ad.failedToLoad.subscribe([this](const std::string&) { ++failed; }));
        subscriptions.push_back(ad.opened.subscribe([this] { ++opened; }));
        subscriptions.push_back(ad.rewarded.subscribe([this](const Reward& r) {
            ++rewarded;
            rewards.push_back(r);
        }));
        subscriptions.push_back(ad.closed.subscribe([this] { ++closed; }));
    }
};

class AdFixture : public ::testing::Test {
protected:
    AdFixture() {
        world.registerScene("menu", [this](World& w) {
            w.createObject("Main Camera")->addComponent<Camera>();
            GameObject* canvas = w.createObject("Canvas");
            canvas->addComponent<ui::Canvas>();
            GameObject* play = w.createObject("PlayButton", canvas);
            play->addComponent<ui::Image>();
            play->addComponent<ui::Button>()->addListener([this] { ++menuClicks; });
        });
        world.registerScene("table", [](World& w) { w.createObject("Main Camera")->addComponent<Camera>(); });
        world.loadScene("menu");
        world.tick(kFrame);
    }

    // Quick loads and short waits keep the tests' frame counts small; the times are still
    // game time, passed only by tick.
    static LocalAdSettings quick() {
        LocalAdSettings s;
        s.loadSeconds = 0.5f;
        s.closeDelaySeconds = 3;
        s.videoSeconds = 4;
        return s;
    }
    LocalAdNetwork& network(LocalAdSettings settings = quick()) {
        network_.emplace(world, settings);
        return *network_;
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(float s) { ticks(static_cast<int>(s / kFrame + 0.5f)); }

    // A click as the pointer makes it, on the middle of the object's rectangle.
    void tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        const Rect r = ui::canvasRectOf(*o);
        tapAt(r.center());
    }
    void tapAt(Vec2 p) {
        world.input().feedPointerDown(p);
        world.tick(kFrame);
        world.input().feedPointerUp(p);
        world.tick(kFrame);
    }
    // A live object named `name` anywhere below the root `root`.
    GameObject* find(const std::string& root, const std::string& name) {
        GameObject* r = world.findObject(root);
        if (!r || r->isDestroyed()) return nullptr;
        return below(*r, name);
    }
    static GameObject* below(const GameObject& o, const std::string& name) {
        for (GameObject* child : o.children()) {
            if (child->name() == name && !child->isDestroyed()) return child;
            if (GameObject* found = below(*child, name)) return found;
        }
        return nullptr;
    }
    bool onScreen(const std::string& root) {
        GameObject* r = world.findObject(root);
        return r && !r->isDestroyed();
    }

    World world{7};
    int menuClicks = 0;
    std::optional<LocalAdNetwork> network_;
};

}  // namespace zc::ads
