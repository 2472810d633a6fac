// The canvas of the scene "multiplayer" apart from the seat views: table messages, match
// controls, waiting panels, game over and results, dialogs. Every button calls one handler of
// the PhotonManager; the panels start hidden except the searching banner.
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "scenes/MultiplayerBuilders.h"
#include "scenes/UiKit.h"
#include "social/ShareManager.h"

namespace zc::scenes::multiplayer {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kTopLeft{0, 0};
constexpr Vec2 kTop{0.5f, 0};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kButtonSize{220, 80};
constexpr Color kDim = Color::rgba(0x000000A0);

// A panel box centred at a canvas point; its contents are placed from its top edge.
GameObject* makeBox(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject* box = makeRect(parent, name, kTopLeft, center, size);
    addImage(box, "ui/panel", palette::kPanel);
    return box;
}

// A dialog: a dimmed full-screen backdrop that takes every click, with a box in the middle.
struct Dialog {
    GameObject* root;
    GameObject* box;
};

Dialog makeDialog(GameObject* parent, const std::string& name, Vec2 size, Vec2 center = {360, 640}) {
    GameObject* root = makeFill(parent, name);
    addImage(root, "", kDim);
    GameObject* box = makeBox(root, "Box", center, size);
    // Solid, so the cards under a dialog do not show through its text.
    box->getComponent<ui::Image>()->color = palette::kPanel.withAlpha(255);
    return {root, box};
}

ui::Text* makeTitle(GameObject* box, const std::string& text, float y, float width, float fontSize = 40) {
    ui::Text* title =
        makeText(box, "Title", text, kTop, {0, y}, {width, fontSize * 1.6f}, fontSize, palette::kTitle, true);
    title->shadow = true;
    return title;
}

ui::Text* makeNote(GameObject* box, const std::string& name, const std::string& text, float y, float width,
                   float fontSize = 28) {
    return makeText(box, name, text, kTop, {0, y}, {width, fontSize * 2.4f}, fontSize, palette::kMutedText);
}

// A direction arrow: clockwise while play goes the usual way, turned round on "reverse".
Animator* makeArrow(GameObject* parent, const std::string& name, Vec2 center) {
    GameObject* o = makeRect(parent, name, kTopLeft, center, {kArrowSize, kArrowSize});
    ui::Image* image = addImage(o, "ui/arrow-cw", Color::rgba(0xFFFFFF88));
    image->raycastTarget = false;
    auto* anim = o->addComponent<Animator>();
    anim->onBool("reverse",
                 [image](bool reversed) { image->sprite = reversed ? "ui/arrow-ccw" : "ui/arrow-cw"; });
    return anim;
}

// A message line that shows for a while on its animator's trigger; the animator sits on an
// active holder, the text below it comes and goes.
ui::Text* makeFlashMessage(GameObject* parent, const std::string& name, Vec2 center, Vec2 size,
                           float fontSize, Color color, const std::string& trigger, float seconds,
                           Animator** animOut) {
    GameObject* holder = makeRect(parent, name, kTopLeft, center, size);
    ui::Text* text = makeText(holder, "Message", "", kMiddle, {0, 0}, size, fontSize, color, true);
    text->shadow = true;
    auto* anim = holder->addComponent<Animator>();
    showOnTrigger(*anim, trigger, hidden(&text->gameObject()), seconds);
    *animOut = anim;
    return text;
}

// Lights the dots in turn while they show; a hidden banner keeps no timer going.
class SearchingTick : public Component {
public:
    std::vector<ui::Image*> dots;

protected:
    void onEnable() override {
        invokeRepeating("tick", 0, 0.35f, [this] {
            lit_ = (lit_ + 1) % int(dots.size());
            for (int i = 0; i < int(dots.size()); ++i)
                dots[std::size_t(i)]->color = i == lit_ ? palette::kTitle : palette::kMutedText.withAlpha(90);
        });
    }
    void onDisable() override { cancelInvoke("tick"); }

private:
    int lit_ = 0;
};

// The searching tick: three dots that light up in turn while the panel shows, so a waiting
// player sees that the search is alive.
void addSearchingTick(GameObject* panel, Vec2 center) {
    GameObject* row = makeRect(panel, "Tick", kTop, center, {120, 24});
    std::vector<ui::Image*> dots;
    for (int i = 0; i < 3; ++i) {
        GameObject* dot =
            makeRect(row, "Dot" + std::to_string(i), kMiddle, {-36.0f + 36.0f * float(i), 0}, {18, 18});
        dots.push_back(addImage(dot, "ui/circle", palette::kMutedText.withAlpha(90)));
        dots.back()->raycastTarget = false;
    }
    row->addComponent<SearchingTick>()->dots = std::move(dots);
}

// The colour picker: four colour buttons in a two by two grid.
void buildColorPicker(GameObject* canvas, PhotonManager* photon) {
    Dialog picker = makeDialog(canvas, "ColorPicker", {440, 460});
    makeTitle(picker.box, "Choose a colour", 50, 400, 36);
    struct Choice {
        const char* name;
        const char* label;
        void (PhotonManager::*handler)();
    };
    static constexpr Choice kChoices[4] = {{"RedButton", "Red", &PhotonManager::OnRedColorSelected},
                                           {"YellowButton", "Yellow", &PhotonManager::OnYellowColorSelected},
                                           {"GreenButton", "Green", &PhotonManager::OnGreenColorSelected},
                                           {"BlueButton", "Blue", &PhotonManager::OnBlueColorSelected}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 center{i % 2 == 0 ? -95.0f : 95.0f, i < 2 ? 180.0f : 350.0f};
        const auto handler = kChoices[i].handler;
        makeButton(picker.box, kChoices[i].name, kChoices[i].label, kTop, center, {170, 150}, kCardColours[i],
                   [photon, handler] { (photon->*handler)(); });
    }
    photon->scene.colorPicker = hidden(picker.root);
}

void buildChallengePanel(GameObject* canvas, PhotonManager* photon) {
    Dialog challenge = makeDialog(canvas, "ChallengePanel", {560, 300});
    makeTitle(challenge.box, "Challenge the draw four?", 70, 520, 36);
    makeButton(challenge.box, "YesButton", "Yes", kTop, {-130, 200}, kButtonSize, palette::kButton,
               [photon] { photon->ChallengeYesClicked(); });
    makeButton(challenge.box, "NoButton", "No", kTop, {130, 200}, kButtonSize, palette::kButtonWarm,
               [photon] { photon->ChallengeNoClicked(); });
    photon->scene.challengePanel = hidden(challenge.root);
}

void buildRankRows(GameObject* box, PhotonSceneRefs& scene) {
    makeText(box, "PlaceHeader", "Place", kTop, {-230, 110}, {120, 40}, 24, palette::kMutedText, true);
    makeText(box, "PlayerHeader", "Player", kTop, {-50, 110}, {220, 40}, 24, palette::kMutedText, true);
    makeText(box, "CoinsHeader", "Coins", kTop, {130, 110}, {130, 40}, 24, palette::kMutedText, true);
    makeText(box, "XpHeader", "XP", kTop, {245, 110}, {90, 40}, 24, palette::kMutedText, true);
    static constexpr const char* kPlaces[4] = {"1st", "2nd", "3rd", "4th"};
    for (std::size_t i = 0; i < 4; ++i) {
        const float y = 180.0f + 96.0f * float(i);
        GameObject* row = makeRect(box, "RankRow" + std::to_string(i + 1), kTop, {0, y}, {600, 84});
        addImage(row, "ui/panel", Color::rgba(0xFFFFFF1C));
        makeText(row, "Place", kPlaces[i], {0, 0.5f}, {70, 0}, {110, 60}, 34, palette::kTitle, true);
        scene.rankNames[i] =
            makeText(row, "Name", "", {0, 0.5f}, {250, 0}, {230, 60}, 28, palette::kText, true);
        addImage(makeRect(row, "Coin", {0, 0.5f}, {395, 0}, {34, 34}), "ui/coin")->raycastTarget = false;
        scene.winningCoins[i] =
            makeText(row, "Coins", "0", {0, 0.5f}, {460, 0}, {90, 60}, 28, palette::kText);
        scene.winningXps[i] = makeText(row, "Xp", "0", {0, 0.5f}, {550, 0}, {90, 60}, 28, palette::kText);
        scene.rankRows[i] = row;
    }
}

void buildResultPanel(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    Dialog result = makeDialog(canvas, "ResultPanel", {660, 1040});
    makeTitle(result.box, "Results", 60, 600, 56);
    buildRankRows(result.box, scene);

    makeText(result.box, "YouWon", "You won", kTop, {0, 590}, {400, 44}, 30, palette::kMutedText, true);
    addImage(makeRect(result.box, "Coin", kTop, {-150, 650}, {52, 52}), "ui/coin")->raycastTarget = false;
    scene.zentoCoins =
        makeText(result.box, "ZentoCoins", "0", kTop, {-50, 650}, {160, 64}, 48, palette::kTitle, true);
    scene.zentoXps =
        makeText(result.box, "ZentoXps", "0", kTop, {95, 650}, {110, 64}, 48, palette::kTitle, true);
    makeText(result.box, "XpLabel", "XP", kTop, {180, 650}, {60, 64}, 30, palette::kMutedText, true);

    ui::Button* doubleCoins =
        makeButton(result.box, "DoubleCoinsButton", "Double your coins", kTop, {0, 770}, {440, 84},
                   palette::kButtonWarm, [photon] { photon->DoubleRewardCoins(); });
    scene.doubleCoinsControl = &doubleCoins->gameObject();
    ui::Button* video =
        makeButton(result.box, "RewardedVideoButton", "Watch a video for coins", kTop, {0, 770}, {440, 84},
                   palette::kButtonWarm, [photon] { photon->ShowRewardedVideo(); });
    scene.rewardedVideoText = labelOf(video);
    scene.rewardedVideoControl = hidden(&video->gameObject());

    makeButton(result.box, "MenuButton", "Menu", kTop, {-140, 900}, kButtonSize, palette::kButton,
               [photon] { photon->LeaveAndGoHome(); });
    makeButton(result.box, "ShareButton", "Share", kTop, {140, 900}, kButtonSize, palette::kButtonAlt,
               [photon] { photon->ShareScore(); });
    scene.resultPanel = hidden(result.root);
}

}  // namespace

