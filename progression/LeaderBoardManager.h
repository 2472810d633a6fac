// The player's progression: the level thresholds, the XP paid for each kind of action, and the
// XP operation; the leaderboard copy of the player's record is saved from here as well.
//
// One LeaderBoardManager lives per World for the whole run. The first copy (made with the menu
// scene, or with a game scene started directly) becomes the instance and survives scene loads.
// A copy made by a later load of the menu scene hands its scene references to the live one,
// has the level shown again (so a level gained in a match is shown as soon as the menu is
// back) and retires itself.
//
// The thresholds are parsed one second after the instance starts; until then no XP is added.
// The displayed level is derived from "xp" every time; the stored "level" only moves by one
// per XP gain, so a large gain catches up over the next gains.
//
// The leaderboard side: the menu's panel (three tabs, the list, the player's own row), the
// restore of a signed-in player's progress from the service record, and the saves that keep
// that record in step. Every service answer arrives later, during tick; an answer for a tab,
// a menu visit or a manager that is gone by then is dropped. Guests see the lists and never
// write.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "progression/PrefsOrDefaults.h"
#include "services/leaderboard/LeaderboardClient.h"

namespace zc {

class Animator;
class GameObject;
namespace ui {
class Image;
class ScrollView;
class Text;
}  // namespace ui

// What the menu controller offers for a pending level-up. setLevelAndXP calls it on the
// scene object named "MenuManager" when that object carries one.
class LevelUpPresenter {
public:
    virtual ~LevelUpPresenter() = default;
    virtual void CanShowLevelUp() = 0;
};

// What the sign-in screen offers the restore at sign-in. GetUserScore calls it on the scene
// object named "FacebookLogin" when that object carries one.
class SignInScreen {
public:
    virtual ~SignInScreen() = default;
    virtual void HideLoader() = 0;
    virtual void loadProfilePhoto() = 0;
    virtual void showHomeScreen() = 0;
    // Fetches the name and picture from the social network; the name's answer saves the
    // record with that name (UpdatePlayerDetail).
    virtual void getUserFacebookData() = 0;
};

// The leaderboard panel's parts, set by the menu scene. Rows are copies of listItem under
// parentContainer; a row's children "Rank", "Name", "Points" and "Avatar" (whose first
// child's first child holds the picture) are filled from one record.
struct LeaderBoardSceneRefs {
    GameObject* listItem = nullptr;         // the row template, kept hidden
    GameObject* parentContainer = nullptr;  // the rows' parent: the scroll view's content
    ui::ScrollView* scrollRect = nullptr;
    std::array<ui::Text*, 3> titles{};  // all time, today, last seven days
    // The tabs' buttons, coloured tabColors[0] when chosen and tabColors[1] otherwise; optional.
    std::array<ui::Image*, 3> tabBackgrounds{};
    std::array<Color, 2> tabColors{};
    GameObject* loader = nullptr;      // shown while a list request is out
    GameObject* emptyState = nullptr;  // a successful list without rows
    // The player's own row, and the sign-in prompt a guest sees in its place.
    GameObject* playerItem = nullptr;
    ui::Text* playerName = nullptr;
    ui::Text* playerRank = nullptr;
    ui::Text* playerPoint = nullptr;
    ui::Image* playerImage = nullptr;
    GameObject* fb = nullptr;
    ui::Text* logView = nullptr;  // optional on-screen log
    Animator* anim = nullptr;     // "fade" after a restore
};

class LeaderBoardManager : public Component {
public:
    // ---- progression settings (a scene may override them before the object wakes) ----
    // The XP needed for levels 2 to 21, colon-separated and rising.
    std::string LEVELS =
        "200:500:1000:1800:2900:4400:6400:9000:12800:17000:22000:27800:34000:41000:48500:56500:"
        "65250:74500:85000:100000";
    std::int32_t WIN_MATCH_XP = 200;    // online match, 1st place; trick game won
    std::int32_t WIN_MATCH_XP_2 = 100;  // online match, 2nd place
    std::int32_t WIN_MATCH_XP_3 = 50;   // online match, 3rd place; trick game lost
    std::int32_t WIN_MATCH_XP_4 = 25;   // online match, 4th place
    std::int32_t BUY_10K_COIN_XP = 200;
    std::int32_t BUY_25K_COIN_XP = 350;
    std::int32_t BUY_50K_COIN_XP = 600;
    std::int32_t BUY_100K_COIN_XP = 1000;
    std::int32_t BUY_250K_COIN_XP = 1500;
    std::int32_t BUY_750K_COIN_XP = 2000;
    std::int32_t BUY_1000K_COIN_XP = 2500;
    std::int32_t BUY_NO_AD_XP = 2000;  // ad-free purchase, first time only
    std::int32_t REWARDED_AD_XP = 300;
    std::int32_t INVITE_FRIEND_XP = 300;
    std::int32_t FACEBOOK_SHARE_XP = 300;

