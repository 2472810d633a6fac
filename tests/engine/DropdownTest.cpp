// Drop-down lists: open on a click, choose an option, close on a click anywhere else.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "tests/engine/UiFixture.h"

namespace zc::test {
namespace {

class DropdownTest : public UiFixture {
protected:
    DropdownTest() {
        list = panel("list", {100, 100, 300, 60})->addComponent<ui::Dropdown>();
        list->options = {"Any", "Classic", "Fast"};
        list->onValueChanged = [this](int v) { chosen.push_back(v); };
    }
    Vec2 optionCentre(int i) const { return list->optionRect(i).center(); }
    static constexpr Vec2 kOnList{250, 130};

    ui::Dropdown* list;
    std::vector<int> chosen;
};

TEST_F(DropdownTest, OpenChooseAndClose) {
    tap(kOnList);
    ASSERT_TRUE(list->expanded());
    tap(optionCentre(2));
    EXPECT_FALSE(list->expanded());
    EXPECT_EQ(list->value(), 2);
    EXPECT_EQ(chosen, (std::vector<int>{2}));

    tap(kOnList);
    tap(optionCentre(2));  // the same option again: no change to report
    EXPECT_EQ(chosen, (std::vector<int>{2}));

    tap(kOnList);
    tap(kOnList);  // a second click on the list itself closes it
    EXPECT_FALSE(list->expanded());
}

TEST_F(DropdownTest, AClickElsewhereClosesWithoutChoosing) {
    tap(kOnList);
    tap({600, 1200});
    EXPECT_FALSE(list->expanded());
    EXPECT_EQ(list->value(), 0);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DropdownTest, TheOpenListLiesOverWhatIsBelowIt) {
    int clicks = 0;
    // A button drawn later (so normally on top) right where option 1 opens.
    auto* b = panel("below", list->optionRect(1))->addComponent<ui::Button>();
    b->addListener([&] { ++clicks; });
    tap(kOnList);
    tap(optionCentre(1));
    EXPECT_EQ(list->value(), 1);
    EXPECT_EQ(clicks, 0);
    tap(optionCentre(1));  // closed now: the button gets it
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, OutOfRangeValuesAndNonInteractableListsChangeNothing) {
    list->setValue(3);
    list->setValue(-1);
    EXPECT_EQ(list->value(), 0);
    EXPECT_TRUE(chosen.empty());
    list->interactable = false;
    tap(kOnList);
    EXPECT_FALSE(list->expanded());
}

}  // namespace
}  // namespace zc::test
