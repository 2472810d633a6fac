// The main menu's controller: the game modes, the stakes, private room codes, the coin shop,
// rewards, settings, leaderboards, the update check and the level-up popup.
//
// It writes the player's choices into the play settings (LevelManager) and loads the scene of
// the chosen game. The screens are plain panels switched on and off; the scene supplies every
// panel, text and button (MenuSceneRefs) and binds the buttons to the handlers below. A
// reference the scene left out is skipped, never a crash.
//
// The balance is read from the preference store at each start button press, so coins bought
// or won while the menu is open count at once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "menu/MenuLinks.h"
#include "monetisation/AdScreens.h"
#include "monetisation/MonetizeManager.h"
#include "monetisation/PurchasePresenter.h"
#include "progression/AppVersion.h"
#include "progression/GameSettings.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefsOrDefaults.h"
#include "social/SocialMenu.h"

namespace zc {

class AdManager;
class Animator;
class GameObject;
class ParticleEffect;
namespace ui {
class Dropdown;
class Image;
class InputField;
class Text;
}  // namespace ui

// What the menu scene hands the controller. Panels are shown and hidden as a whole.
struct MenuSceneRefs {
    Animator* menuAnimator = nullptr;  // fires "fade" on most screen changes
    ui::Text* titleText = nullptr;     // "GAME MODES", "MULTIPLAYER", ...
    ui::Text* coinsText = nullptr;     // the header's balance, in the K/M format
    ui::Image* xpBar = nullptr;        // the header's progress towards the next level

    // The mode list: the plain variant and the hint that points new players to the tutorial.
    GameObject* menuPanel = nullptr;
    GameObject* menuPanelHelp = nullptr;
    GameObject* rewardStrip = nullptr;  // watch a video, invite friends
    GameObject* settingsButton = nullptr;
    GameObject* leaderBoardButton = nullptr;
    GameObject* helpButton = nullptr;
    GameObject* idleEffect = nullptr;     // the menu's ambient sparkle, off in the shop
    GameObject* coinAnimation = nullptr;  // the shop's falling coins

    // The stake panel: four highlights, its close button, the random match's play button and
    // seat drop-down, and the private match's create and join buttons (the join panel).
    GameObject* stakePanel = nullptr;
    GameObject* stakeCloseButton = nullptr;
    GameObject* bet250Selected = nullptr;
    GameObject* bet500Selected = nullptr;
    GameObject* bet1000Selected = nullptr;
    GameObject* bet2500Selected = nullptr;
    GameObject* playButton = nullptr;
    GameObject* joinPanel = nullptr;
    GameObject* createRoomButton = nullptr;
    ui::Dropdown* playersDropDown = nullptr;

    GameObject* roomCodePanel = nullptr;
    ui::InputField* roomCodeField = nullptr;

    GameObject* noCoinsAlert = nullptr;
    ui::Text* noCoinsText = nullptr;
    GameObject* quitPanel = nullptr;
    GameObject* forceUpdatePanel = nullptr;

    GameObject* shopPanel = nullptr;
    GameObject* shopCloseButton = nullptr;
    GameObject* noAdsButton = nullptr;

    GameObject* rewardPanel = nullptr;  // children "message" and "xp"
    GameObject* videoRetryPanel = nullptr;
    GameObject* videoOfferPanel = nullptr;
    ui::Text* videoOfferText = nullptr;
    ui::Text* videoOfferXpText = nullptr;
    GameObject* invitePanel = nullptr;
    ui::Text* shareXpText = nullptr;
    ui::Text* inviteXpText = nullptr;

    GameObject* settingsPanel = nullptr;
    ui::Image* audioToggle = nullptr;
    ui::Image* vibrationToggle = nullptr;
    GameObject* rateUsPanel = nullptr;
    GameObject* leaderBoardPanel = nullptr;

