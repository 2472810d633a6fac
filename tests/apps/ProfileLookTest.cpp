// The player's identity on the menu as a player sees it at 540x960: the first run's sign-in
// panel, the profile editor with a chosen avatar, the settings' sign-in button and the loader,
// drawn by the real headless backend. Set ZC_TABLE_LOOKS_DIR to keep the PNGs.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "menu/MenuManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "social/FacebookLogin.h"
#include "tests/apps/LookShots.h"
#include "tests/social/FakeSocialAccount.h"

namespace zc::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

class ProfileLook : public ::testing::Test {
protected:
    void SetUp() override {
        world.provide<PreferenceStore>(&prefs);
        world.provide<SocialNetwork>(&social);
        world.provide<SocialSignIn>(&social);
        prefs.setInt(PrefKey::COINS, 12500);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        settle(1.2f);
    }
    void settle(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    FacebookLogin& identity() { return *FacebookLogin::getInstance(world); }
    MenuManager& menu() { return *world.findObject("MenuManager")->getComponent<MenuManager>(); }

    World world{11};
    MemoryPreferenceStore prefs;
    FakeSocialAccount social{world};
};

TEST_F(ProfileLook, TheSignInPanelTheEditorTheSettingsButtonAndTheLoader) {
    LookShots shots(world, "profile");
    ASSERT_TRUE(shots.ready()) << shots.error();

    Picture first = shots.shoot("sign-in");
    ASSERT_NE(first, nullptr);
    EXPECT_GT(countNear(first.get(), shotRect(120, 780, 60, 40), kGreen, 60), 800) << "play as guest";
    EXPECT_GT(countNear(first.get(), shotRect(90, 930, 40, 40), kBlue, 60), 600) << "sign in";
    EXPECT_GT(countNear(first.get(), shotRect(120, 520, 480, 40), kGold, 60), 1500) << "the title";

    identity().PlayAsGuest();
    identity().showEditProfilePanel();
    identity().OnAvatarClicked(identity().scene.avatars[3]);
    settle(0.4f);
    Picture editor = shots.shoot("editor");
    ASSERT_NE(editor, nullptr);
    // Slot 3 ends the first row, right; its ring is gold, slot 2's beside it is not.
    EXPECT_GT(countNear(editor.get(), shotRect(500, 570, 10, 20), kGold, 70), 30) << "chosen slot's ring";
    EXPECT_LT(countNear(editor.get(), shotRect(364, 570, 10, 20), kGold, 70), 5) << "other slot's ring";
    EXPECT_GT(countNear(editor.get(), shotRect(112, 955, 36, 30), kGreen, 60), 400) << "save button";
    EXPECT_GT(countNear(editor.get(), shotRect(392, 955, 36, 30), kWarm, 60), 400) << "close button";
    identity().savePlayerName();  // the guest name is in the field

    menu().ShowSettings();
    settle(0.4f);
    Picture settings = shots.shoot("settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(countNear(settings.get(), shotRect(120, 820, 60, 40), kGreen, 60), 800) << "sign-in button";
    menu().CloseSettings();

    identity().Login();
    settle(0.4f);  // past the settings' closing fade
    Picture loader = shots.shoot("loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_GT(countNear(loader.get(), shotRect(182, 630, 8, 20), kGold, 70), 30) << "the ring";
}

}  // namespace
}  // namespace zc::testing
