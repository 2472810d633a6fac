/*
 * Shows the friends as rows with a toggle each and reports the player's choice once.
 * showFriendPicker() puts the caller's callback into a shared PickerOutcome, and
 * FriendPickerView::build() lays out the sheet and wires the buttons. toggle() keeps ticks_ and
 * the widgets in step, while close() and onDestroy() both lead to PickerOutcome::finish(), whose
 * answered flag lets just the first call through. The outcome is shared because it has to outlive
 * the view, which may be gone when the callback runs.
 */
#include "services/socialnet/FriendPicker.h"

#include <algorithm>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/SheetKit.h"

namespace zc {

namespace {

using sheets::Place;
namespace colors = sheets::colors;

using Chosen = std::optional<std::vector<std::string>>;

constexpr std::size_t kShownNameLength = 24;
// More rows than anyone scrolls through; a list the network sends beyond it is cut.
constexpr std::size_t kMaxRows = 500;
// The distance from one row to the next; the row itself is 8 less high, which leaves the gap.
constexpr float kRowHeight = 84;
constexpr float kListTop = 130;
constexpr float kListHeight = 560;
constexpr float kWidth = 600;

// The caller's done, run once even when the picker goes with its scene.
struct PickerOutcome {
    std::function<void(Chosen)> done;
    // Empty until Send is pressed, so each other way out reports a cancel.
    Chosen chosen;
    bool answered = false;

    void finish() {
        if (answered) return;
        // Set before the callback runs, so a call to finish() from inside it does nothing.
        answered = true;
        auto fn = std::move(done);
        if (fn) fn(std::move(chosen));
    }
};

class FriendPickerView : public Component {
public:
    void build(std::vector<Friend> friends, int maxRecipients, std::shared_ptr<PickerOutcome> outcome,
               GameObject* box) {
        outcome_ = std::move(outcome);
        // A negative limit becomes 0, which toggle() treats as no limit.
        maxRecipients_ = std::max(0, maxRecipients);
        // Nobody can be sent a request without an id, so such entries are not offered.
        std::erase_if(friends, [](const Friend& f) { return f.userId.empty(); });
        if (friends.size() > kMaxRows) friends.resize(kMaxRows);
        // From here on a row's number is the index into friends_, ticks_ and toggles_ alike, so
        // the filtering and the cut have to come first.
        friends_ = std::move(friends);

        sheets::makeTitle(box, "Choose friends", {0, 60, 540, 56});
        // Without friends notice_ and send_ stay null. Nothing uses them then, since toggle() is
        // reached from the rows alone.
        if (friends_.empty()) {
            sheets::makePlainText(box, "Empty", "No friends yet", {0, 380, 520, 60}, 32, colors::kText);
            sheets::makeButton(box, "CancelButton", "Cancel", {0, 800, 260, 80}, colors::kLeave,
                               [this] { close(false); });
            return;
        }
        buildList(box);
        notice_ = sheets::makePlainText(box, "Notice", "", {0, 725, 540, 44}, 26, colors::kError);
        send_ = sheets::makeButton(box, "SendButton", "Send", {-140, 800, 240, 80}, colors::kGo,
                                   [this] { close(true); });
        // Nothing is ticked yet; toggle() switches this on with the first tick and off again with
        // the last.
        send_->interactable = false;
        sheets::makeButton(box, "CancelButton", "Cancel", {140, 800, 240, 80}, colors::kLeave,
                           [this] { close(false); });
    }

