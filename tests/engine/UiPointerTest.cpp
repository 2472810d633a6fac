// Which UI object a press lands on, and when a button counts it as a click.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/UiFixture.h"

namespace zc::test {
namespace {

class UiPointerTest : public UiFixture {
protected:
    ui::Button* button(const char* name, Rect r, int* clicks, GameObject* parent = nullptr) {
        auto* b = panel(name, r, parent)->addComponent<ui::Button>();
        b->addListener([clicks] { ++*clicks; });
        return b;
    }
    static constexpr Rect kArea{100, 100, 200, 100};
    static constexpr Vec2 kInside{200, 150};
    static constexpr Vec2 kOutside{600, 900};
};

TEST_F(UiPointerTest, APressAndReleaseOnTheButtonClicksOnce) {
    int clicks = 0;
    std::vector<int> order;
    ui::Button* b = button("ok", kArea, &clicks);
    b->addListener([&] { order.push_back(clicks); });  // listeners run in the order added

    tap(kInside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(order, (std::vector<int>{1}));

    world.input().feedPointerDown(kInside);  // both in one frame
    world.input().feedPointerUp(kInside);
    world.tick(kFrame);
    EXPECT_EQ(clicks, 2);

    press(kInside);
    EXPECT_TRUE(b->pressed());
    release(kOutside);  // slid off before letting go
    EXPECT_FALSE(b->pressed());
    press(kOutside);
    release(kInside);  // pressed elsewhere
    world.tick(kFrame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, ANonInteractableButtonDoesNotClickButBlocksWhatIsBehind) {
    int back = 0, front = 0;
    button("back", kArea, &back);
    ui::Button* f = button("front", kArea, &front);
    f->interactable = false;
    press(kInside);
    EXPECT_TRUE(overUi());
    release(kInside);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(front, 0);

    f->interactable = true;
    tap(kInside);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0) << "only the top-most object takes the press";
}

TEST_F(UiPointerTest, APanelOverAButtonBlocksItUnlessItIsNoRaycastTarget) {
    for (bool raycastTarget : {true, false}) {
        int clicks = 0;
        ui::Button* b = button("under", kArea, &clicks);
        GameObject* cover = panel("cover", {0, 0, 720, 1280});
        cover->getComponent<ui::Image>()->raycastTarget = raycastTarget;
        tap(kInside);
        EXPECT_EQ(clicks, raycastTarget ? 0 : 1) << "raycastTarget " << raycastTarget;
        world.destroy(cover);
        world.destroy(&b->gameObject());
    }
}

TEST_F(UiPointerTest, HiddenObjectsAndLowerCanvasesLoseTheirTurn) {
    int low = 0, high = 0;
    // A second canvas drawn above the first one, created before it.
    GameObject* top = world.createObject("topCanvas");
    top->addComponent<ui::Canvas>()->sortingOrder = 5;
    top->setAsFirstSibling();
    button("low", kArea, &low);
    ui::Button* h = button("high", kArea, &high, top);
    tap(kInside);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    h->gameObject().setActive(false);
    tap(kInside);
    EXPECT_EQ(low, 1);
    top->getComponent<ui::Canvas>()->setEnabled(false);
    h->gameObject().setActive(true);
    tap(kInside);
    EXPECT_EQ(low, 2) << "a disabled canvas takes no pointer";
}

TEST_F(UiPointerTest, PointerOverUiHoldsFromPressToRelease) {
    panel("panel", kArea);
    press(kOutside);
    EXPECT_FALSE(overUi()) << "the bare canvas is not UI under the pointer";
    release(kOutside);

    press(kInside);
    EXPECT_TRUE(overUi());
    moveTo(kOutside);  // dragging off the panel: the press still belongs to the UI
    EXPECT_TRUE(overUi());
    release(kOutside);
    EXPECT_TRUE(overUi()) << "the release frame still belongs to the press";
    world.tick(kFrame);
    EXPECT_FALSE(overUi());
}

TEST_F(UiPointerTest, PressesOnTheLetterBoxMapThroughTheViewport) {
    world.screen().width = 1000;
    world.screen().height = 1000;  // viewport x 218.75, scale 0.78125
    int clicks = 0;
    button("ok", kArea, &clicks);
    const Vec2 screen = world.screen().canvasToScreen(kInside);
    tap(screen);
    EXPECT_EQ(clicks, 1);
    tap(kInside);  // the same numbers as screen pixels are somewhere else on a letter-boxed screen
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zc::test
