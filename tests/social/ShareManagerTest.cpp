// ShareManager hands a text to the share sheet on the tick after it was asked, through the
// current scene's copy; the menu's share-app button goes through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "menu/MenuManager.h"
#include "progression/ShareUrl.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/sharesheet/ShareSheet.h"
#include "social/ShareManager.h"

namespace zc {
namespace {

constexpr float kFrame = 1.0f / 60;

class ShareManagerTest : public ::testing::Test {
protected:
    ShareManagerTest() {
        world.provide<ShareSheet>(&sheet);
        // Both names build the same scene, so moving from one to the other replaces the
        // ShareManager with a new copy.
        for (const char* name : {"first", "second"})
            world.registerScene(
                name, [](World& w) { w.createObject("ShareManager")->addComponent<ShareManager>(); });
        world.registerScene("none", [](World&) {});
        world.loadScene("first");
    }

    World world{2};
    // Declared after world, whose log it takes.
    ShareSheetStandIn sheet{world.log()};
};

TEST_F(ShareManagerTest, TheTextReachesTheShareSheetOnTheNextTick) {
    ShareManager* manager = ShareManager::getInstance(world);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->subject, "Zento Corvels");
    manager->ShareRoomId("code 4567");
    EXPECT_TRUE(sheet.shared().empty()) << "not inside the click";
    world.tick(kFrame);
    ASSERT_EQ(sheet.shared().size(), 1u);
    EXPECT_EQ(sheet.shared().front().text, "code 4567");
    EXPECT_EQ(sheet.shared().front().subject, "Zento Corvels");
    // A second tick would expose a request that stayed pending and was sent again.
    world.tick(kFrame);
    EXPECT_EQ(sheet.shared().size(), 1u) << "shared once";
}

TEST_F(ShareManagerTest, EachScenesCopyReplacesThePreviousOneAndAGoneOneSharesNothing) {
    ShareManager* first = ShareManager::getInstance(world);
    // No tick follows before the scene changes, so this text is still pending when its manager
    // goes.
    first->ShareRoomId("left behind");
    world.loadScene("second");
    ShareManager* second = ShareManager::getInstance(world);
    ASSERT_NE(second, nullptr);
    second->ShareRoomId("from the second scene");
    world.tick(kFrame);
    ASSERT_EQ(sheet.shared().size(), 1u) << "the first scene's share went with it";
    EXPECT_EQ(sheet.shared().front().text, "from the second scene");

    // Without a ShareManager the text goes to the sheet at once.
    world.loadScene("none");
    EXPECT_EQ(ShareManager::getInstance(world), nullptr);
    ShareManager::shareFromScene(world, "straight");
    // No tick here: had the text been deferred, back() would still be "from the second scene".
    EXPECT_EQ(sheet.shared().back().text, "straight");
}

TEST(MenuShareApp, TheShareAppTextEndsWithTheStoreAddressAndGoesThroughTheScenesShareManager) {
    World world{3};
    MemoryPreferenceStore prefs;
    ShareSheetStandIn sheet{world.log()};
    world.provide<PreferenceStore>(&prefs);
    world.provide<ShareSheet>(&sheet);
    scenes::registerGameScenes(world);
    world.loadScene("menu");
    world.tick(kFrame);
    world.createObject("ShareManager")->addComponent<ShareManager>();

    world.findObject("MenuManager")->getComponent<MenuManager>()->ShareApp();
    // Still empty straight after the call, so the text is waiting on the manager's tick.
    EXPECT_TRUE(sheet.shared().empty());
    world.tick(kFrame);
    ASSERT_EQ(sheet.shared().size(), 1u);
    const std::string& text = sheet.shared().front().text;
    EXPECT_EQ(text.substr(text.size() - kShareUrl.size()), kShareUrl);
}

}  // namespace
}  // namespace zc
