// A headless World with the real local ad network, a preference store, the progression object
// (its level thresholds loaded, so XP is credited) and the advertising object, plus stand-ins
// for the menu's and the match's screens that record what the adverts ask of them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/AdManager.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/prefs/MemoryPreferenceStore.h"

namespace zc::testing {

inline constexpr float kFrame = 1.0f / 60;

struct Panel {
    std::int32_t coins = 0, xp = 0;
    bool operator==(const Panel&) const = default;
};

struct MenuScreen : AdRewardScreen {
    int retries = 0;
    std::vector<Panel> panels;
    void showRewardedReTryPanel() override { ++retries; }
    void showCoinRewardPanel(std::int32_t coins, std::int32_t xp) override { panels.push_back({coins, xp}); }
};

struct MatchScreen : MatchAdScreen {
    std::int32_t shownPrize = 0;
    int retries = 0;
    bool offerShown = true;
    std::vector<Panel> panels;
    void showRewardedReTryPanel() override { ++retries; }
    void showCoinRewardPanel(std::int32_t coins, std::int32_t xp) override { panels.push_back({coins, xp}); }
    std::int32_t doubledPrize() const override { return 2 * shownPrize; }
    void showDoubledCoins(std::int32_t coins, std::int32_t xp) override {
        offerShown = false;
        showCoinRewardPanel(coins, xp);
    }
};

class AdWorld : public ::testing::Test {
protected:
    // Quick loads and a short video; still game time, passed only by tick.
    static ads::LocalAdSettings quick(float fill = 1) {
        ads::LocalAdSettings s;
        s.fillRate = fill;
        s.loadSeconds = 0.5f;
        s.closeDelaySeconds = 1;
        s.videoSeconds = 2;
        return s;
    }

    // Starts the adverts on a network with those settings; the first load is still out.
    AdManager& start(ads::LocalAdSettings settings = quick(), bool levels = true) {
        world.provide<PreferenceStore>(&prefs);
        // The full-screen adverts cover a scene: a bare one, with the adverts' object kept across
        // loads as every scene of the game keeps it.
        world.registerScene("table", [](World& w) { w.createObject("Main Camera")->addComponent<Camera>(); });
        world.loadScene("table");
        network.emplace(world, settings);
        world.provide<ads::AdNetwork>(&*network);
        progression = world.createObject("LeaderBoardManager")->addComponent<LeaderBoardManager>();
        if (levels) progression->fillLevels();
        ads = world.createObject("AdManager")->addComponent<AdManager>();
        ticks(1);
        return *ads;
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(float s) { ticks(static_cast<int>(s / kFrame + 0.5f)); }

    bool onScreen(const std::string& root) const {
        GameObject* r = world.findObject(root);
        return r && !r->isDestroyed() && r->activeInHierarchy();
    }
    // The close (or skip) button of a full-screen advert.
    void close(const std::string& root) {
        GameObject* r = world.findObject(root);
        ASSERT_NE(r, nullptr) << root;
        r->find("Backdrop/Box/CloseButton")->getComponent<ui::Button>()->click();
        ticks(2);
    }
    // A video shown and watched to the end, then closed by the player.
    void watchToTheEnd() {
        seconds(2.2f);
        close("AdRewardedVideo");
    }
    // The video has run to its end in the last frame: its close button no longer says skip.
    bool videoEnded() const {
        GameObject* r = world.findObject("AdRewardedVideo");
        GameObject* button = r ? r->find("Backdrop/Box/CloseButton") : nullptr;
        if (!button) return false;
        for (GameObject* child : button->children())
            if (auto* label = child->getComponent<ui::Text>()) return label->text == "Close";
        return false;
    }
    std::int32_t coins() const { return prefs.getInt(PrefKey::COINS, PrefDefault::COINS); }
    std::int32_t xp() const { return prefs.getInt(PrefKey::XP, PrefDefault::XP); }

    World world{5};
    MemoryPreferenceStore prefs;
    std::optional<ads::LocalAdNetwork> network;
    LeaderBoardManager* progression = nullptr;
    AdManager* ads = nullptr;
};

}  // namespace zc::testing
