// Scene loads: what is replaced, what survives, when the load happens, and the single
// instance of a persistent manager.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "tests/engine/HookRecorder.h"

namespace zc::test {
namespace {

using Hooks = std::vector<std::string>;

// The usual persistent manager: the first one stays for the rest of the run; a later copy
// (the scene being loaded again) hands its scene settings to it and removes itself.
class Manager : public Component {
public:
    // The value reaches awake() because a scene load wakes components after the builder has
    // returned.
    int setting = 0;  // set by the scene builder after addComponent

protected:
    void awake() override {
        // Null for the first manager, which then registers itself below.
        Manager* live = world().instance<Manager>();
        if (live && live != this) {
            // Must come before the destroy: the copy carries the newly built scene's value, and
            // the survivor would otherwise keep the old one.
            live->setting = setting;
            // Takes the whole object, not just this component, and the return keeps the copy from
            // registering itself over the live one.
            world().destroy(&gameObject());
            return;
        }
        world().setInstance(this);
        world().dontDestroyOnLoad(&gameObject());
    }
    // Passing this names the component that is going away, so a discarded copy does not ask for
    // the live manager to be cleared.
    void onDestroy() override { world().clearInstance(this); }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        world.registerScene("menu", [this](World& w) {
            // Counted before use, so successive loads of the menu give the settings 10, 20 and 30
            // and a test can tell which build a value came from.
            ++menuBuilds;
            GameObject* root = w.createObject("menuRoot");
            root->addComponent<Recorder>(log, "menu");
            GameObject* m = w.createObject("manager", root);  // moved to the root by dontDestroyOnLoad
            m->addComponent<Manager>()->setting = menuBuilds * 10;
        });
        world.registerScene(
            "game", [this](World& w) { w.createObject("gameRoot")->addComponent<Recorder>(log, "game"); });
    }
    int managers() const {
        int n = 0;
        // The comparison adds 1 for a Manager and 0 for other components, where the cast gives
        // null.
        for (Component* c : world.allComponents()) n += dynamic_cast<Manager*>(c) != nullptr;
        return n;
    }

    HookLog log;  // outlives the World, whose teardown still writes to it
    World world{1};
    int menuBuilds = 0;
};

TEST_F(SceneTest, LoadReplacesTheSceneButKeepsPersistentObjects) {
    world.loadScene("menu");
    GameObject* keeper = world.createObject("keeper");
    keeper->addComponent<Recorder>(log, "keeper");
    world.dontDestroyOnLoad(keeper);
    world.tick(0.1f);
    // Drops the hooks from start-up, so what is checked below comes from the load alone.
    log.clear();

    // Called outside a tick, so the load has already happened when the next line runs.
    world.loadScene("game");
    EXPECT_EQ(world.activeScene(), "game");
    EXPECT_EQ(world.findObject("menuRoot"), nullptr);
    EXPECT_EQ(log.of("menu"), (Hooks{"onDisable", "onDestroy"}));
    EXPECT_EQ(world.findObject("keeper"), keeper);
    // Empty means the load neither disabled nor destroyed the keeper, nor woke it a second time.
    EXPECT_TRUE(log.of("keeper").empty());
    EXPECT_NE(world.findObject("gameRoot"), nullptr);
    EXPECT_NE(world.findObject("manager"), nullptr) << "the manager made itself persistent";
}

TEST_F(SceneTest, LoadingTheSceneAgainKeepsOneManagerWithTheNewSettings) {
    world.loadScene("menu");
    Manager* first = world.instance<Manager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->setting, 10);
    world.tick(0.1f);

    // The game scene builds no manager, so the first one has to survive this load by itself before
    // the menu brings in a copy with 20.
    world.loadScene("game");
    world.loadScene("menu");
    world.tick(0.1f);
    EXPECT_EQ(world.instance<Manager>(), first);
    EXPECT_EQ(first->setting, 20) << "the copy handed its setting over";
    EXPECT_EQ(managers(), 1);

