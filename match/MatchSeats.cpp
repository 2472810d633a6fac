/*
 * Turns seats and players into what the local screen shows. Waiting slots and dealt records are
 * looked up by player id, while drawing takes a view index, which rotatedView derives from a seat
 * and the local player's place. arrangeViews has to run before anything is drawn, because an index
 * outside the list draws nothing. The turn ring is a pointer taken from a dealt seat's record,
 * held from attachRing until releaseRing.
 */
#include "match/MatchSeats.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zc {

// A name comes from another player: it is shown as typed, never read as mark-up.
void showName(ui::Text* label, const std::string& name) {
    if (!label) return;
    // Switched off before the text is set, so that tags typed into a name show as plain
    // characters.
    label->richText = false;
    label->text = name;
}

namespace {

void setSearching(Animator* anim, bool on) {
    if (anim) anim->setBool("searching", on);
}
void showObject(ui::Image* image, bool on) {
    if (image) image->gameObject().setActive(on);
}

}  // namespace

// ---------------------------------------------------------------- the views

void MatchSeats::arrangeViews(const std::vector<GamePlayerView>& all) {
    views_.clear();
    // Indexes close up here: the scene's view 4 becomes view 3 of the list, and callers count 0 to
    // 3 without a gap.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}})
        if (i < all.size()) views_.push_back(all[i]);
    if (all.size() > 3 && all[3].view) all[3].view->setActive(false);
}

// Changes the copies in views_, so it has to follow arrangeViews, which would rebuild them with
// the ordinary locations.
void MatchSeats::useIPadLocations() {
    for (std::size_t v : {std::size_t{2}, std::size_t{3}})
        if (v < views_.size()) views_[v].playerLocation = views_[v].playeriPadLocation;
}

int MatchSeats::rotatedView(int position, int local, int seatCount) {
    const int n = seatCount > 0 ? seatCount : 1;
    // The remainder of a negative number is negative in C++, hence the added n. Position 0 with
    // local 3 of 4 gives -3, then 1; position 3 gives 0, the local player's own view.
    return ((position - local) % n + n) % n;
}

ui::Image* MatchSeats::showPlayer(int viewIndex, const std::string& nickname) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return nullptr;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    showObject(view.pic, true);
    setSearching(view.profileAnim, false);
    showName(view.name, nickname);
    return view.pic;
}

void MatchSeats::showEmpty(int viewIndex) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    showObject(view.pic, false);
    setSearching(view.profileAnim, true);
    if (view.name) view.name->text.clear();
}

ui::Image* MatchSeats::showDealtSeat(int viewIndex, const std::string& name) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return nullptr;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    if (!name.empty()) showName(view.name, name);
    setSearching(view.profileAnim, false);
    showObject(view.pic, true);
    return view.pic;
}

void MatchSeats::hideView(int viewIndex) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return;
    if (GameObject* root = views_[static_cast<std::size_t>(viewIndex)].view) root->setActive(false);
}

void MatchSeats::showBot(int viewIndex, std::int32_t botId, const std::vector<std::string>& avatars) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    const auto it = bots_.find(botId);
    // An unknown bot leaves the view untouched, still searching if it was.
    if (it == bots_.end()) return;
    showObject(view.pic, true);
    setSearching(view.profileAnim, false);
    showName(view.name, it->second.name);
    // Avatar ids sit one below their place in the list: avatarId 2 shows avatars[3].
    showAvatar(view.pic, it->second.avatarId + 1, avatars);
}

void MatchSeats::showAvatar(ui::Image* image, int index, const std::vector<std::string>& avatars) {
    if (!image) return;
    if (index >= 0 && index < static_cast<int>(avatars.size()))
        image->sprite = avatars[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- the dealt seats

void MatchSeats::moveDealt(std::int32_t leaverId, std::int32_t botId) {
    const auto seat = dealt_.find(leaverId);
    if (seat == dealt_.end()) return;
    // Copied out first, since erasing destroys the record that seat points to.
    GamePlayerInfo info = seat->second;
    dealt_.erase(seat);
    dealt_[botId] = info;
}

void MatchSeats::attachRing(std::int32_t playerId) {
    const auto it = dealt_.find(playerId);
    // A player without a dealt seat leaves no ring attached, so showRingLeft then does nothing.
    currentLoader = it != dealt_.end() ? it->second.playerLoader : nullptr;
    if (currentLoader) currentLoader->fillAmount = 1;
}

void MatchSeats::releaseRing() {
    if (currentLoader) currentLoader->fillAmount = 1;
    currentLoader = nullptr;
}

void MatchSeats::showRingLeft(float fraction) {
    if (currentLoader) currentLoader->fillAmount = fraction;
}

// ---------------------------------------------------------------- the waiting room

void MatchSeats::emptySlots(int count) {
    nextSlot_ = 0;
    slots_.assign(static_cast<std::size_t>(count), GamePlayer{});
}

bool MatchSeats::takeSlot(std::int32_t playerId) {
    if (nextSlot_ >= static_cast<int>(slots_.size())) return false;
    slots_[static_cast<std::size_t>(nextSlot_)] = GamePlayer(playerId);
    ++nextSlot_;
    return true;
}

void MatchSeats::dropSlot(std::int32_t playerId) {
    const auto slot = std::find_if(slots_.begin(), slots_.end(),
                                   [playerId](const GamePlayer& p) { return p.ID == playerId; });
    if (slot != slots_.end()) {
        // With 7, 8, 9, 10 seated, dropping 8 gives 7, 9, 10, 10; clearing the last slot removes
        // the duplicate.
        std::move(slot + 1, slots_.end(), slot);
        slots_.back() = GamePlayer{};
    }
    // Counted afresh rather than reduced by one, so a leaver without a slot costs nobody a place.
    // The count is the next free index because taken slots stay together at the front.
    nextSlot_ = static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const GamePlayer& p) { return !p.empty(); }));
}

int MatchSeats::slotOf(std::int32_t playerId) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].ID == playerId) return static_cast<int>(i);
    // Slot 0 is also a real answer, so the result alone does not show that the player is seated.
    return 0;
}

}  // namespace zc
