// The match controller of the main game: one per device, in the scene "multiplayer".
//
// It connects to the room service, enters a room as the game mode asks, seats the people who
// arrive and (in a random match) the bots, deals on the master, and keeps this device's copy of
// the table (`table`, a ZentoTable) equal to every other device's by applying the match events
// in the order the room delivers them. The rules themselves are free functions in rules/: a
// handler calls one, gets back what happened (a StepResult) and does the side effects here:
// sends, sounds, card objects and their motions, views.
//
// The definitions are split by concern:
//   MatchLifecycle.cpp   hooks, connecting, entering rooms, arrivals, the buttons, leaving
//   Seating.cpp          seat views, names and pictures
//   Dealing.cpp          the deal, its receipt, the first card, the bet
//   BotFillIn.cpp        bots joining a random match
//   Departures.cpp       people leaving, the master role moving, the local connection lost
//   EventDispatch.cpp    decoding and routing the events, sending StepResults
//   PlayHandlers.cpp     turns, plays, wilds, draw twos, time-outs
//   DrawHandlers.cpp     drawing from the deck
//   CallHandlers.cpp     the ZENTO call and the draw-four challenge
//   BotTurns.cpp         the master playing for the bots
//   GameOver.cpp         ranking, payouts, the result panel
//   LocalPlay.cpp        the local player's pointer, the colour picker
//   HandViews.cpp        card objects, hand layouts, the discard pile's look
//   ChatAndMenus.cpp     chat, muting a seat, the in-match menu, the panels over the table
//
// Its state beside the table is held by parts with headers of their own, made in MatchParts.cpp;
// only the files that use a part include its header, so a change to one rebuilds its users only:
//   MatchChat.h          the chat and mute panels, the muted seats
//   MatchSeats.h         waiting-room slots, the seat views and their drawing, the dealt seats'
//                        records, the turn ring, the bots' identities
//   LocalHand.h          the local hand's card objects, the touched card, the wild being played,
//                        the card motion
//   RoomVisit.h          listening to the room service, the room code, reconnections, leaving
//   MasterRole.h         who is master, the people who left, what the old master owed, the
//                        master's restock and silent-mover watch
//
// Every device runs the same handlers; only the master sends what the master decides (the
// deal, turn announcements, bot moves), and only the mover sends what its player did.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "match/EventCodec.h"
#include "match/PhotonSceneRefs.h"
#include "match/SeatRecords.h"
#include "match/TurnTimer.h"
#include "monetisation/AdScreens.h"
#include "rules/Announcements.h"
#include "rules/BotPlayer.h"
#include "rules/CallAndChallenge.h"
#include "rules/CardTable.h"
#include "rules/MatchEvent.h"
#include "rules/ZentoTable.h"
#include "services/rooms/RoomService.h"
#include "table/EngineRandomSource.h"