    // Leaderboard service credentials handed to the client when the instance wakes.
    std::string leaderboardPublicKey;
    std::string leaderboardPrivateKey;
    std::string leaderboardAddress;

    // Rows asked for per list; only the first page is ever shown.
    std::int32_t LEADER_BOARD_PAGE_SIZE = 100;
    // The height each listed record adds to the rows' container.
    static constexpr float ROW_HEIGHT = 190;
    // A shown name is cut after this many bytes (never inside a letter).
    static constexpr std::size_t NAME_SHOWN_BYTES = 20;

    // ---- scene references (the menu's; handed to the live instance by a later copy) ----
    ui::Text* level = nullptr;        // progress text, e.g. 250/500
    ui::Text* levelNumber = nullptr;  // caption "LEVEL 2"
    LeaderBoardSceneRefs board;
    // Pictures by avatar number, and the one for a number outside them or a missing picture.
    std::vector<std::string> avatars;
    std::string defaultAvatar = "avatar/default";
    // The tab titles' colours: selected, unselected.
    std::array<Color, 2> states{Color::rgb(0xFFD839), Color::rgb(0xFFFFFF)};
    // Plays the click sound; the menu scene supplies it (sound lives above this layer).
    std::function<void()> playClick;

    // ---- leaderboard state ----
    // The panel's list was answered since the last reset (menu visit or sign-in).
    bool dataLoaded = false;
    // The highlighted tab title, or null.
    ui::Text* selectedText = nullptr;

    // The amount reward panels show when there is no progression object.
    static constexpr std::int32_t XP_WITHOUT_PROGRESSION = 300;
    // The highest level; reached at the last threshold.
    static constexpr std::int32_t MAX_LEVEL = 21;
    static constexpr float SET_LEVEL_DELAY = 1.0f;
    static constexpr std::int32_t LEVEL_UP_BONUS_COINS = 1000;

    // The live instance of this World, or null before any scene made one.
    static LeaderBoardManager* getInstance(World& world);
    static LeaderBoardManager* instance(World& world) { return getInstance(world); }

    // A progression setting of the live instance, or XP_WITHOUT_PROGRESSION when there is none:
    // xpSetting(world, &LeaderBoardManager::REWARDED_AD_XP).
    static std::int32_t xpSetting(World& world, std::int32_t LeaderBoardManager::*setting);
    // The XP setting paying match place 1..4; 0 for any other place.
    std::int32_t matchXpForPlace(int place) const;

    // Parses LEVELS into the thresholds. A text without ':' leaves them as they were; a piece
    // that is not a number is logged and the whole text is refused the same way.
    void fillLevels();
    // Parses the thresholds if needed, refreshes the caption and progress text, and has the
    // menu show a pending level-up.
    void setLevelAndXP();
    // Adds XP and raises the stored level by at most one. Returns the new total, or -1 (adding
    // nothing) while the thresholds are not loaded.
    std::int32_t UpdatePlayerXp(std::int32_t xps);

    // Saves a new coin balance to the player's leaderboard record, if the instance exists.
    static void synchPlayerCoins(World& world, std::int32_t coins);

    // ---- the leaderboard panel ----
    // Opening the panel: the own row's name and picture, then the all-time tab. Nothing once a
    // list was answered in this visit; after a failed list it loads again.
    void LoadData();
    // Tab switches (0 "alltime", 1 "today", 2 "last7days"): nothing when that tab is already
    // highlighted; else a click, the highlight, an empty list, the own rank and the list.
    void GetAllTimeLeaderBoard();
    void GetTodaysLeaderBoard();
    void GetWeeklyLeaderBoard();
    // "-" for the own rank and points, no rows, the loader shown.
    void clearList();
    // The own row (signed in: asked of the service) or the sign-in prompt (guest).
    void GetPlayerRank(const std::string& mode);
    void loadList(const std::string& mode);
    void ListResponseCallback(const LeaderboardList& list);
    void PlayerRankResponse(const LeaderboardRank& rank);
    // A built-in avatar by number, the network's picture of record.playerId for -1, and the
    // default picture for any other number or when there is no id to ask for.
    void loadAvatar(ui::Image* view, std::int32_t avatarId, const LeaderboardRecord& record);
    // Forgets the highlighted tab and the loaded list (at sign-in).
    void ResetLoaderFlag();
    // Appends a line to the on-screen log when there is one; always to the World's log.
    void logMessage(const std::string& message);
    // Diagnostics: logs the first 10 records; saves a fixed test record.
    void ShowScores();
    void addToLeaderBoard(std::int32_t scored);

