// The match scene's objects as the scene builder hands them to the match controller, in a header
// of their own so that the controller's parts can take the references they draw on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/SeatRecords.h"

namespace zc {

class Animator;
class AudioSource;
class Camera;
class OfflineAvatar;
class ParticleEffect;
namespace ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace ui

// The objects of the scene the controller works with. Set by the scene builder; any of them may
// be null in a test scene, and the controller then skips what it would have shown.
struct PhotonSceneRefs {
    // Panels.
    GameObject* searchingPanel = nullptr;
    GameObject* shareRoomIdPanel = nullptr;
    GameObject* roomJoinFailedPanel = nullptr;
    ui::Text* roomJoinFailedTitle = nullptr;
    ui::Text* roomJoinFailedMessage = nullptr;
    GameObject* noInternetPanel = nullptr;
    GameObject* quitPanel = nullptr;
    GameObject* quitMenu = nullptr;  // the in-match menu button
    GameObject* chatButton = nullptr;
    // Texts.
    ui::Text* matchcode = nullptr;
    ui::Text* searchingMessage = nullptr;
    ui::Text* dealMessage = nullptr;  // the table message ("SKIP", "Creating match...")
    Animator* dealAnimator = nullptr;
    ui::Text* quitMessage = nullptr;
    ui::Text* quitSubMessage = nullptr;
    ui::Text* quitButton = nullptr;
    ui::Text* quitMenuText = nullptr;
    std::array<ui::Text*, 4> winningCoins{};
    std::array<ui::Text*, 4> winningXps{};
    ui::Text* logTextView = nullptr;
    ui::Button* playWithFriend = nullptr;
    // Built-in avatar pictures (sprite names); a bot's picture is avatars[avatarId + 1].
    std::vector<std::string> avatars;
    std::string defaultAvatar = "avatar/default";
    // Five seat views; four are kept (see Seating.cpp).
    std::vector<GamePlayerView> playerViews;
    OfflineAvatar* avatar = nullptr;

    // The table.
    std::vector<GameObject*> zentoCardsViews;          // 108 card templates by id
    std::vector<GameObject*> zentoWildCardsViews;      // coloured WILD_CARD, RED..BLUE
    std::vector<GameObject*> zentoWildFourCardsViews;  // coloured DRAW_FOUR, RED..BLUE
    GameObject* backView = nullptr;                    // the card back template
    GameObject* zentoCardContainer = nullptr;          // the local hand
    GameObject* discardContainer = nullptr;
    GameObject* deck = nullptr;  // the draw pile (tag "deck", a collider)
    GameObject* topLeftLocation = nullptr;
    GameObject* topRightLocation = nullptr;
    // The searching animations of the upper seats, switched off when the connection is lost.
    Animator* profileTopLeftAnim = nullptr;
    Animator* profileTopRightAnim = nullptr;
    Animator* canvasScaleAnimator = nullptr;
    Animator* cameraAnim = nullptr;
    Animator* leftArrowAnim = nullptr;
    Animator* rightArrowAnim = nullptr;
    GameObject* cardHighlight = nullptr;  // overlay shown while the local player may play
    GameObject* colorPicker = nullptr;
    GameObject* zentoButton = nullptr;
    GameObject* challengeButton = nullptr;
    GameObject* challengePanel = nullptr;  // the draw-four answer: yes / no
    ui::Text* challengeMessage = nullptr;
    Animator* challengeMessageAnim = nullptr;
    // Particle bursts by colour RED..BLUE.
    std::array<ParticleEffect*, 4> wildParticles{};
    std::array<ParticleEffect*, 4> drawTwoParticles{};
    AudioSource* touchSound = nullptr;  // played when a playable card is touched

    // Game over.
    GameObject* gameOverPanel = nullptr;
    ParticleEffect* gameOverParticles = nullptr;
    GameObject* resultPanel = nullptr;
    ParticleEffect* resultParticles = nullptr;
    std::array<GameObject*, 4> rankRows{};
    std::array<ui::Text*, 4> rankNames{};
    ui::Text* zentoCoins = nullptr;
    ui::Text* zentoXps = nullptr;
    GameObject* doubleCoinsControl = nullptr;
    GameObject* rewardedVideoControl = nullptr;
    ui::Text* rewardedVideoText = nullptr;
    GameObject* coinRewardPanel = nullptr;
    GameObject* retryPanel = nullptr;
    std::array<GameObject*, 4> podium{};  // firstPlayerPosition .. fourthPlayerPosition
    // What the game-over panel shows for each place (a step, or the fourth place's label);
    // only the places of the players who sat at the table show.
    std::array<GameObject*, 4> podiumPlaces{};

    // ---- chat, mute and the in-match menu (ChatAndMenus.cpp) ----
    GameObject* chatMessagePanel = nullptr;  // the quick messages and the typed one
    GameObject* chatCloseButton = nullptr;   // takes the chat button's place while the panel is open
    ui::InputField* messageBox = nullptr;
    GameObject* sendMessageButton = nullptr;
    GameObject* mutePanel = nullptr;
    ui::Text* muteButton = nullptr;       // the label of the panel's button: "MUTE" or "UNMUTE"
    ui::Text* muteDetail = nullptr;       // rich text: the seat's name is coloured
    GameObject* quitMenuPanel = nullptr;  // opened by the quitMenu button; quitMenuText is in it
};

}  // namespace zc