namespace zc {

class MasterRole;
class MatchChat;
class CardMotion;
class LocalHand;
class MatchSeats;
class RoomVisit;

class PhotonManager : public Component,
                      public rooms::RoomListener,
                      public TurnTimerListener,
                      public MatchAdScreen {
public:
    PhotonManager();
    ~PhotonManager() override;

    // ---- tuning (the scene may set them) ----
    std::string _gameVersion = "zento_dev";
    std::int32_t BOTS_START_TIME = 15;
    float TURN_DELAY = 60.0f;
    std::int32_t TOTAL_ZENTO_CARDS_TO_EACH_PLAYER = 7;
    std::int32_t BOT_DELAY_MIN = 5;
    std::int32_t BOT_DELAY_MAX = 10;
    float SHOW_GAME_OVER_SCREEN = 5.0f;
    float CAMERA_SHAKE_DELAY = 0.5f;
    std::uint8_t maxPlayers = 4;

    static constexpr std::int32_t ROOM_ID_DOESNT_EXISTS = -1;
    static constexpr const char* GAME_STARTING = "Starting the game...\nPlease wait";
    static constexpr float CHALLENGE_BUTTON_SECONDS = 5.0f;
    // How long past the turn time the master waits for a silent mover's device before it ends
    // the turn itself: room clocks and links run a little apart.
    static constexpr float SILENT_MOVER_GRACE = 5.0f;

    PhotonSceneRefs scene;
    // The card attributes the rules read; the scene's templates are built from the same table.
    const CardTable* cardTable = &CardTable::standard();

    // ---- button handlers (bound by the scene) ----
    void PlayWithFriends();
    // The room code as a share text, through the scene's ShareManager.
    void ShareMatchCode();
    // A signed-in player's invite: an app request carrying the room code as its data, to one
    // friend. A guest's shares the code as text, like ShareMatchCode.
    void ShareMatchCodeFacebook();
    void QuitGame();
    void QuitOkClicked();
    void QuitCancelClicked();
    void GoBackToMenu();
    void LeaveAndGoHome();
    void OnRoomError();
    void NoInternetOkClicked();
    void NoInternetOfflineClicked();
    void OnRedColorSelected();
    void OnYellowColorSelected();
    void OnGreenColorSelected();
    void OnBlueColorSelected();
    void SayZENTOClicked();
    void ChallengeZentoPlayer();
    void ChallengeYesClicked();
    void ChallengeNoClicked();
    void DoubleRewardCoins();
    void ShowRewardedVideo();
    void rewardedDialogRetryClicked();
    void rewardedDialogOkClicked();
    void ShareScore();

    // ---- what the adverts ask of the result panel (GameOver.cpp) ----
    void showRewardedReTryPanel() override;
    void showCoinRewardPanel(std::int32_t coins, std::int32_t xp) override;
    std::int32_t doubledPrize() const override;
    void showDoubledCoins(std::int32_t coins, std::int32_t xp) override;

    // ---- chat, mute and the in-match menu (ChatAndMenus.cpp) ----
    // Typed messages in random matches too; otherwise those offer the quick messages only.
    bool showCustomMessages = false;
    // The longest chat message in characters (code points): the input field's limit, and what a
    // received message is cut to so a peer cannot fill the bubble.
    static constexpr std::size_t CHAT_MESSAGE_CHARS = 80;
    void OnClickSendMessage();
    void sendChatMessage(const ui::Text* label);  // a quick message: the pressed button's label
    void sendChatMessage();                       // the typed message of messageBox
    void sendChat(const std::string& message);
    void CloseChatWindow();
    void OnShowMutePanel(GameObject* chatMessageUI);  // the tapped seat's bubble
    void MutePlayer();
    void CloseMutePanel();
    void OnMenuClick();
    void OnMenuOutsideClick();
    void OnMenuQuitClick();
    void OnMenuCancelClick();
    bool isMuted(std::int32_t playerId) const;

    // ---- what tests, the simulator and the auto-player read ----
    const ZentoTable& table() const { return table_; }
    std::int32_t thisPlayerId() const { return thisPlayerId_; }
    bool isGameStarted() const { return IsGameStarted; }
    bool isGameOver() const { return IsGameOver; }
    bool isLocalTurn() const { return isZentoPlayerTurn; }
    bool isMaster() const;
    std::int32_t roomCode() const;
    const std::vector<GamePlayer>& waitingSlots() const;
    const std::vector<std::int32_t>& seatOrder() const { return table_.zentoPlayers; }
    const std::map<std::int32_t, OfflinePlayer>& botIdentities() const;
    const std::map<std::int32_t, GamePlayerInfo>& seats() const;
    const std::map<std::int32_t, GameObject*>& handObjects() const;
    const std::vector<GameObject*>& playableObjects() const;
    const CardMotion& motion() const;
    const std::vector<GamePlayerView>& views() const;
    const std::vector<std::int32_t>& ranking() const { return ranking_; }
    // This device was made master by the room service and has not yet taken over a pending turn.
    bool isNewMasterPending() const;
    // The bot that took over a departed person's seat; 0 when the person held none.
    std::int32_t botForDeparted(std::int32_t playerId) const;
    std::int32_t wonCoinsAmount() const { return wonCoins; }
    bool colorPickerOpen() const;
    bool challengePanelOpen() const;
    bool challengeButtonShown() const;
    bool zentoButtonShown() const;
    // Events handled and raised by this device, for divergence checks: tables are comparable
    // when every device has handled every event raised in the room.
    long long eventsHandled() const { return eventsHandled_; }
    long long eventsRaised() const { return eventsRaised_; }
    // Events from the room that this device refused (dropped at the door, or not allowed by
    // the rules for the table as it stood); every device refuses the same ones.
    long long eventsRefused() const { return eventsRefused_; }
    // A step of the table is due on this device without an event (the first card waits for its
    // flight): copies are not comparable until it has run.
    bool tableSettling() const { return IsBeginCard || isInvoking("beginGame"); }
    bool IsAnyPanelOpen() const;
    std::string getPlayerName(std::int32_t id) const;

    // ---- operations named by the rules of the game ----
    void Connect();
    void createRoom();
    void distributeZentoCards();
    void onlinePlayersNotFound();
    void AddOfflinePlayer();
    void handleZentoEvent(const MatchEvent& event, std::int32_t senderId);
    void DrawCardFromDeck();
    void pushZentoCard(std::int32_t zentoCard, GameObject* pushedZentoCard);
    void sendZentoCard(std::int32_t zentoCard, GameObject* pushedZentoCard);
    void showColorSelector(std::int32_t zentoCard);
    void showColorSelector(std::int32_t zentoCard, GameObject* pushedZentoCard);
    void OnColorSelected();
    void onSelectedColor(std::int32_t color);
    void sendWildCards(std::int32_t zentoCard);
    bool checkPlayerHasSameColorCards(std::int32_t playerId, const Card& zentoCard) const;
    void GameOver(std::int32_t playerId);
    void ShowGameOver();

    // ---- room-service notices ----
    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(const std::string& reason) override;
    void OnJoinRandomFailed(const std::string& reason) override;
    void OnJoinRoomFailed(const std::string& reason) override;
    void OnPlayerEnteredRoom(const rooms::PlayerRecord& player) override;
    void OnPlayerLeftRoom(const rooms::PlayerRecord& player) override;
    void OnMasterClientSwitched(const rooms::PlayerRecord& newMaster) override;
    void OnDisconnected(rooms::DisconnectCause cause) override;
    void OnLeftRoom() override;
    void OnEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderActor) override;
    void OnTurnTimeEnds() override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    // No new turn to watch, and no card flight that ends in the next step (a flight under way
    // goes on in stepSkippedFrame; its end is a frame that runs).
    bool idle() const override;
    std::optional<double> wakeAt() const override;
    void stepSkippedFrame() override;
    // The ring's fill as the last of the frames left out would have drawn it.
    void framesSkipped(long long) override { showRingLeft(); }
    void onDestroy() override;

private:
    // ---- lifecycle (MatchLifecycle.cpp) ----
    void showRingLeft();
    rooms::RoomService* rooms() const;
    void playSound(std::string_view id);
    void stopSound(std::string_view id);
    void logLine(const std::string& text);
    // Events and presses the table refused: a warning, as they point at a peer or a fault.
    void warnLine(const std::string& text);
    void appendToLogView(const std::string& text);
    void fillPrizeTable();
    void setRoomClosed();
    std::int32_t gameBet() const;
    int roomPlayerCount() const;
    std::optional<rooms::PlayerRecord> roomPlayer(std::int32_t id) const;
    void showTableMessage(const std::string& text);
    Vec3 canvasToWorld(Vec2 canvasPoint) const;
    bool takeWaitingSlot(std::int32_t playerId);
    std::string roomName() const;
    std::string matchCodeShareText() const;