// ---------------------------------------------------------------- looks

void animateFor(Animator& anim, const std::string& name, float seconds, std::function<void(float)> apply) {
    anim.cancelInvoke(name);
    apply(0);
    Animator* a = &anim;
    const double start = anim.world().time();
    anim.invokeRepeating(name, kFrame, kFrame, [a, name, start, seconds, apply] {
        const float t = seconds > 0 ? clamp01(float((a->world().time() - start) / seconds)) : 1.0f;
        apply(t);
        if (t >= 1) a->cancelInvoke(name);
    });
}

void showOnTrigger(Animator& anim, const std::string& trigger, GameObject* object, float seconds) {
    Animator* a = &anim;
    anim.onTrigger(trigger, [a, trigger, object, seconds] {
        object->setActive(true);
        animateFor(*a, trigger + ".pop", 0.2f, [object](float t) {
            const float s = 1.25f - 0.25f * t;
            object->transform().localScale = {s, s};
        });
        a->cancelInvoke(trigger + ".hide");
        a->invoke(trigger + ".hide", seconds, [object] { object->setActive(false); });
    });
}

// ---------------------------------------------------------------- builders

void buildTableHud(GameObject* canvas, PhotonSceneRefs& scene) {
    GameObject* hud = makeFill(canvas, "TableHud");
    // The band under the piles, canvas y 765 to 835: the arrows at its ends, ZENTO and CATCH!
    // between them, all clear of the playable cards, which rise to y 864.
    scene.leftArrowAnim = makeArrow(hud, "LeftArrow", kLeftArrowPlace);
    scene.rightArrowAnim = makeArrow(hud, "RightArrow", kRightArrowPlace);
    // Just above the piles: under the side seats' chat bubbles, which sit beside their pictures,
    // and narrower than the gap between the side fans, so a message never runs over a name or a
    // bubble.
    scene.dealMessage = makeFlashMessage(hud, "TableMessage", {360, 463}, {340, 74}, 32, palette::kTitle,
                                         "move", 2.0f, &scene.dealAnimator);
    scene.challengeMessage =
        makeFlashMessage(hud, "ChallengeMessage", {360, 731}, {440, 50}, 30, palette::kText, "show_challenge",
                         2.5f, &scene.challengeMessageAnim);
    // Diagnostic lines only; never shown to players.
    scene.logTextView =
        makeText(hud, "LogText", "", kTopLeft, {360, 1266}, {700, 20}, 12, palette::kMutedText);
    scene.logTextView->gameObject().setActive(false);
}

