// Which UI object a press lands on, and when a button counts it as a click.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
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

// Overlapping targets under one point: the later canvas of equal order, then the last object in
// hierarchy order inside it, skipping what does not take the pointer or lies outside its scroll view.
TEST_F(UiPointerTest, TheTopMostOfOverlappingTargetsTakesThePress) {
    struct Case {
        const char* what;
        // Builds the objects under `root` (a fresh object on the canvas) and answers the winner.
        std::function<GameObject*(GameObject* root)> build;
    };
    // Children lie from their parent's top-left, so one filling kArea's panel is at kFill.
    static constexpr Rect kFill{0, 0, kArea.w, kArea.h};
    std::vector<GameObject*> otherRoots;  // top-level objects a case makes, gone after it
    const std::vector<Case> cases = {
        {"a child over its parent",
         [this](GameObject* root) { return panel("child", kFill, panel("parent", kArea, root)); }},
        {"a later sibling over the earlier one's child",
         [this](GameObject* root) {
             panel("earlierChild", kFill, panel("earlier", kArea, root));
             return panel("later", kArea, root);
         }},
        {"the later sibling's child over the later sibling",
         [this](GameObject* root) {
             panel("earlier", kArea, root);
             return panel("laterChild", kFill, panel("later", kArea, root));
         }},
        {"a cover that is no raycast target lets the press through",
         [this](GameObject* root) {
             GameObject* under = panel("under", kArea, root);
             panel("cover", kArea, root)->getComponent<ui::Image>()->raycastTarget = false;
             return under;
         }},
        {"a row scrolled out of its view loses to what is behind the view",
         [this](GameObject* root) {
             GameObject* behind = panel("behind", kArea, root);
             GameObject* view = uiObject("view", {0, 0, 50, 50}, root);
             view->addComponent<ui::ScrollView>();
             panel("row", kArea, view);
             return behind;
         }},
        {"a canvas of the same order created later lies above",
         [this, &otherRoots](GameObject* root) {
             panel("first", kArea, root);
             GameObject* second = world.createObject("secondCanvas");
             second->addComponent<ui::Canvas>();
             otherRoots.push_back(second);
             return panel("second", kArea, second);
         }},
        {"a canvas of a higher order created earlier lies above",
         [this, &otherRoots](GameObject* root) {
             GameObject* first = world.createObject("firstCanvas");
             first->addComponent<ui::Canvas>()->sortingOrder = 1;
             first->setAsFirstSibling();
             otherRoots.push_back(first);
             panel("low", kArea, root);
             return panel("high", kArea, first);
         }},
    };
    for (const Case& c : cases) {
        GameObject* root = uiObject("root", {0, 0, 720, 1280});
        GameObject* winner = c.build(root);
        EXPECT_EQ(ui::eventSystem(world).raycast(kInside), winner) << c.what;
        world.destroy(root);
        for (GameObject* o : std::exchange(otherRoots, {})) world.destroy(o);
    }
}

// What answers a raycast follows the widgets an object has now, not the ones it had when it
// was first asked.
TEST_F(UiPointerTest, WidgetsAddedOrDestroyedAfterARaycastCountAtOnce) {
    GameObject* bare = uiObject("bare", kArea);
    EXPECT_EQ(ui::eventSystem(world).raycast(kInside), nullptr);
    auto* image = bare->addComponent<ui::Image>();
    EXPECT_EQ(ui::eventSystem(world).raycast(kInside), bare);
    world.destroy(image);
    EXPECT_EQ(ui::eventSystem(world).raycast(kInside), nullptr);

    int clicks = 0;
    auto* b = bare->addComponent<ui::Button>();
    b->addListener([&] { ++clicks; });
    tap(kInside);
    EXPECT_EQ(clicks, 1) << "a button alone takes the press";
    world.destroy(b);
    tap(kInside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(overUi());
}

}  // namespace
}  // namespace zc::test
