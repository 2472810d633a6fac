// The controller of the offline trick game: one per scene "offline".
//
// It deals, lays the player's cards into four suit columns, runs the tricks against the
// computer, animates every card flight on one shared clock, shows the hint panels of the
// tutorial and pays the result. Every rule decision (the deal, what may be selected, how a
// trick ends, when the game is over, every choice of the computer) is a call into the
// engine-free rules of TrickRules.h and ComputerOpponent.h; this class does the showing.
//
// The definitions are split by concern:
//   GameManagerLifecycle.cpp   hooks, sounds, the player's picture, tall screens, quit and menu
//   GameManagerDeal.cpp        the deal, the dealing routine, the opening of the first trick
//   GameManagerSelection.cpp   touches, what may be selected, playing the selected card
//   GameManagerFlights.cpp     the card flights on the shared clock
//   GameManagerTricks.cpp      resolving a trick, the computer's turns, picking up, clearing
//   GameManagerResult.cpp      game over, payout, the result panel
//   GameManagerTutorial.cpp    the opening sequence and the three play hints
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "rules/Card.h"
#include "table/EngineRandomSource.h"
#include "trickgame/ComputerOpponent.h"
#include "trickgame/TrickRules.h"

namespace zc {

class Animator;
class AudioSource;
class GameObject;
class ParticleEffect;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// The objects of the scene "offline" the controller works with, filled by the scene builder.
// Any of them may be null in a reduced test scene; the controller then skips what it would
// have shown.
struct TrickSceneRefs {
    // The player's hand: one column per suit, spades, hearts, clubs, diamonds left to right.
    GameObject* spadeContainer = nullptr;
    GameObject* heartContainer = nullptr;
    GameObject* clubesContainer = nullptr;
    GameObject* diamondContainer = nullptr;
    // The computer's hand is only shown as a row of card backs.
    GameObject* compCardContainer = nullptr;
    std::vector<GameObject*> defaultCards;
    // Points on the table.
    GameObject* cardDesitnation = nullptr;            // where the player's played card lies
    GameObject* computerCardStartLocation = nullptr;  // where the computer's cards appear
    GameObject* computerCardLocation = nullptr;       // where the computer's played card lies
    GameObject* moveContainer = nullptr;              // carries a finished trick off the table
    GameObject* cardHolder = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* pushButton = nullptr;  // the DEAL button: shown exactly while the player is to play
    GameObject* arrowImage = nullptr;
    ui::Text* dealMessage = nullptr;
    Animator* dealAnimator = nullptr;  // trigger "move" shows dealMessage for a while
    // Who took the trick just resolved, shown for a moment in DEAL's place: DEAL is hidden from
    // the player's play until the player is to play again.
    GameObject* trickTakerBanner = nullptr;
    ui::Text* trickTakerMessage = nullptr;
    Animator* animator = nullptr;  // the table's: flag "slide" carries moveContainer away
    GameObject* dealDialog = nullptr;
    AudioSource* selectSound = nullptr;  // played when a card is selected
    // The opening sequence of the tutorial.
    GameObject* initialHelpPanel = nullptr;
    GameObject* cardHelpPanel = nullptr;
    GameObject* yourCardsPanel = nullptr;
    GameObject* aceCardsPanel = nullptr;
    GameObject* dealButtonPanel = nullptr;
    // The three play hints.
    GameObject* userTurnPanel = nullptr;
    GameObject* hithelpPanel = nullptr;
    GameObject* opponentHithelpPanel = nullptr;
    // Quitting.
    GameObject* quitDialog = nullptr;
    ui::Text* quitMessage = nullptr;
    ui::Text* quitButton = nullptr;
    // The result.
    GameObject* gameOverPanel = nullptr;
    GameObject* youWinPanel = nullptr;
    ParticleEffect* winParticle = nullptr;
    GameObject* trophy = nullptr;
    ui::Text* playerName = nullptr;
    ui::Image* winProfilePic = nullptr;
    ui::Text* winCoins = nullptr;
    ui::Text* xps = nullptr;
    ui::Button* homeButton = nullptr;
    ui::Button* retryButton = nullptr;
    // The player's picture and the built-in avatars (sprite names by slot).
    ui::Image* profilePic = nullptr;
    std::vector<std::string> avatars;
    std::string defaultAvatar = "avatar/default";
    Animator* canvasScaleAnimator = nullptr;
    // The 52 card templates by card id; each carries a CardView with its suit and value.
    std::vector<GameObject*> cards;
};

// How a trick ended, for the player: who took it, or who had to pick it up after a hit.
enum class TrickTaker { PLAYER_TAKES, COMPUTER_TAKES, PLAYER_PICKS_UP, COMPUTER_PICKS_UP };
const char* trickTakerText(TrickTaker taker);

class GameManager : public Component {
public:
    // ---- table settings (the scene may set them) ----
    int TOTAL_CARDS_LOW = trick::TOTAL_CARDS_LOW;
    int TOTAL_CARDS_HIGH = trick::TOTAL_CARDS_HIGH;  // exclusive
    int TOTAL_CARDS = 42;                            // replaced when the object is created