void buildGameOverPanel(GameObject* canvas, PhotonSceneRefs& scene) {
    GameObject* panel = makeFill(canvas, "GameOverPanel");
    // Darker than a dialog's backdrop: the podium is the picture now, not the cards under it.
    addImage(panel, "", Color::rgba(0x061410E0));
    makeTitle(panel, "Game Over", 170, 640, 72);
    // The podium's steps under the first three places; the seat views fly onto them.
    constexpr float kFloor = 720;
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec2 place = kPodiumPlaces[i];
        const float top = place.y + 95;
        GameObject* step = makeRect(panel, "Step" + std::to_string(i + 1), kTopLeft,
                                    {place.x, (top + kFloor) / 2}, {170, kFloor - top});
        addImage(step, "ui/panel", i == 0 ? palette::kButtonWarm : palette::kButton);
        makeText(step, "Place", std::to_string(i + 1), kMiddle, {0, 0}, {160, 80}, 60, palette::kText, true)
            ->shadow = true;
        scene.podiumPlaces[i] = step;
    }
    scene.podiumPlaces[3] =
        &makeText(panel, "FourthPlace", "4th", kTopLeft, {kPodiumPlaces[3].x, kPodiumPlaces[3].y - 110},
                  {160, 50}, 34, palette::kMutedText, true)
             ->gameObject();
    scene.gameOverPanel = hidden(panel);
}

