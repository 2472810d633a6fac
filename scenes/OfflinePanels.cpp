// The canvas of the scene "offline": the table HUD with DEAL, the tutorial and hint panels,
// the win banner, the result panel and the quit dialog. Every button calls one handler of the
// GameManager; every panel starts hidden.
//
// Panels that teach while the player keeps playing (the opening sequence, the your-turn hint)
// take no clicks except on their own button, so the cards under them can still be tapped. The
// hit hints, the result and the quit dialog sit on a dimmed backdrop that takes every click.
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/MultiplayerBuilders.h"
#include "scenes/OfflineBuilders.h"
#include "scenes/UiKit.h"
#include "trickgame/GameManager.h"

namespace zc::scenes::offline {

namespace {

constexpr Vec2 kTopLeft{0, 0};
constexpr Vec2 kTop{0.5f, 0};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Color kDim = Color::rgba(0x000000A0);
constexpr Color kHintPanel = Color::rgba(0x0E2A21F0);
// Dialogs hide what lies under them (the win banner stays up behind the result).
constexpr Color kDialogPanel = Color::rgb(0x12352A);

GameObject* makeImageRect(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 center,
                          Vec2 size, Color color = {}) {
    GameObject* o = makeRect(parent, name, kTopLeft, center, size);
    addImage(o, sprite, color)->raycastTarget = false;
    return o;
}

// A box of text with one button, placed on the design area. `blocking` puts it on a dimmed
// backdrop that takes every click; otherwise only its button takes the pointer.
GameObject* makeHint(GameObject* canvas, const std::string& name, Vec2 center, Vec2 size,
                     const std::string& title, const std::string& body, const std::string& buttonLabel,
                     std::function<void()> onClick, bool blocking) {
    GameObject* root = makeFill(canvas, name);
    if (blocking) addImage(root, "", kDim);
    GameObject* box = makeRect(root, "Box", kTopLeft, center, size);
    addImage(box, "ui/panel", kHintPanel)->raycastTarget = blocking;
    makeText(box, "Title", title, kTop, {0, 42}, {size.x - 40, 56}, 38, palette::kTitle, true)->shadow = true;
    makeText(box, "Message", body, kTop, {0, 74 + (size.y - 190) / 2}, {size.x - 60, size.y - 190}, 28,
             palette::kText);
    makeButton(box, buttonLabel + "Button", buttonLabel, {0.5f, 1}, {0, -56}, {220, 76}, palette::kButton,
               std::move(onClick));
    return hidden(root);
}

struct Dialog {
    GameObject* root;
    GameObject* box;
};

Dialog makeDialog(GameObject* canvas, const std::string& name, Vec2 size) {
    GameObject* root = makeFill(canvas, name);
    addImage(root, "", kDim);
    GameObject* box = makeRect(root, "Box", kTopLeft, {360, 640}, size);
    addImage(box, "ui/panel", kDialogPanel);
    return {root, box};
}

}  // namespace

void buildTableHud(GameObject* canvas, GameManager* game) {
    TrickSceneRefs& scene = game->scene;
    GameObject* hud = makeFill(canvas, "TableHud");

    ui::Button* close = makeButton(hud, "CloseButton", "X", kTopLeft, {58, 58}, {76, 76},
                                   palette::kButtonWarm, [game] { game->showQuitDialog(); });
    scene.closeButton = hidden(&close->gameObject());

    // The computer, top right, above its row of backs.
    makeImageRect(hud, "ComputerFrame", "ui/circle", {646, 64}, {96, 96}, Color::rgb(0x0E2A21));
    makeImageRect(hud, "ComputerPic", "avatar/7", {646, 64}, {84, 84});
    makeText(hud, "ComputerName", "Computer", kTopLeft, {520, 64}, {170, 40}, 28, palette::kText, true)
        ->shadow = true;

    // The player, beside DEAL.
    makeImageRect(hud, "ProfileFrame", "ui/circle", {86, 632}, {104, 104}, Color::rgb(0x0E2A21));
    GameObject* pic = makeImageRect(hud, "ProfilePic", "avatar/default", {86, 632}, {92, 92});
    pic->getComponent<ui::Image>()->preserveAspect = true;
    scene.profilePic = pic->getComponent<ui::Image>();
    makeText(hud, "ProfileName", "You", kTopLeft, {86, 704}, {160, 34}, 24, palette::kText, true)->shadow =
        true;

    // Glows behind DEAL once a card is selected: the next thing to press.
    GameObject* arrow = makeImageRect(hud, "ArrowImage", "ui/glow", {360, 632}, {330, 170}, palette::kTitle);
    scene.arrowImage = hidden(arrow);
    ui::Button* deal = makeButton(hud, "DealButton", "DEAL", kTopLeft, {360, 632}, {230, 86},
                                  palette::kButton, [game] { game->pushUserCard(); });
    scene.pushButton = hidden(&deal->gameObject());

    // Who took the trick: in DEAL's place, which is hidden while a trick is resolved; a little
    // to the right of it, so the longest message stays clear of the player's picture.
    GameObject* taker = makeImageRect(hud, "TrickTaker", "", {390, 632}, {470, 64}, Color::rgba(0x000000C0));
    taker->getComponent<ui::Image>()->cornerRadius = 32;
    scene.trickTakerMessage =
        makeText(taker, "Message", "", kMiddle, {0, 0}, {450, 56}, 26, palette::kTitle, true);
    scene.trickTakerMessage->richText = false;
    scene.trickTakerMessage->shadow = true;
    scene.trickTakerBanner = hidden(taker);

    // The table note: shows on "move" for a few seconds, in the band between the computer's
    // name and its row of backs, where it covers neither a card, the player's picture nor DEAL.
    GameObject* holder = makeRect(hud, "DealMessageHolder", kTopLeft, {360, 147}, {640, 66});
    auto* anim = holder->addComponent<Animator>();
    GameObject* banner =
        makeImageRect(holder, "Banner", "ui/panel", {320, 33}, {640, 66}, Color::rgba(0x000000B0));
    scene.dealMessage =
        makeText(banner, "DealMessage", "", kMiddle, {0, 0}, {620, 62}, 26, palette::kTitle, true);
    multiplayer::showOnTrigger(*anim, "move", banner, 3.0f);
    banner->setActive(false);
    scene.dealAnimator = anim;
}

void buildHelpPanels(GameObject* canvas, GameManager* game) {
    TrickSceneRefs& scene = game->scene;
    GameObject* help = makeFill(canvas, "HelpPanels");
    // Above DEAL and the hand, so both stay in sight while the hint is open.
    const Vec2 wide{640, 370};
    const Vec2 high{360, 330};
    scene.initialHelpPanel = makeHint(
        help, "InitialHelpPanel", {360, 560}, {640, 480}, "Welcome to the table!",
        "You play against the computer. Each trick, the leader plays a card and the other side "
        "answers with the same suit if it can.\nThe higher card wins and leads next.",
        "Next", [game] { game->NextButtonHelpClicked(); }, true);
    scene.cardHelpPanel = makeHint(
        help, "CardHelpPanel", {360, 560}, {640, 480}, "Hits",
        "No card of the led suit? Play any other card: that is a hit, and the leader must pick "
        "up both cards.\nEmpty your hand first to win!",
        "Begin", [game] { game->BeginClicked(); }, true);
    scene.yourCardsPanel = makeHint(
        help, "YourCardsPanel", high, wide, "Your cards",
        "Your cards are sorted by suit into four columns at the bottom, the highest card of each "
        "suit at the bottom of its column.",
        "OK", [game] { game->OKCardHelpClick(); }, false);
    scene.aceCardsPanel = makeHint(
        help, "AceCardsPanel", high, wide, "The ace of spades",
        "Whoever holds the ace of spades leads it first, and you have it! Tap it, or press OK and it "
        "is picked for you.",
        "OK", [game] { game->OKCardAceHelpClick(); }, false);
    scene.dealButtonPanel = makeHint(
        help, "DealButtonPanel", high, wide, "Play it", "Your ace is selected. Press DEAL to play it.", "OK",
        [game] { game->OKDealButtonHelpClicked(); }, false);
    scene.userTurnPanel = makeHint(
        help, "UserTurnPanel", high, wide, "Your lead",
        "You won the trick, so you lead the next one. Pick any card and press DEAL.", "OK",
        [game] { game->UserTurnOkClicked(); }, false);
    scene.hithelpPanel = makeHint(
        help, "HitHelpPanel", {360, 600}, {640, 440}, "Time to hit!",
        "You have no card of the led suit, so any card you play is a hit: the computer must "
        "pick up both cards.",
        "OK", [game] { game->HitHelpOkClicked(); }, true);
    scene.opponentHithelpPanel = makeHint(
        help, "OpponentHitHelpPanel", {360, 600}, {640, 440}, "You were hit!",
        "The computer had no card of your suit and hit you, so both cards went into your hand. "
        "You lead again.",
        "OK", [game] { game->OpponentHitClicked(); }, true);
}

void buildResultAndDialogs(GameObject* canvas, GameManager* game) {
    TrickSceneRefs& scene = game->scene;

    // The win banner over the table, before the result panel.
    GameObject* win = makeRect(canvas, "YouWinPanel", kTopLeft, {360, 470}, {600, 150});
    addImage(win, "ui/panel", Color::rgba(0x000000A8))->raycastTarget = false;
    makeText(win, "Title", "You win!", kMiddle, {0, 0}, {560, 120}, 84, palette::kTitle, true)->shadow = true;
    scene.youWinPanel = hidden(win);

    // The result.
    Dialog result = makeDialog(canvas, "GameOverPanel", {600, 760});
    makeText(result.box, "Title", "Game over", kTop, {0, 60}, {540, 70}, 52, palette::kTitle, true)->shadow =
        true;
    GameObject* trophy =
        makeImageRect(result.box, "Trophy", "ui/star", {300, 170}, {120, 120}, palette::kTitle);
    scene.trophy = trophy;
    makeImageRect(result.box, "PicFrame", "ui/circle", {300, 300}, {150, 150}, Color::rgb(0xF4F1E8));
    GameObject* pic = makeImageRect(result.box, "WinProfilePic", "avatar/default", {300, 300}, {136, 136});
    pic->getComponent<ui::Image>()->preserveAspect = true;
    scene.winProfilePic = pic->getComponent<ui::Image>();
    scene.playerName =
        makeText(result.box, "PlayerName", "", kTop, {0, 405}, {520, 50}, 36, palette::kText, true);
    makeImageRect(result.box, "Coin", "ui/coin", {190, 480}, {52, 52});
    scene.winCoins =
        makeText(result.box, "WinCoins", "", kTopLeft, {330, 480}, {240, 50}, 36, palette::kTitle, true);
    scene.winCoins->hAlign = ui::HAlign::Left;
    makeImageRect(result.box, "XpStar", "ui/star", {190, 545}, {50, 50}, Color::rgb(0x4FC3F7));
    scene.xps =
        makeText(result.box, "Xps", "", kTopLeft, {330, 545}, {240, 50}, 36, Color::rgb(0x4FC3F7), true);
    scene.xps->hAlign = ui::HAlign::Left;
    scene.homeButton = makeButton(result.box, "HomeButton", "Home", {0.5f, 1}, {-135, -80}, {230, 86},
                                  palette::kButtonAlt, [game] { game->GoBackToMenu(); });
    scene.retryButton = makeButton(result.box, "RetryButton", "Play again", {0.5f, 1}, {135, -80}, {230, 86},
                                   palette::kButton, [game] { game->ReplayClicked(); });
    scene.gameOverPanel = hidden(result.root);

    // The deal note as a dialog; the table shows it as a flash message instead.
    Dialog deal = makeDialog(canvas, "DealDialog", {560, 340});
    makeText(deal.box, "Message", GameManager::DEAL_NOTE, kTop, {0, 120}, {500, 130}, 32, palette::kText);
    makeButton(deal.box, "OkButton", "OK", {0.5f, 1}, {0, -64}, {200, 80}, palette::kButton,
               [game] { game->OKDealDialogClick(); });
    scene.dealDialog = hidden(deal.root);

    // Quitting: the message and the button's label change in the tutorial.
    Dialog quit = makeDialog(canvas, "QuitDialog", {560, 380});
    scene.quitMessage = makeText(quit.box, "QuitMessage", "Do you want to\nleave this game?", kTop, {0, 130},
                                 {500, 140}, 38, palette::kText, true);
    ui::Button* leave = makeButton(quit.box, "QuitButton", "Leave", {0.5f, 1}, {-125, -70}, {210, 84},
                                   palette::kButtonWarm, [game] { game->GoBackToMenu(); });
    scene.quitButton = labelOf(leave);
    makeButton(quit.box, "CancelButton", "Cancel", {0.5f, 1}, {125, -70}, {210, 84}, palette::kButtonAlt,
               [game] { game->CancelQuit(); });
    scene.quitDialog = hidden(quit.root);
}

}  // namespace zc::scenes::offline