    static constexpr float OFFSET_MOVEMENT = 0.25f;        // sideways shift of a selected card
    static constexpr float CARD_VERTICAL_OFFSET = 0.35f;   // spacing of cards in a suit column
    static constexpr float CARD_DRAG_DURATION = 0.5f;      // a played card's flight
    static constexpr float CARD_HIT_DRAG_DURATION = 2.0f;  // a hit that the computer picks up
    static constexpr float CARD_HIT_USER_DURATION = 1.0f;  // a hit that the player picks up
    static constexpr float DEAL_CARD_INTERVAL = 0.05f;     // between two laid cards
    static constexpr float TABLE_CARD_SCALE = 0.8f;        // cards lying in the middle
    static constexpr int TABLE_SORTING_ORDER = 300;        // a played card is drawn over the hand
    static constexpr std::int32_t OFFLINE_WIN_COINS = 250;
    static constexpr float TRICK_TAKER_SECONDS = 1.5f;  // how long the trick's taker shows
    static constexpr const char* DEAL_NOTE = "All cards are not distributed\n in a 2-player game";
    static constexpr const char* PROFILE_PIC_PATH =
        "me/picture?type=square&width=200&height=200&redirect=false";

    TrickSceneRefs scene;

    // A deal used instead of a random one (tests and replays set it before the deal).
    std::optional<trick::TrickDeal> presetDeal;

    // ---- the rules' state ----
    trick::Hand usercards;
    trick::Hand comcards;
    trick::SuitMemory userSuitAvailablity;
    bool isusercard = true;
    GameObject* thrownCard = nullptr;  // the card the next play must answer; null: any card
    std::optional<Card> lastUserCard;
    std::optional<Card> lastCompCard;
    GameObject* userMovedCardGO = nullptr;
    GameObject* compMovedCardGO = nullptr;
    GameObject* userTouchedCard = nullptr;
    GameObject* lastCard = nullptr;
    bool turnOne = false;
    bool userTurn = false;
    bool hittingUser = false;
    // The shared clock of the running card flights.
    float duration = 0;
    float endDuration = 0.5f;
    bool starAnimateUserCard = false;
    bool starAnimateCompCard = false;
    bool startHitDragging = false;
    Vec3 hitDesitnation;
    Vec3 hitUserDesitnation;

    // ---- tutorial flags ----
    bool firstLaunch = true;
    bool userTurnHelpShown = true;
    bool hitHelpShown = true;
    bool OpponentHitHelpShown = true;

    // ---- button handlers (bound by the scene) ----
    void pushUserCard();
    void showQuitDialog();
    void CancelQuit();
    void GoBackToMenu();
    void ReplayClicked();
    void OKDealDialogClick();
    void NextButtonHelpClicked();
    void BeginClicked();
    void OKCardHelpClick();
    void OKCardAceHelpClick();
    void OKDealButtonHelpClicked();
    void UserTurnOkClicked();
    void HitHelpOkClicked();
    void OpponentHitClicked();

    // ---- run by name after a delay ----
    void startNextRound();
    void computerRandomMove();
    void showPushControl();
    void showGameOverPanel();
    void clear();
    void resetSlider();
    void showAd();