void buildMatchControls(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    ui::Button* menu = makeButton(canvas, "QuitMenu", "Menu", kTopLeft, {70, 42}, {120, 56},
                                  palette::kButtonAlt, [photon] { photon->OnMenuClick(); });
    scene.quitMenu = &menu->gameObject();
    // Shown by the controller at the deal; it opens the chat panel (built with the dialogs).
    scene.chatButton = hidden(
        &makeButton(canvas, "ChatButton", "Chat", kTopLeft, {650, 42}, {120, 56}, palette::kButtonAlt, {})
             ->gameObject());

    scene.zentoButton =
        hidden(&makeButton(canvas, "ZentoButton", "Say ZENTO", kTopLeft, {470, 800}, {230, 70},
                           palette::kButtonWarm, [photon] { photon->SayZENTOClicked(); })
                    ->gameObject());
    scene.challengeButton =
        hidden(&makeButton(canvas, "ChallengeButton", "CATCH!", kTopLeft, {255, 800}, {190, 70},
                           Color::rgb(0xC8402F), [photon] { photon->ChallengeZentoPlayer(); })
                    ->gameObject());
    buildColorPicker(canvas, photon);
    buildChallengePanel(canvas, photon);
}

void buildWaitingPanels(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    // A banner above the local seat rather than a dialog: the seats fill in while players
    // arrive, and a private match's code panel fits above it.
    GameObject* searching = makeBox(canvas, "SearchingPanel", {360, 990}, {540, 140});
    scene.searchingMessage = makeText(searching, "SearchingMessage", "Searching For Players...", kTop,
                                      {0, 56}, {500, 96}, 34, palette::kText, true);
    addSearchingTick(searching, {0, 112});
    scene.searchingPanel = searching;

    // As wide as the gap between the side seats' pictures, which stay in sight beside it.
    GameObject* share = makeBox(canvas, "ShareRoomIdPanel", {360, 520}, {440, 380});
    // Solid: the draw pile lies under it and must not show through the code.
    share->getComponent<ui::Image>()->color = palette::kPanel.withAlpha(255);
    makeTitle(share, "Private match", 45, 420, 36);
    makeNote(share, "Hint", "Give this code to your friends", 95, 420, 24);
    scene.matchcode =
        makeText(share, "MatchCode", "----", kTop, {0, 170}, {400, 100}, 84, palette::kTitle, true);
    scene.matchcode->shadow = true;
    // The controller makes it clickable once a friend is in the room.
    scene.playWithFriend = makeButton(share, "StartButton", "Start", kTop, {0, 262}, {300, 76},
                                      palette::kButton, [photon] { photon->PlayWithFriends(); });
    scene.playWithFriend->interactable = false;
    makeButton(share, "ShareButton", "Share", kTop, {-103, 338}, {186, 60}, palette::kButtonAlt,
               [photon] { photon->ShareMatchCode(); });
    // A signed-in player's invite carries the code to a friend; a guest's shares it as text.
    makeButton(share, "InviteButton", "Invite", kTop, {103, 338}, {186, 60}, palette::kButtonAlt,
               [photon] { photon->ShareMatchCodeFacebook(); });
    scene.shareRoomIdPanel = hidden(share);
    // The scene's share texts (this panel's code, the result's score) go out through it.
    canvas->addComponent<ShareManager>();
}

