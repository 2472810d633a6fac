// Scroll views: drag and wheel move the content within its limits, and clip the pointer.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/UiFixture.h"

namespace zc::test {
namespace {

class ScrollViewTest : public UiFixture {
protected:
    ScrollViewTest() {
        // A 400 x 400 view over ten rows of 100: 600 pixels can be scrolled.
        GameObject* view = panel("view", {100, 100, 400, 400});
        scroll = view->addComponent<ui::ScrollView>();
        scroll->content = uiObject("content", {0, 0, 400, 1000}, view);
        for (int i = 0; i < 10; ++i) {
            auto* b = panel("row", {0, 100.0f * i, 400, 100}, scroll->content)->addComponent<ui::Button>();
            b->addListener([this, i] { clickedRows.push_back(i); });
        }
    }
    float contentTop() const { return ui::canvasRectOf(*scroll->content).y; }
    void wheel(float steps) {
        world.input().feedPointerMove({300, 300});
        world.input().feedWheel(steps);
        world.tick(kFrame);
    }

    ui::ScrollView* scroll;
    std::vector<int> clickedRows;
};

TEST_F(ScrollViewTest, DragMovesTheContentAndClampsAtBothEnds) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 600);
    press({300, 300});
    moveTo({300, 200});
    EXPECT_FLOAT_EQ(scroll->offset(), 100);
    EXPECT_FLOAT_EQ(contentTop(), 0);
    moveTo({300, -5000});
    EXPECT_FLOAT_EQ(scroll->offset(), 600);
    moveTo({300, 5000});
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    EXPECT_FLOAT_EQ(contentTop(), 100);
    release({300, 5000});

    press({300, 300});  // row 2
    moveTo({300, 250});
    release({300, 250});  // still over row 2, which moved along with the pointer
    EXPECT_TRUE(clickedRows.empty()) << "a drag is not a click on the row it started on";
    tap({300, 250});
    EXPECT_EQ(clickedRows, (std::vector<int>{2}));
}

TEST_F(ScrollViewTest, WheelScrollsByStepsAndClamps) {
    wheel(-3);
    EXPECT_FLOAT_EQ(scroll->offset(), 180);
    wheel(1);
    EXPECT_FLOAT_EQ(scroll->offset(), 120);
    wheel(-100);
    EXPECT_FLOAT_EQ(scroll->offset(), 600);
    wheel(100);
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewTakeNoPointer) {
    tap({300, 550});  // row 4 would be here, but below the view's bottom edge
    EXPECT_TRUE(clickedRows.empty());
    tap({300, 450});
    EXPECT_EQ(clickedRows, (std::vector<int>{3}));
    wheel(-10);  // to the end: row 6 is now at the top
    tap({300, 150});
    EXPECT_EQ(clickedRows, (std::vector<int>{3, 6}));
}

}  // namespace
}  // namespace zc::test
