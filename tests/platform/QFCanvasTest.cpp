#include "platform/QFCanvas.h"

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/World.h"

namespace zc {
namespace {

struct CanvasCase {
    int width, height;
    bool animatorRuns;
};

TEST(QFCanvas, SwitchesTheAnimatorOffOnlyOnScreensAtLeastTwiceAsTallAsWide) {
    const CanvasCase cases[] = {
        {1080, 2340, false},                   // tall phone
        {1080, 2160, false},                   // exactly twice as tall
        {1080, 1920, true},                    // ratio below 2
        {2340, 1080, true},                    // landscape
        {1080, 1080, true},  {0, 1920, true},  // a degenerate window size is refused, not divided by
        {1080, 0, true},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        World world{1};
        world.screen().width = c.width;
        world.screen().height = c.height;
        // The canvas script comes before the animator: it must still find it once the scene is built.
        world.registerScene("menu", [](World& w) {
            GameObject* canvas = w.createObject("Canvas");
            canvas->addComponent<QFModel::QFCanvas>();
            canvas->addComponent<Animator>();
        });
        world.loadScene("menu");
        GameObject* canvas = world.findObject("Canvas");
        auto* animator = canvas->getComponent<Animator>();
        EXPECT_EQ(canvas->getComponent<QFModel::QFCanvas>()->animator, animator);
        EXPECT_EQ(animator->enabled(), c.animatorRuns);
    }
}

TEST(QFCanvas, CanvasWithoutAnimatorIsLeftAlone) {
    World world{1};
    world.screen().width = 1080;
    world.screen().height = 2340;
    GameObject* canvas = world.createObject("Canvas");
    auto* helper = canvas->addComponent<QFModel::QFCanvas>();
    world.tick(1.0f / 60);
    EXPECT_EQ(helper->animator, nullptr);
    EXPECT_TRUE(helper->enabled());
}

}  // namespace
}  // namespace zc