void buildResultPanels(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    buildResultPanel(canvas, photon);

    Dialog reward = makeDialog(canvas, "CoinRewardPanel", {520, 380});
    makeTitle(reward.box, "Reward", 50, 460);
    // The controller finds these two by name.
    makeText(reward.box, "message", "", kTop, {0, 145}, {460, 90}, 30, palette::kText);
    makeText(reward.box, "xp", "", kTop, {0, 215}, {300, 50}, 32, palette::kTitle, true);
    makeButton(reward.box, "OkButton", "OK", kTop, {0, 310}, kButtonSize, palette::kButton,
               [photon] { photon->rewardedDialogOkClicked(); });
    scene.coinRewardPanel = hidden(reward.root);

    Dialog retry = makeDialog(canvas, "RetryPanel", {520, 320});
    makeTitle(retry.box, "No video", 50, 460);
    makeNote(retry.box, "Message", "The video could not be shown. Try again later.", 130, 460);
    makeButton(retry.box, "RetryButton", "Retry", kTop, {0, 250}, kButtonSize, palette::kButton,
               [photon] { photon->rewardedDialogRetryClicked(); });
    scene.retryPanel = hidden(retry.root);
}

void buildDialogs(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;

    buildChatAndMenus(canvas, photon);

    Dialog quit = makeDialog(canvas, "QuitPanel", {560, 380});
    scene.quitMessage = makeTitle(quit.box, "Do you want to leave?", 70, 520, 38);
    scene.quitSubMessage = makeNote(quit.box, "QuitSubMessage", "You will go back to the menu.", 150, 500);
    ui::Button* quitButton = makeButton(quit.box, "QuitButton", "Quit", kTop, {-130, 290}, kButtonSize,
                                        palette::kButtonWarm, [photon] { photon->QuitOkClicked(); });
    scene.quitButton = labelOf(quitButton);
    makeButton(quit.box, "CancelButton", "Cancel", kTop, {130, 290}, kButtonSize, palette::kButton,
               [photon] { photon->QuitCancelClicked(); });
    scene.quitPanel = hidden(quit.root);

    Dialog failed = makeDialog(canvas, "RoomJoinFailedPanel", {540, 340});
    scene.roomJoinFailedTitle = makeTitle(failed.box, "Room not found", 60, 500);
    scene.roomJoinFailedMessage = makeNote(failed.box, "Message", "Check the code and try again.", 140, 480);
    makeButton(failed.box, "OkButton", "OK", kTop, {0, 260}, kButtonSize, palette::kButton,
               [photon] { photon->OnRoomError(); });
    scene.roomJoinFailedPanel = hidden(failed.root);

    Dialog offline = makeDialog(canvas, "NoInternetPanel", {560, 360});
    makeTitle(offline.box, "No connection", 60, 500);
    makeNote(offline.box, "Message", "The match server cannot be reached.", 140, 500);
    makeButton(offline.box, "OkButton", "OK", kTop, {-130, 275}, kButtonSize, palette::kButton,
               [photon] { photon->NoInternetOkClicked(); });
    makeButton(offline.box, "OfflineButton", "Play offline", kTop, {130, 275}, kButtonSize,
               palette::kButtonWarm, [photon] { photon->NoInternetOfflineClicked(); });
    scene.noInternetPanel = hidden(offline.root);
}

}  // namespace zc::scenes::multiplayer
