// The adverts on the game's real scenes and the real local ad network: the menu's rewarded
// video, the interstitial on the way back from a finished match or trick game, and the "no_ad"
// preference across scene loads. Quick loads and short videos, in fixed frames of virtual time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "menu/MenuManager.h"
#include "monetisation/AdManager.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/match/ScriptedRoom.h"
#include "tests/trickgame/controller/TrickTable.h"
#include "trickgame/GameManager.h"

namespace zc::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

ads::LocalAdSettings quick() {
    ads::LocalAdSettings s;
    s.fillRate = 1;
    s.loadSeconds = 0.5f;
    s.closeDelaySeconds = 1;
    s.videoSeconds = 2;
    return s;
}

void seconds(World& world, float s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.tick(kFrame);
}

bool onScreen(World& world, const std::string& root) {
    GameObject* r = world.findObject(root);
    return r && !r->isDestroyed() && r->activeInHierarchy();
}

// The close (or skip) button of a full-screen advert.
void close(World& world, const std::string& root) {
    GameObject* r = world.findObject(root);
    ASSERT_NE(r, nullptr) << root;
    r->find("Backdrop/Box/CloseButton")->getComponent<ui::Button>()->click();
    seconds(world, 0.05f);
}

std::int32_t coins(const MemoryPreferenceStore& prefs) {
    return prefs.getInt(PrefKey::COINS, PrefDefault::COINS);
}
std::int32_t xp(const MemoryPreferenceStore& prefs) {
    return prefs.getInt(PrefKey::XP, PrefDefault::XP);
}

MenuManager* menuOf(World& world) {
    GameObject* o = world.findObject("MenuManager");
    return o && !o->isDestroyed() ? o->getComponent<MenuManager>() : nullptr;
}

bool rewardPanelShown(World& world) {
    MenuManager* menu = menuOf(world);
    return menu && menu->scene.rewardPanel && menu->scene.rewardPanel->activeInHierarchy();
}

// ---------------------------------------------------------------- the menu

class MenuAds : public ::testing::Test {
protected:
    void open() {
        world.provide<PreferenceStore>(&prefs);
        network.emplace(world, quick());
        world.provide<ads::AdNetwork>(&*network);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        seconds(world, 1.2f);  // past the first loads and the menu's level refresh
    }
    AdManager& ads() { return *AdManager::getInstance(world); }
    std::string rewardText(const std::string& child) {
        GameObject* o = menuOf(world)->scene.rewardPanel->find(child);
        return o ? o->getComponent<ui::Text>()->text : "<none>";
    }

    World world{11};
    MemoryPreferenceStore prefs;
    std::optional<ads::LocalAdNetwork> network;  // after the World: goes first
};

TEST_F(MenuAds, AVideoWatchedFromTheMenuPaysItsCoinsAndXpOnceAndShowsTheRewardPanel) {
    open();
    ASSERT_NE(AdManager::getInstance(world), nullptr);
    EXPECT_TRUE(onScreen(world, "AdBanner"));
    const std::int32_t coinsBefore = coins(prefs), xpBefore = xp(prefs);
    const std::int32_t rewardXp = LeaderBoardManager::getInstance(world)->REWARDED_AD_XP;

    menuOf(world)->WatchVideoClicked();
    seconds(world, 0.1f);
    ASSERT_TRUE(onScreen(world, "AdRewardedVideo"));
    EXPECT_FALSE(rewardPanelShown(world)) << "nothing before the end";
    seconds(world, 2.2f);
    close(world, "AdRewardedVideo");
    seconds(world, 1);

    EXPECT_EQ(coins(prefs), coinsBefore + ads().WATCH_AD_COINS);
    EXPECT_EQ(xp(prefs), xpBefore + rewardXp);
    ASSERT_TRUE(rewardPanelShown(world));
    EXPECT_EQ(rewardText("message"), "You have received " + std::to_string(ads().WATCH_AD_COINS) + " coins.");
    EXPECT_EQ(rewardText("xp"), std::to_string(rewardXp) + " XP");

    menuOf(world)->rewardedDialogOkClicked();
    seconds(world, 3);
    EXPECT_EQ(coins(prefs), coinsBefore + ads().WATCH_AD_COINS) << "paid once";
    EXPECT_EQ(xp(prefs), xpBefore + rewardXp);
    EXPECT_FALSE(rewardPanelShown(world));
}

// The network's rewarded event with no video shown (a stray or repeated event): nothing is
// credited and no panel opens, and a video shown afterwards still pays as usual.
TEST_F(MenuAds, ARewardEventWithNoVideoShownCreditsNothing) {
    open();
    const std::int32_t coinsBefore = coins(prefs), xpBefore = xp(prefs);
    network->rewardedVideo().rewarded.emit(ads::Reward{"coins", 500});
    seconds(world, 0.5f);
    EXPECT_EQ(coins(prefs), coinsBefore);
    EXPECT_EQ(xp(prefs), xpBefore);
    EXPECT_FALSE(rewardPanelShown(world));

    menuOf(world)->WatchVideoClicked();
    seconds(world, 2.3f);
    close(world, "AdRewardedVideo");
    seconds(world, 0.5f);
    EXPECT_EQ(coins(prefs), coinsBefore + ads().WATCH_AD_COINS);
    network->rewardedVideo().rewarded.emit(ads::Reward{"coins", 500});
    seconds(world, 0.5f);
    EXPECT_EQ(coins(prefs), coinsBefore + ads().WATCH_AD_COINS) << "a repeat of the event pays nothing more";
}

// ---------------------------------------------------------------- a finished match

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;
// Every card red like the first card, so every play is a legal one; the device moves first.
constexpr const char* kHand = "R1 R2 R3 R4 R6 R7 R8";