    // The same inside a frame, where the load waits for the frame's end.
    auto* trigger = world.findObject("menuRoot")->getComponent<Recorder>();
    // This handler goes away with the old menuRoot and the rebuilt one gets none, so the second
    // tick does not load again and the setting stops at 30.
    trigger->onUpdate = [](Recorder& r) { r.world().loadScene("menu"); };
    world.tick(0.1f);
    world.tick(0.1f);
    EXPECT_EQ(world.instance<Manager>(), first);
    EXPECT_EQ(first->setting, 30);
    EXPECT_EQ(managers(), 1);
}

TEST_F(SceneTest, TheBuilderSetsReferencesBeforeAnyComponentWakes) {
    bool wokeDuringBuild = false;
    world.registerScene("refs", [&](World& w) {
        GameObject* target = w.createObject("target");
        auto* a = w.createObject("a")->addComponent<Recorder>(log, "a");
        auto* b = w.createObject("b")->addComponent<Recorder>(log, "b");
        // Read after both addComponent calls, when components that woke on being added would
        // already have logged.
        wokeDuringBuild = !log.all().empty();
        a->reference = target;  // set after addComponent, as builders do
        b->reference = a;
    });
    world.loadScene("refs");
    EXPECT_FALSE(wokeDuringBuild);
    // Each component is woken and enabled before the next one wakes, in the order they were
    // created.
    EXPECT_EQ(log.all(), (Hooks{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    auto* a = world.findObject("a")->getComponent<Recorder>();
    EXPECT_EQ(a->referenceSeenInAwake, world.findObject("target"));
    EXPECT_EQ(world.findObject("b")->getComponent<Recorder>()->referenceSeenInAwake, a);
}

TEST_F(SceneTest, ALoadDuringAFrameHappensAtItsEnd) {
    world.loadScene("menu");
    world.tick(0.1f);
    auto* first = world.findObject("menuRoot")->getComponent<Recorder>();
    // Created after the menu's recorder, so its update comes later in the same frame and can look
    // at the world once the load has been requested.
    auto* watcher = world.createObject("watcher")->addComponent<Recorder>(log, "watcher");
    // Keeps the watcher, which is in neither scene's builder, from being removed by the load.
    world.dontDestroyOnLoad(&watcher->gameObject());
    std::string sceneSeenLaterInFrame;
    bool menuStillThere = false;
    first->onUpdate = [](Recorder& r) { r.world().loadScene("game"); };
    watcher->onUpdate = [&](Recorder& r) {
        // The handler runs again in frame 3, where it would overwrite what was seen in frame 2
        // with the new scene.
        if (r.world().frameCount() != 2) return;
        sceneSeenLaterInFrame = r.world().activeScene();
        menuStillThere = r.world().findObject("menuRoot") != nullptr;
    };
    world.tick(0.1f);
    EXPECT_EQ(sceneSeenLaterInFrame, "menu");
    EXPECT_TRUE(menuStillThere);
    EXPECT_EQ(world.activeScene(), "game");
    EXPECT_EQ(world.findObject("menuRoot"), nullptr);
    world.tick(0.1f);
    EXPECT_EQ(log.firstFrame("game", "start"), 3) << "the new scene starts in the frame after the load";
}

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndChangesNothing) {
    world.loadScene("menu");
    // Taken after the menu is built, so a load that cleared the world or added to it before
    // finding the name unknown would change the count.
    const std::size_t roots = world.roots().size();
    world.loadScene("no-such-scene");
    EXPECT_EQ(world.activeScene(), "menu");
    EXPECT_EQ(world.roots().size(), roots);
    EXPECT_NE(world.findObject("menuRoot"), nullptr);
    EXPECT_TRUE(world.log().contains("no-such-scene"));
    EXPECT_FALSE(world.hasScene("no-such-scene"));
}

}  // namespace
}  // namespace zc::test