    // When close() destroys the view at once, this runs before its finish(); the posted call then
    // finds answered set and does nothing.
    void onDestroy() override {
        if (outcome_->answered) return;
        // Gone with its scene: answered on the next frame, which a World being torn down never
        // runs, so done never reaches a game half destroyed.
        world().post([outcome = outcome_] { outcome->finish(); });
    }

private:
    void buildList(GameObject* box) {
        // The y of a place is its centre: 130 + 560 / 2 = 410, so the list spans 130 to 690 and
        // ends above the notice at 725.
        GameObject* list =
            sheets::makeRect(box, "List", {0, kListTop + kListHeight / 2, kWidth - 60, kListHeight});
        list->addComponent<ui::Image>()->color = colors::kBox;  // takes the drag between rows
        auto* scroll = list->addComponent<ui::ScrollView>();
        GameObject* content = world().createObject("Content", list);
        auto* rect = content->addComponent<ui::UiRect>();
        // Stretched over the full width and pinned to the top, so sizeDelta sets just the height:
        // 10 friends give 840, more than the 560 in view, and the rest is scrolled to.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 0};
        rect->pivot = {0.5f, 0};
        rect->sizeDelta = {0, kRowHeight * float(friends_.size())};
        scroll->content = content;

        ticks_.resize(friends_.size(), false);
        for (std::size_t i = 0; i < friends_.size(); ++i) {
            // The centre of row i: 42, 126, 210 and so on.
            const float y = kRowHeight * (float(i) + 0.5f);
            GameObject* row =
                sheets::makeRect(content, "Row" + std::to_string(i), {0, y, kWidth - 70, kRowHeight - 8});
            auto* background = row->addComponent<ui::Image>();
            background->color = colors::kRow;
            background->cornerRadius = 12;
            background->raycastTarget = false;
            ui::Text* name = sheets::makePlainText(
                row, "Name", sheets::displayable(friends_[i].firstName, kShownNameLength),
                {-50, (kRowHeight - 8) / 2, kWidth - 220, kRowHeight - 8}, 30, colors::kText);
            name->hAlign = ui::HAlign::Left;
            name->wrap = false;
            ui::Button* tick =
                sheets::makeButton(row, "Toggle", "", {(kWidth - 70) / 2 - 50, (kRowHeight - 8) / 2, 64, 64},
                                   colors::kMuted, [this, i] { toggle(i); });
            toggles_.push_back(tick);
        }
    }

    void toggle(std::size_t i) {
        const int ticked = int(std::count(ticks_.begin(), ticks_.end(), true));
        // The limit blocks new ticks alone; a ticked row can still be cleared when the limit is
        // reached.
        if (!ticks_[i] && maxRecipients_ > 0 && ticked >= maxRecipients_) {
            notice_->text = maxRecipients_ == 1 ? "At most 1 friend"
                                                : "At most " + std::to_string(maxRecipients_) + " friends";
            return;
        }
        ticks_[i] = !ticks_[i];
        notice_->text.clear();
        toggles_[i]->gameObject().getComponent<ui::Image>()->color = ticks_[i] ? colors::kGo : colors::kMuted;
        sheets::labelOf(toggles_[i])->text = ticks_[i] ? "\u2713" : "";
        send_->interactable = std::find(ticks_.begin(), ticks_.end(), true) != ticks_.end();
    }

    // Destroys the picker, then answers. Outside a frame the destroy is at once and takes this
    // component with it, so what is needed afterwards is held locally.
    void close(bool send) {
        std::shared_ptr<PickerOutcome> outcome = outcome_;
        // The ids are collected before the destroy, because friends_ and ticks_ may go with it.
        if (send) {
            std::vector<std::string> chosen;
            for (std::size_t i = 0; i < friends_.size(); ++i)
                if (ticks_[i]) chosen.push_back(friends_[i].userId);
            outcome->chosen = std::move(chosen);
        }
        world().destroy(&gameObject());
        outcome->finish();
    }

    std::shared_ptr<PickerOutcome> outcome_;
    std::vector<Friend> friends_;
    std::vector<bool> ticks_;
    std::vector<ui::Button*> toggles_;
    ui::Text* notice_ = nullptr;
    ui::Button* send_ = nullptr;
    int maxRecipients_ = 0;
};

}  // namespace

void showFriendPicker(World& world, std::vector<Friend> friends, int maxRecipients,
                      std::function<void(std::optional<std::vector<std::string>> chosen)> done) {
    auto outcome = std::make_shared<PickerOutcome>();
    outcome->done = std::move(done);
    const sheets::Sheet sheet = sheets::openSheet(world, "FriendPicker", {kWidth, 900});
    sheet.root->addComponent<FriendPickerView>()->build(std::move(friends), maxRecipients, std::move(outcome),
                                                        sheet.box);
}

}  // namespace zc