    // ---- seating (Seating.cpp) ----
    void arrangeViews();
    int rotatedView(int position, int localPosition) const;
    void showPlayerInView(int viewIndex, const rooms::PlayerRecord& player);
    void showEmptyView(int viewIndex);
    void showWaitingSlot(int slot);
    void redrawWaitingSlots();
    void showPlayersOnEntry();
    void assignPlayerViews();
    GamePlayerInfo infoFromView(const GamePlayerView& view, std::int32_t playerId);
    void setProfilePicture(const std::optional<rooms::PlayerRecord>& player, ui::Image* image);
    void loadFacebookProfile();
    void showBotInView(std::int32_t botId);
    int localWaitingSlot() const;
    void fetchProfilePic(const std::string& path, ui::Image* image);

    // ---- dealing (Dealing.cpp) ----
    void onPlayerCards(const SendPlayerZentoCards& e);
    void onDrawPile(const SendDrawPile& e);
    void onBeginGame();
    void AssignOtherPlayerCards();
    void onDrawnBeginCard(const DrawnBeginCard& e);
    void beginGame();
    void deductBetCoins();
    void onFirstCardArrived();

    // ---- bots joining (BotFillIn.cpp) ----
    void onOfflinePlayerJoined(const OfflinePlayerJoined& e);