class MatchAds : public ::testing::Test {
protected:
    // A two-seat match on the real scene, played out until the device has won it.
    void finishMatch(bool adsOn = true) {
        ScriptedRoomOptions options;
        options.bet = 500;
        options.beforeOpen = [this, adsOn](World& w) {
            if (!adsOn) w.service<PreferenceStore>()->setInt(PrefKey::NO_AD, 0);
            network.emplace(w, quick());
            w.provide<ads::AdNetwork>(&*network);
        };
        room.emplace(options);
        room->deal({{kRival, kMe}, {kHand, kHand}, "R5"});
        room->playRounds({{kMe, kHand}, {kRival, firstCards(kHand, 6)}});
        room->advance(1.1f);
        ASSERT_TRUE(room->photon().isGameOver());
        room->advance(1);
    }
    World& world() { return room->world(); }

    std::optional<ScriptedRoom> room;
    std::optional<ads::LocalAdNetwork> network;  // after the room's World: goes first
};

TEST_F(MatchAds, LeavingAFinishedMatchShowsAnInterstitialOverTheMenuAndTheBannerAgain) {
    finishMatch();
    EXPECT_FALSE(onScreen(world(), "AdBanner")) << "no banner over the table";
    EXPECT_FALSE(onScreen(world(), "AdInterstitial"));
    room->photon().LeaveAndGoHome();
    seconds(world(), 0.1f);
    ASSERT_EQ(world().activeScene(), "menu");
    EXPECT_TRUE(onScreen(world(), "AdInterstitial"));
    // The match's win took the player up a level: the menu's level-up panel covers the banner
    // until its coins are collected.
    menuOf(world())->CollectLevelUpCoins();
    seconds(world(), 0.1f);
    EXPECT_TRUE(onScreen(world(), "AdBanner"));
    seconds(world(), 1.2f);
    close(world(), "AdInterstitial");
    EXPECT_FALSE(onScreen(world(), "AdInterstitial"));
}

// A double-coins video watched on the result panel: the prize is doubled once, and the way back
// to the menu shows no interstitial (the banner comes back all the same).
TEST_F(MatchAds, LeavingAMatchInWhichAVideoPaidShowsNoInterstitial) {
    finishMatch();
    const std::int32_t before = coins(room->prefs());
    const std::int32_t prize = room->photon().wonCoinsAmount();
    ASSERT_GT(prize, 0);
    room->photon().DoubleRewardCoins();
    seconds(world(), 2.3f);
    close(world(), "AdRewardedVideo");
    seconds(world(), 0.5f);
    EXPECT_EQ(coins(room->prefs()), before + 2 * prize);

    room->photon().LeaveAndGoHome();
    seconds(world(), 1.5f);
    ASSERT_EQ(world().activeScene(), "menu");
    EXPECT_FALSE(onScreen(world(), "AdInterstitial"));
    EXPECT_EQ(coins(room->prefs()), before + 2 * prize) << "paid once";
}

// ---------------------------------------------------------------- the trick game

class TrickAds : public ::testing::Test {
protected:
    // A one-card game each: the player's lead and the computer's answer empty both hands.
    void finishGame(bool adsOn = true) {
        TrickTableOptions options;
        options.player = "AS";
        options.computer = "KS";
        if (!adsOn) options.prefs = {{std::string(PrefKey::NO_AD), 0}};
        options.beforeOpen = [this](World& w) {
            network.emplace(w, quick());
            w.provide<ads::AdNetwork>(&*network);
        };
        table.emplace(options);
        GameManager& g = table->game();
        ASSERT_TRUE(table->until([&] { return table->dealShown() && !g.starAnimateCompCard; }));
        table->play("AS");
        ASSERT_TRUE(table->until([&] { return table->game().gameOver(); }, 20));
    }

    std::optional<TrickTable> table;
    std::optional<ads::LocalAdNetwork> network;  // after the table's World: goes first
};

TEST_F(TrickAds, AFinishedTrickGameShowsAnInterstitial) {
    finishGame();
    EXPECT_TRUE(onScreen(table->world(), "AdBanner")) << "the trick game shows the banner";
    EXPECT_TRUE(table->until([&] { return onScreen(table->world(), "AdInterstitial"); }, 5))
        << "an interstitial follows the result";
}

// With adverts off, no banner and no interstitial anywhere: the trick game's result, the menu
// and the way back from a finished match.
TEST_F(TrickAds, WithAdvertsOffTheTrickGameShowsNeitherBannerNorInterstitial) {
    finishGame(false);
    table->advance(5);
    EXPECT_FALSE(onScreen(table->world(), "AdInterstitial"));
    EXPECT_FALSE(onScreen(table->world(), "AdBanner"));
}

TEST_F(MenuAds, WithAdvertsOffTheMenuShowsNoBanner) {
    prefs.setInt(PrefKey::NO_AD, 0);
    open();
    seconds(world, 2);
    EXPECT_FALSE(onScreen(world, "AdBanner"));
    EXPECT_FALSE(onScreen(world, "AdInterstitial"));
}

TEST_F(MatchAds, WithAdvertsOffLeavingAFinishedMatchShowsNoInterstitialAndNoBanner) {
    finishMatch(false);
    room->photon().LeaveAndGoHome();
    seconds(world(), 2);
    ASSERT_EQ(world().activeScene(), "menu");
    EXPECT_FALSE(onScreen(world(), "AdInterstitial"));
    menuOf(world())->CollectLevelUpCoins();
    seconds(world(), 1);
    EXPECT_FALSE(onScreen(world(), "AdBanner"));
}

}  // namespace
}  // namespace zc::testing
