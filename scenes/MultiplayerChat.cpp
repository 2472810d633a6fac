// The chat panel, the mute panel and the in-match menu of the scene "multiplayer", and the
// seat pictures that open the mute panel. Scene content only: every button calls one handler
// of the PhotonManager.
#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "scenes/MultiplayerBuilders.h"
#include "scenes/UiKit.h"

namespace zc::scenes::multiplayer {

namespace {

constexpr Vec2 kTopLeft{0, 0};
constexpr Vec2 kTop{0.5f, 0};
constexpr Color kDim = Color::rgba(0x000000A0);
constexpr Color kClear = Color::rgba(0x00000000);

// Short and friendly: what strangers in a random match can say to each other.
constexpr std::array<const char*, 6> kQuickMessages{"Good luck!",   "Nice move!", "Oops!",
                                                    "Well played!", "Hurry up!",  "Thanks!"};

// A full-screen panel whose backdrop takes every tap beside its box: the tap calls `onOutside`.
// The backdrop is the box's sibling, drawn under it, not its parent: a press on the box, or on
// a field in it, is the box's and never closes the panel.
GameObject* makeBackdrop(GameObject* parent, const std::string& name, Color color,
                         std::function<void()> onOutside) {
    GameObject* root = makeFill(parent, name);
    GameObject* backdrop = makeFill(root, "Backdrop");
    addImage(backdrop, "", color);
    backdrop->addComponent<ui::Button>()->addListener(std::move(onOutside));
    return root;
}

// Solid, so the cards under a panel do not show through its text.
GameObject* makeBox(GameObject* parent, Vec2 center, Vec2 size) {
    GameObject* box = makeRect(parent, "Box", kTopLeft, center, size);
    addImage(box, "ui/panel", palette::kPanel.withAlpha(255));
    return box;
}

ui::Text* makeTitle(GameObject* box, const std::string& text, float y, float width) {
    ui::Text* title = makeText(box, "Title", text, kTop, {0, y}, {width, 58}, 36, palette::kTitle, true);
    title->shadow = true;
    return title;
}

// The quick messages in two columns, and below them the typed message with its send button.
void buildChatPanel(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    GameObject* root =
        makeBackdrop(canvas, "ChatMessagePanel", kDim, [photon] { photon->CloseChatWindow(); });
    GameObject* box = makeBox(root, {360, 410}, {600, 520});
    makeTitle(box, "Chat", 48, 540);

    for (std::size_t i = 0; i < kQuickMessages.size(); ++i) {
        const Vec2 center{i % 2 == 0 ? -140.0f : 140.0f, 136.0f + 92.0f * float(i / 2)};
        ui::Button* quick = makeButton(box, "QuickMessage" + std::to_string(i + 1), kQuickMessages[i], kTop,
                                       center, {260, 76}, palette::kButton, {});
        const ui::Text* label = labelOf(quick);
        quick->addListener([photon, label] { photon->sendChatMessage(label); });
    }

    // Under the field: what a random match shows where the field would be.
    makeText(box, "QuickOnly", "Quick messages only", kTop, {0, 440}, {260, 44}, 24, palette::kMutedText);
    scene.messageBox = makeInputField(box, "MessageBox", "Type a message", kTop, {-70, 440}, {420, 70});
    scene.messageBox->characterLimit = static_cast<int>(PhotonManager::CHAT_MESSAGE_CHARS);
    // Enter sends, as the button does.
    scene.messageBox->onSubmit = [photon](const std::string&) { photon->sendChatMessage(); };
    ui::Button* send = makeButton(box, "SendMessageButton", "Send", kTop, {215, 440}, {130, 70},
                                  palette::kButtonWarm, [photon] { photon->sendChatMessage(); });
    scene.sendMessageButton = &send->gameObject();
    scene.chatMessagePanel = hidden(root);

    // In the chat button's place, over the panel's backdrop.
    scene.chatCloseButton =
        hidden(&makeButton(canvas, "ChatCloseButton", "Close", kTopLeft, {650, 42}, {120, 56},
                           palette::kButtonWarm, [photon] { photon->CloseChatWindow(); })
                    ->gameObject());
    if (auto* open = scene.chatButton ? scene.chatButton->getComponent<ui::Button>() : nullptr)
        open->addListener([photon] { photon->OnClickSendMessage(); });
}

void buildMutePanel(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    GameObject* root = makeBackdrop(canvas, "MutePanel", kDim, [photon] { photon->CloseMutePanel(); });
    GameObject* box = makeBox(root, {360, 640}, {520, 380});
    scene.muteDetail = makeText(box, "MuteDetail", "", kTop, {0, 130}, {460, 170}, 32, palette::kText, true);
    scene.muteDetail->richText = true;  // the player's name is coloured
    ui::Button* mute = makeButton(box, "MuteButton", "MUTE", kTop, {-120, 300}, {200, 80},
                                  palette::kButtonWarm, [photon] { photon->MutePlayer(); });
    scene.muteButton = labelOf(mute);
    makeButton(box, "CloseButton", "Close", kTop, {120, 300}, {200, 80}, palette::kButton,
               [photon] { photon->CloseMutePanel(); });
    scene.mutePanel = hidden(root);
}

// A strip beside the menu button, clear of the seats; a tap anywhere else puts it away.
void buildMenuPanel(GameObject* canvas, PhotonManager* photon) {
    PhotonSceneRefs& scene = photon->scene;
    GameObject* root =
        makeBackdrop(canvas, "QuitMenuPanel", kClear, [photon] { photon->OnMenuOutsideClick(); });
    GameObject* box = makeBox(root, {302, 42}, {328, 72});
    ui::Button* quit = makeButton(box, "QuitButton", "Leave", kTop, {-78, 36}, {148, 56},
                                  palette::kButtonWarm, [photon] { photon->OnMenuQuitClick(); });
    scene.quitMenuText = labelOf(quit);
    makeButton(box, "CancelButton", "Cancel", kTop, {78, 36}, {148, 56}, palette::kButtonAlt,
               [photon] { photon->OnMenuCancelClick(); });
    scene.quitMenuPanel = hidden(root);
}

// A tap on another seat's picture opens the mute panel for that seat. The bottom seat is the
// local player's own.
void bindSeatPictures(PhotonManager* photon) {
    const auto& views = photon->scene.playerViews;
    for (std::size_t i = 1; i < views.size(); ++i) {
        if (!views[i].pic) continue;
        GameObject* bubble = views[i].chatMessageUI;
        views[i].pic->gameObject().addComponent<ui::Button>()->addListener(
            [photon, bubble] { photon->OnShowMutePanel(bubble); });
    }
}

}  // namespace

void buildChatAndMenus(GameObject* canvas, PhotonManager* photon) {
    buildMenuPanel(canvas, photon);
    buildChatPanel(canvas, photon);
    buildMutePanel(canvas, photon);
    bindSeatPictures(photon);
}

}  // namespace zc::scenes::multiplayer