    // ---- departures (Departures.cpp) ----
    // Before the deal: the leaver's slot goes and nobody takes its place.
    void leaveWaitingRoom(const rooms::PlayerRecord& leaver);
    void HandlePlayerDisconnect(std::int32_t leaverId);
    void HandlePlayerDisconnetWithBots(const rooms::PlayerRecord& leaver);
    void restartBotWait();
    void moveSeatToBot(std::int32_t leaverId, std::int32_t botId);
    void takeOverPendingTurn(std::int32_t botId);
    void botMovesNow(std::int32_t botId);
    void announceUnannouncedTurn();
    void sendOwedMasterSends();
    void takeOverAfterFirstCard();
    bool seatsDealt() const { return IsGameStarted || seatListArrived_; }
    bool someoneHasFinished() const;
    bool drawFourAnswerPending() const;
    bool isFirstCardColourPending() const;
    // Events sent before their sender heard of a departure may still name the leaver: they are
    // meant for whoever holds that seat now.
    void redirectDeparted(MatchEvent& event);

    // ---- events (EventDispatch.cpp) ----
    DecodeContext decodeContext();
    // Sends an event once it passes the receivers' checks; false when refused (and logged).
    bool raise(const MatchEvent& event);
    void sendResult(const StepResult& result);
    void showMessages(const StepResult& result);
    // Logs and counts a step that refused its input; a correction is counted as a refusal too.
    bool rejectIfIgnored(const StepResult& result, std::string_view what);
    // An event this device will not apply: logged as a warning and counted (eventsRefused).
    void refuseEvent(const std::string& text);
    std::optional<std::string> permitRefusalFor(std::uint8_t code, const rooms::Payload& payload,
                                                const MatchEvent& event, std::int32_t senderId,
                                                bool fromMaster) const;
    // Runs at once what this device's first-card flight still owes the table.
    void settleFirstCard();

    // ---- the master's duties that keep a match going (MasterDuties.cpp) ----
    // A copy of the table for a step that decides and sends (a draw, an answer, a bot's move):
    // the table itself changes only when the events come back, on every device alike.
    ZentoTable actingCopy() const;
    bool matchInPlay() const;
    void restockDrawPile();
    void noteTurnStarted();
    void watchSilentMover();
    void silentMoverTimeOut(long long turn);

    // ---- plays and turns (PlayHandlers.cpp) ----
    void onPlayerTurn(const PlayerTurn& e);
    void onHighlightCard(const HighlightCard& e);
    void onPushedZentoCard(const PushedZentoCard& e);
    void afterPlayEffect(const StepResult& result, std::int32_t playerId);
    void onPushedWild(const PushedWildCard& e);
    void onPushedWild(const PushedWildFourCard& e);
    void afterPushedWild(const StepResult& result, std::int32_t playerId, std::int32_t cardId,
                         std::int32_t color, bool drawFour);
    void onDrawTwoCard(const DrawTwoCard& e);
    void onChooseColor(std::int32_t chooserId);
    void onColorChoosen(const ColorChoosen& e);
    void onPlayerSkipped(std::int32_t playerId);
    void onPlayerTurnEnds(const PlayerTurnEnds& e);
    void applyTurnResult(const StepResult& result);
    void resetPlayerHighlighter(std::int32_t playerId);
    void setHighlighter(std::int32_t playerId, bool on);
    void attachRing(std::int32_t playerId);
    void releaseRing();
    void flipArrows();
    void shakeCamera();
    void runLocalPlayTest(std::int32_t color, std::int32_t value, bool horizontal);

    // ---- drawing (DrawHandlers.cpp) ----
    void onFromDeckToPlayer(const FromDeckToPlayer& e);
    void onFromDeckToDiscardPile(const FromDeckToDiscardPile& e);

    // ---- call and challenge (CallHandlers.cpp) ----
    void onSayZento(const SayZento& e);
    void onZentoMessage(const SendZentoMessage& e);
    void ChatZentoMessage(const std::string& message, std::int32_t senderId);
    void CanChallengeZentoPlayer(std::int32_t playerId);
    void HideChallengeButton();
    void onChallengeZentoPlayer(const struct ChallengeZentoPlayer& e);
    // `event` is the penalty itself, of the code given, naming playerId and taking ids.
    void onPenaltyCards(const MatchEvent& event, std::int32_t playerId, const std::vector<std::int32_t>& ids,
                        EventCode code);
    void afterDrawFourAnswer(const DrawFourAnswer& answer, std::int32_t answererId, bool createLocalCards);

    // ---- chat (ChatAndMenus.cpp) ----
    void ChatMessage(const std::string& message, std::int32_t senderId);