    // ---- operations of the game flow ----
    void AddCard();
    void OnStartClicked();
    void startGame();
    bool userHasAce() const;
    bool compHasAce() const;
    void moveCompCard(std::size_t position);
    void shiftAceToRight();
    void highlightSelectedCard(GameObject* touched);
    bool IsInteractable(GameObject* touched) const;
    void shiftCard(GameObject* card);
    bool userHasThisSuit(const Card& card) const;
    std::string getDealHelpMessage() const;
    void processInput();
    bool computerMoveBasedOnUserCard();
    void hitComputer(std::int32_t userCardId);
    void hitUser(const Card& led);
    void clearCards();
    bool isGameOver();
    void updateCompCards();
    std::int32_t getCardIndex(const Card& card) const;
    int getCardIndexFromUserCards(const Card& card) const;
    GameObject* getCardContainer(const Card& card) const;
    bool IsAnyPanelOpen() const;
    void loadProfilePic();
    void shiftCardsOnLargeDevice();

    // ---- what tests and the auto-player read ----
    bool gameOver() const { return gameOver_; }
    std::optional<trick::GameResult> result() const { return result_; }
    bool dealing() const { return dealing_; }
    // The card id of a card object, or -1 for anything else.
    static std::int32_t cardIdOf(const GameObject* card);
    // The player's card objects of one suit column, bottom (highest) first.
    std::vector<GameObject*> columnCards(const Card& suitCard) const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // ---- lifecycle (GameManagerLifecycle.cpp) ----
    void playSound(std::string_view id);
    void stopSound(std::string_view id);
    std::int32_t pref(std::string_view key, std::int32_t fallback) const;
    void setPref(std::string_view key, std::int32_t value);
    void handleTouch();
    // Destroys a card object after `seconds`, forgetting every reference to it first.
    void destroyCardLater(GameObject* card, float seconds);
    void forgetCard(GameObject* card);
    // ---- deal (GameManagerDeal.cpp) ----
    Routine distributeCards();
    GameObject* addSpadeSuits(GameObject* cardTemplate, GameObject* column, int depth, std::int32_t id);
    GameObject* copyCardAt(std::int32_t id, GameObject* location);
    // ---- selection and playing (GameManagerSelection.cpp) ----
    void moveUserCard(int position);
    void moveCardsDown(const Card& played);
    std::optional<std::int32_t> thrownCardId() const;
    bool isHandCard(const GameObject* object) const;
    // ---- flights (GameManagerFlights.cpp) ----
    void startAnimateUserCard();
    void startAnimateCompCard();
    void startHitDrag(float length);
    void stopHitDrag();
    void onUserCardLanded();
    void onCompCardLanded();
    void finishCompCardFlight();
    void runFlights();
    // ---- tricks (GameManagerTricks.cpp) ----
    void dragComputerCardToCenter(std::size_t position);
    void sendCardsToUser(GameObject* column, std::size_t compPosition, std::int32_t ledId, const Card& led);
    Vec3 reorderCards(GameObject* card, GameObject* column);
    // ---- the trick's taker (GameManagerTrickCue.cpp) ----
    // Shows who took the trick `delay` seconds from now, unless the game is over by then.
    void announceTrickTaker(TrickTaker taker, float delay);
    void hideTrickTaker();
    // ---- tutorial (GameManagerTutorial.cpp) ----
    void readTutorialState();
    void maybeShowHitHelp();
    bool maybeShowUserTurnHelp();
    void maybeShowOpponentHitHelp();

    std::unique_ptr<EngineRandomSource> random_;
    bool gameOver_ = false;
    std::optional<trick::GameResult> result_;
    bool dealing_ = false;
    // Every card object this controller made and has not destroyed yet.
    std::vector<GameObject*> liveCards_;
    // Followed tricks waiting to be carried off: the player's card and the computer's.
    std::vector<std::pair<GameObject*, GameObject*>> tricksToClear_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Sets a column card's place: column-relative (0, i x 0.35, i). The deeper a card lies in its
// column the further back it is drawn, so the ace at the bottom shows whole and every card
// above it shows its top edge with the rank.
void placeInColumn(GameObject* card, int position);

}  // namespace zc
