// One device with the real scene "offline" in a World on virtual time, the player's side
// played through the pointer the way a finger would.
//
// The hint keys start as seen and "first_launch" as 0, so a normal game deals at once and shows
// no hint unless a test asks for one. Hands can be given exactly; they replace the random deal.
//
//   TrickTable t({.player = "AS 2H", .computer = "KS 3H"});
//   t.select("AS");        // taps the ace in its column
//   t.deal();              // clicks DEAL
//   t.untilLanded();       // the card flies to the middle and the trick resolves
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/World.h"
#include "progression/GameSettings.h"
#include "services/prefs/MemoryPreferenceStore.h"

namespace zc {
class GameManager;
class GameObject;
}  // namespace zc

namespace zc::testing {

struct TrickTableOptions {
    GameMode mode = GameMode::OFFLINE_MODE;
    // Card names ("AS KH 2D"); both empty: the random deal.
    std::string player;
    std::string computer;
    std::uint64_t seed = 7;
    // Preference values written before the scene opens, over the defaults below.
    std::map<std::string, std::int32_t> prefs;
    // Seen hints and no first launch, unless false: a fresh install.
    bool hintsSeen = true;
    int screenWidth = 720;
    int screenHeight = 1280;
    // Tick until the dealing routine has laid every card.
    bool waitForDeal = true;
    // Runs on the new World before the scene opens (to provide services).
    std::function<void(World&)> beforeOpen;
};

class TrickTable {
public:
    explicit TrickTable(TrickTableOptions options = {});
    ~TrickTable();
    TrickTable(const TrickTable&) = delete;
    TrickTable& operator=(const TrickTable&) = delete;

    World& world() { return *world_; }
    GameManager& game();
    MemoryPreferenceStore& prefs() { return *prefs_; }

    // ---- time ----
    void frame();
    void advance(float seconds);
    // Ticks until the condition holds; false after maxSeconds.
    bool until(const std::function<bool()>& condition, float maxSeconds = 30);
    double now() const { return world_->time(); }

    // ---- the player's side ----
    // The card object of a named card in the player's columns; null when it is not there.
    GameObject* handCard(const std::string& name);
    // Taps the named card in its column; false when it is not on screen.
    bool select(const std::string& name);
    // Clicks a UI object in the middle of its rectangle; false when it is not shown.
    bool click(GameObject* uiObject);
    bool clickButtonIn(GameObject* panel);
    bool deal();  // clicks DEAL
    // Ticks until the player's card has landed; answers the time it did.
    double untilLanded();
    // select + deal + untilLanded.
    double play(const std::string& name);

    // ---- what shows ----
    bool shown(const GameObject* object) const;
    bool dealShown() const;
    std::string selectedName();
    std::string handNames();
    std::string compNames();

    // The next game on the same device and preferences: the scene opens again, with the same
    // hands or with a random deal.
    void reopen(bool sameHands = false);

private:
    void open();

    TrickTableOptions options_;
    std::unique_ptr<MemoryPreferenceStore> prefs_;
    std::unique_ptr<World> world_;
};

// "AS 2H" -> names of the hand, in hand order.
std::string namesOf(const std::vector<std::int32_t>& ids);

}  // namespace zc::testing