    // ---- bots' turns (BotTurns.cpp) ----
    BotDelays botDelays() const { return {BOT_DELAY_MIN, BOT_DELAY_MAX}; }
    void OnBotsTurn();
    void scheduleBotTurn(std::int32_t botId);
    void scheduleBotAnswer(std::int32_t botId);
    void scheduleBotTurnAfterChallenge(std::int32_t botId);
    void sendBotMove(const BotMove& move);

    // The quit panel's and the in-match menu's words for the match as it stands now.
    void sayWhatLeavingCosts();

    // ---- game over (GameOver.cpp) ----
    void rewardPlayer(std::int32_t coins);
    void ShowRewardVideoUI();
    void showResultPanel();
    void startWinnerFlight(int place, GameObject* view, GameObject* slot);

    // ---- local play (LocalPlay.cpp) ----
    void handlePointer();
    void highlightSelectedCard();
    void releaseTouchedCard();
    void forgetTouchedCard();
    Vec3 pointerWorld() const;

    // ---- card objects and layouts (HandViews.cpp) ----
    GameObject* makeCardObject(std::int32_t cardId, GameObject* parent, Vec3 worldPosition, float rotation);
    GameObject* makeCardBack(GameObject* container);
    // Removes the objects of those cards that are not in the local hand on the table: the
    // device shows a drawn or penalty card at once, and a racing event can leave the table
    // without it.
    void dropLocalCardsNotInHand(const std::vector<std::int32_t>& cardIds);
    // Cards of the local hand that have no object yet fly in from the deck.
    void showDrawnLocalCards(std::span<const std::int32_t> cardIds);
    void addLocalCard(std::int32_t cardId);
    void addOtherSeatBacks(std::int32_t playerId, int count);
    void MoveUserCardsDownAndCircular();
    void MoveUserCardsUpAndHorizontal();
    void RePositionZentoCards(GameObject* drawnCard);
    void RePositionOtherPlayerCards(std::int32_t playerId, GameObject* newBack);
    void shiftCardsOnLargeDevice();
    void fanOutLocalHand();
    void InstantiateColoredWildDrawFourCard(std::int32_t color);
    void showColoredTop(std::int32_t color, bool drawFour);
    void putOnDiscardPile(GameObject* card);
    GameObject* lastBackOf(std::int32_t playerId) const;
    void playFromOtherSeat(std::int32_t playerId, std::int32_t cardId, bool wild);
    void playDrawnCardToPile(std::int32_t cardId);
    void destroyCard(GameObject* card);
    Vec3 deckPosition() const;
    int localPosition() const;

    // ---- state ----
    ZentoTable table_;
    std::unique_ptr<EngineRandomSource> random_;
    TurnTimer* turnManager = nullptr;

    std::int32_t thisPlayerId_ = 0;
    std::vector<std::int32_t> p1, p2, p3, p4;
    std::int32_t turnPlayerId = 0;
    bool IsGameStarted = false;
    bool IsGameOver = false;
    bool OfflinePlayerAdded = false;
    bool isRewarded = false;

    // Rules state kept on the device beside the replicated table.
    std::int32_t colorChooserPlayerId = NO_CHALLENGE_PLAYER_ID;  // -999: nobody is choosing
    bool isBeginWildCard = false;
    std::int32_t beginCard = -1;
    DrawnBeginCard content;
    bool IsBeginCard = false;
    std::int32_t gameFinishedPlayerId = 0;
    std::int32_t wonCoins = 0;
    std::vector<std::int32_t> ranking_;

    // The local player may play now.
    bool isZentoPlayerTurn = false;
    bool dealt_ = false;
    std::vector<std::int32_t> decodePlayers_;
    // The deal's seat list has arrived: from then on a seat that is left is a bot's.
    bool seatListArrived_ = false;
    // Answers of outside services test it, so none reaches a controller that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    long long eventsHandled_ = 0;
    long long eventsRaised_ = 0;
    long long eventsRefused_ = 0;
    // An event's handler is running: a refused step is a refused event, not a local press.
    bool handlingEvent_ = false;

    // ---- the parts (their own headers; built in MatchParts.cpp) ----
    std::unique_ptr<MatchChat> chat_;
    std::unique_ptr<MatchSeats> seats_;
    std::unique_ptr<LocalHand> hand_;
    std::unique_ptr<RoomVisit> visit_;
    std::unique_ptr<MasterRole> master_;
};

}  // namespace zc
