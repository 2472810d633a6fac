// Where UI rectangles land on the canvas, including under a scaled parent.
#include <gtest/gtest.h>

#include "tests/engine/UiFixture.h"

namespace zc::test {
namespace {

// Lays out rectangles inside one another on the fixture's canvas and compares where they land, in
// canvas pixels, with exact expected values. The first test covers fixed, stretched and centred
// placement, the second a parent's scale.
class UiRectTest : public UiFixture {};

TEST_F(UiRectTest, FixedAndStretchedRectanglesFollowTheirAnchors) {
    GameObject* box = uiObject("box", {100, 200, 300, 400});
    EXPECT_EQ(ui::canvasRectOf(*box), (Rect{100, 200, 300, 400}));

    GameObject* filled = world.createObject("filled", box);
    // The margin comes off both sides: 300 - 20 = 280 wide and 400 - 20 = 380 high.
    filled->addComponent<ui::UiRect>()->fill(10);
    EXPECT_EQ(ui::canvasRectOf(*filled), (Rect{110, 210, 280, 380}));

    GameObject* centred = world.createObject("centred", box);
    // The box's centre is (250, 400). Moving 50 down gives (250, 450), and taking off half the
    // size gives the corner (200, 430).
    centred->addComponent<ui::UiRect>()->place({0.5f, 0.5f}, {0, 50}, {100, 40});
    EXPECT_EQ(ui::canvasRectOf(*centred), (Rect{200, 430, 100, 40}));
}

TEST_F(UiRectTest, AScaledParentScalesEverythingInsideIt) {
    GameObject* popup = world.createObject("popup", canvas);
    popup->addComponent<ui::UiRect>()->place({0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* button = world.createObject("button", popup);
    button->addComponent<ui::UiRect>()->place({0.5f, 0.5f}, {0, 100}, {200, 80});

    popup->transform().localScale = {0.5f, 0.5f};
    const Rect p = ui::canvasRectOf(*popup);
    // Scaling keeps the centre at (360, 640), so the corner moves in from (160, 440).
    EXPECT_EQ(p, (Rect{260, 540, 200, 200}));
    // Half size, half as far from the popup's centre.
    EXPECT_EQ(ui::canvasRectOf(*button), (Rect{310, 670, 100, 40}));
    EXPECT_EQ(ui::canvasScaleOf(*button), (Vec2{0.5f, 0.5f}));
}

}  // namespace
}  // namespace zc::test