    GameObject* levelUpPanel = nullptr;
    GameObject* levelUpBackdrop = nullptr;
    ui::Text* levelUpNumber = nullptr;
    ParticleEffect* levelUpEffect = nullptr;
};

class MenuManager : public Component,
                    public LevelUpPresenter,
                    public SocialMenu,
                    public PurchasePresenter,
                    public AdRewardScreen {
public:
    // ---- settings (a scene may set them) ----
    // The shipped version, read when the menu opens.
    std::string AppVersion = shippedAppVersion();
    // The lowest version still allowed to play; below it the menu only offers the update.
    std::string MarketAndroidVersion = kLowestAllowedVersion;
    // The store page (the app's identifier after a prefix) and the maker's pages.
    MenuLinks links;
    // The two pictures of the sound and vibration toggles.
    Color enabledAudio = Color::rgb(0x2E9B5F);
    Color diabledAudio = Color::rgb(0x6B6B6B);
    bool showPlayersDropDown = false;
    bool canHaveFivePlayer = false;

    static constexpr std::int32_t COIN_250 = 250;
    static constexpr std::int32_t COIN_500 = 500;
    static constexpr std::int32_t COIN_1000 = 1000;
    static constexpr std::int32_t COIN_2500 = 2500;

    MenuSceneRefs scene;

    // ---- state ----
    GameObject* currentSelected = nullptr;
    // The balance shown when the menu opened, refreshed by the play button.
    std::int32_t coins = 0;
    bool isPrivateMatch = false;
    bool isBuyCoins = false;

    // ---- game modes ----
    void OnMultiplyerClicked();
    void OnPlayWithFriendsClicked();
    // A private match's room code received from outside (an invite): the private match screen
    // with the code already in the field.
    void OpenGameRoom(const std::string& roomId) override;
    void GoBackToMenu();
    void OnOfflineClicked();
    void LaunchHelpMode();
    void HelpItemClicked() { LaunchHelpMode(); }
    void OnPlayerSelected(int playerIndex);

    // ---- stakes and starting ----
    void bet250Coins() { selectStake(scene.bet250Selected); }
    void bet500Coins() { selectStake(scene.bet500Selected); }
    void bet1000Coins() { selectStake(scene.bet1000Selected); }
    void bet1500Coins() { selectStake(scene.bet2500Selected); }
    void OnBet250Clicked() { startWithStake(scene.bet250Selected); }
    void OnBet500Clicked() { startWithStake(scene.bet500Selected); }
    void OnBet1000Clicked() { startWithStake(scene.bet1000Selected); }
    void OnBet2500Clicked() { startWithStake(scene.bet2500Selected); }
    void OnPlayGameClicked();
    void OnCreateRoomClicked();
    void OnJoinRoomClicked();
    void closeEnterJoinPanel();
    void OnJoinUserEnteredRoom();
    bool coinAvailableToBetGame(std::int32_t bet);
    std::int32_t getUserSelectedBet() const;
    void setBet();

    // ---- no-coins alert ----
    void showNoCoinsAlert();
    void closeNoCoinsAlert();
    void BuyCoinsClicked();
    void WatchVideoClicked();

    // ---- coin shop ----
    void OnShowInAppPurchasePanel(bool buyCoins);
    void OnCoinsInfoClicked();
    void OnHideInAppPurchasePanel();
    void CloseInAppPurchasePanel();
    void Buy10KCoins() { forwardPurchase(&MonetizeManager::Buy10KCoins); }
    void Buy25KCoins() { forwardPurchase(&MonetizeManager::Buy25KCoins); }
    void Buy50KCoins() { forwardPurchase(&MonetizeManager::Buy50KCoins); }
    void Buy100KCoins() { forwardPurchase(&MonetizeManager::Buy100KCoins); }
    void Buy250KCoins() { forwardPurchase(&MonetizeManager::Buy250KCoins); }
    void Buy750KCoins() { forwardPurchase(&MonetizeManager::Buy750KCoins); }
    void Buy1000KCoins() { forwardPurchase(&MonetizeManager::Buy1000KCoins); }
    void BuyNoAd() { forwardPurchase(&MonetizeManager::BuyNoAd); }
    // The reward panel of a bought pack, with the XP that was credited for it.
    void handleCoinPurchase(std::int32_t boughtCoins, std::int32_t xp) override;
    void handleNoAd() override;

    // ---- rewards ----
    void showCoinRewardPanel(std::int32_t rewardCoins, std::int32_t xp) override;
    void rewardedDialogOkClicked();
    void showRewardedReTryPanel() override;
    void rewardedDialogRetryClicked();
    void watchAdClicked();
    void watchAdCloseClicked();
    void FacebooInviteClicked();
    void FacebookInviteCloseClicked();
    // The invite panel's buttons: an app request to friends, a shared post (FacebookLogin pays
    // for them when the network answers).
    void InviteFacebookFriends();
    void ShareFacebook();

    // ---- settings and links ----
    void ShowSettings();
    void CloseSettings();
    void ToggleAudio();
    void ToggleVibration();
    void LikeUs();
    void FollowUs();
    void RateUs() { UpdateApp(); }
    // The share-app text, ending with the store address (kShareUrl), to the share sheet.
    void ShareApp();
    void RestorePurchases();
    void RateUsClicked();
    void RateUsLaterClicked();
    void UpdateApp();

    // ---- leaderboards ----
    void ShowLeaderBoard();
    void HideLeaderBoard();
    // The tabs play their own click, and only when they switch.
    void OnClickAllTimeLeaderBoard() { leaderBoard(&LeaderBoardManager::GetAllTimeLeaderBoard); }
    void OnClickTodaysLeaderBoard() { leaderBoard(&LeaderBoardManager::GetTodaysLeaderBoard); }
    void OnClickWeeksLeaderBoard() { leaderBoard(&LeaderBoardManager::GetWeeklyLeaderBoard); }
    // Resets the player's service record (the device keeps its values).
    void ClearLeadeboard();

    // ---- back key ----
    void QuitGame();
    void CancelQuit();

    // ---- level-up popup ----
    void CanShowLevelUp() override;
    void CollectLevelUpCoins();

    // Shows the stored balance in the header.
    void refreshCoins();
    // The text of the no-coins alert.
    static std::string noCoinsMessage();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // Calls the adverts' operation when the advertising object exists.
    void adverts(void (AdManager::*operation)());
    void click();
    void play(std::string_view sound);
    void fade();
    void setTitle(const std::string& text);
    void hideMenuItems();
    // The mode list in the variant the "show_help" flag asks for.
    void showMenuPanel();
    void selectStake(GameObject* highlight);
    void startWithStake(GameObject* highlight);
    // Writes the mode (and stake) and loads the game's scene.
    void startMatch(GameMode mode);
    void checkUpdateNeeded();
    void showAudioPictures();
    // Calls the shop of this scene when it exists.
    void forwardPurchase(void (MonetizeManager::*operation)());
    // Calls the progression's operation when the object exists.
    void leaderBoard(void (LeaderBoardManager::*operation)());
    void openLink(const std::string& url, const char* what);
    void refreshXpBar();

    PrefsOrDefaults prefs_{"MenuManager"};
    bool opened_ = false;
};

}  // namespace zc