    // ---- the restore at sign-in ----
    // Asks for the signed-in player's record; its answer restores the progress. A failed
    // answer changes nothing, holds every save back and is tried again at the next sign-in or
    // menu visit.
    void GetUserScore();
    void GetUserDataCallback(const LeaderboardList& list, const std::string& userId);
    bool restorePending() const { return restorePending_; }
    // 1 + the position of the first threshold >= points; one above the last when none is.
    static std::int32_t restoredLevel(const std::vector<std::int32_t>& thresholds, std::int64_t points);

    // ---- saves of the player's record (nothing unless signed in) ----
    void UpdatePlayerDetail(const std::string& name, std::int32_t avatar);
    void UpdatePlayerCoins(std::int32_t coins);
    void saveXpAndLevels(std::int32_t xp);
    // Resets the service's record (the device's values stay).
    void Clear();
    // A save is out; newer ones wait (the latest only) until it is answered.
    bool saveInFlight() const { return saveInFlight_; }

    // ---- what the menu shows ----
    bool levelsLoaded() const { return levels_.has_value(); }
    const std::vector<std::int32_t>& levels() const;
    // The level shown for the stored XP: 1 + the number of thresholds reached, at most the
    // number of thresholds; 1 while the thresholds are not loaded.
    std::int32_t displayedLevel();
    // The stored XP (never negative).
    std::int32_t currentXp();
    // The threshold shown after the XP: the next to reach, or the last one at the top; 0 while
    // the thresholds are not loaded.
    std::int32_t nextLevelXp();

    // ---- the level-up popup (the menu's) ----
    // True while a level gained has not been collected yet; does not clear it, so a popup
    // closed by leaving the menu comes back.
    static bool CanShowLevelUp(World& world);
    // Clears the pending level-up and pays LEVEL_UP_BONUS_COINS. Returns the new balance.
    static std::int32_t CollectLevelUpCoins(World& world);
    // The stored "level", clamped to 1..MAX_LEVEL.
    static std::int32_t storedLevel(World& world);

    // Pure parts of the arithmetic, for callers that have no World.
    // The thresholds of a LEVELS text, or nothing when it has no ':' or a piece is no number.
    static std::optional<std::vector<std::int32_t>> parseLevels(const std::string& text);
    static std::int32_t levelForXp(const std::vector<std::int32_t>& thresholds, std::int32_t xp);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void handOverTo(LeaderBoardManager& live);
    void watchSceneReferences();
    void forgetSceneReferences();
    // A new set of scene references (or none): answers for the old ones are dropped.
    void newVisit();

    // The tab switch; reload switches even to the highlighted tab, and without a click: it is
    // the panel opening, whose button has clicked already.
    void switchTab(int tab, const char* mode, bool reload);
    void placeRow(GameObject* row, const LeaderboardRecord& record, int position);
    void restoreFrom(const LeaderboardRecord& record);

    // The record with the device's values and the user id; the name and avatar as given.
    LeaderboardRecord playerRecord(std::string name, std::int32_t xp, std::int32_t coins,
                                   std::int32_t avatar);
    // Sends the record, or keeps it as the one to send once the save in flight is answered.
    void saveRecord(LeaderboardRecord record);
    void sendPendingSave();

    std::string storedName(const std::string& otherwise);
    std::int32_t storedInt(std::string_view key, std::int32_t otherwise);
    // The signed-in user's id; empty for a guest.
    std::string signedInUser();

    friend class LeaderBoardSceneWatch;

    std::optional<std::vector<std::int32_t>> levels_;
    PrefsOrDefaults prefs_{"LeaderBoardManager"};

    // Answers hold a weak copy: once this manager is gone they are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Bumped whenever the scene references change (menu visit, scene left).
    std::uint64_t visit_ = 0;
    // Bumped at every tab switch and reset: a list or rank answer of an older one is dropped.
    std::uint64_t listGeneration_ = 0;
    int selectedTab_ = -1;

    bool restorePending_ = false;
    std::uint64_t restoreGeneration_ = 0;

    bool saveInFlight_ = false;
    std::optional<LeaderboardRecord> pendingSave_;
};

}  // namespace zc
