// The player's identity on the menu: the first-run choice (guest or signed in), the profile
// editor (name and avatar), the sign-in loader and the banner strip. FacebookLogin switches
// them; this file only builds them and binds their buttons.
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenes/MenuBuilders.h"
#include "scenes/UiKit.h"
#include "services/ads/AdNetwork.h"
#include "social/FacebookLogin.h"

namespace zc::scenes::menu {

namespace {

constexpr int kAvatarSlots = 12;  // avatar/0 .. avatar/11; slot 0 shows the default or profile picture
constexpr int kAvatarColumns = 4;
constexpr float kSlotSize = 118;
constexpr float kSlotStep = 136;

// A button that calls one handler of the identity object.
ui::Button* identityButton(GameObject* parent, FacebookLogin* identity, const std::string& name,
                           const std::string& label, Vec2 center, Vec2 size, Color color,
                           void (FacebookLogin::*handler)()) {
    return makeButton(parent, name, label, kTop, center, size, color,
                      [identity, handler] { (identity->*handler)(); });
}

// Shown until the player chose: over everything, on the table's felt.
void buildSignInPanel(GameObject* canvas, FacebookLogin* identity) {
    GameObject* panel = makeFill(canvas, "LoginPanel");
    addImage(panel, "ui/table");
    addImage(makeRect(panel, "Glow", kTop, {0, 330}, {600, 300}), "ui/glow", kGold.withAlpha(60))
        ->raycastTarget = false;
    addImage(makeRect(panel, "Logo", kTop, {0, 330}, {480, 270}), "ui/logo")->preserveAspect = true;
    makeText(panel, "Title", "ZENTO CORVELS", kTop, {0, 540}, {640, 80}, 58, kGold, true)->shadow = true;
    ui::Text* note = makeText(panel, "Note", "Sign in to keep your coins and level on every device", kTop,
                              {0, 640}, {560, 90}, 28, palette::kMutedText);
    note->wrap = true;
    identityButton(panel, identity, "GuestButton", "PLAY AS GUEST", {0, 800}, {560, 118}, palette::kButton,
                   &FacebookLogin::PlayAsGuest);
    ui::Button* signIn = identityButton(panel, identity, "SignInButton", "SIGN IN WITH ZENTO SOCIAL",
                                        {0, 950}, {560, 118}, palette::kButtonAlt, &FacebookLogin::Login);
    labelOf(signIn)->fontSize = 32;
    identity->scene.loginPanel = hidden(panel);
}

// One editor slot in the shape FacebookLogin reads: the ring (tinted when chosen), its first
// child the frame, and that one's first child the picture.
ui::Button* makeAvatarSlot(GameObject* parent, int index, Vec2 center, const std::string& picture) {
    GameObject* ring =
        makeRect(parent, "Avatar" + std::to_string(index), kTop, center, {kSlotSize, kSlotSize});
    addImage(ring, "ui/circle");
    auto* button = ring->addComponent<ui::Button>();
    GameObject* frame = makeFill(ring, "Frame", 6);
    addImage(frame, "ui/circle", kPill)->raycastTarget = false;
    ui::Image* image = addImage(makeFill(frame, "Picture", 2), picture);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return button;
}

void buildEditor(GameObject* canvas, FacebookLogin* identity) {
    FacebookLoginRefs& refs = identity->scene;
    Dialog d = makeDialog(canvas, "EditProfilePanel", {640, 840});
    dialogTitle(d.box, "YOUR PROFILE", 60, 580);
    auto* field = makeInputField(d.box, "NameField", "Your name", kTop, {0, 170}, {520, 90});
    field->characterLimit = int(FacebookLogin::MAX_NAME_CODE_POINTS);
    refs.playerNameInput = field;
    dialogNote(d.box, "AvatarNote", "Pick a picture", 240, 560);

    refs.avatars.clear();
    refs.avatarPictures.clear();
    for (int i = 0; i < kAvatarSlots; ++i) {
        refs.avatarPictures.push_back("avatar/" + std::to_string(i));
        const float x = (float(i % kAvatarColumns) - (kAvatarColumns - 1) / 2.0f) * kSlotStep;
        const float y = 350 + kSlotStep * float(i / kAvatarColumns);
        ui::Button* slot =
            makeAvatarSlot(d.box, i, {x, y}, i == 0 ? refs.defaultAvatar : refs.avatarPictures.back());
        slot->addListener([identity, slot] { identity->OnAvatarClicked(slot); });
        ui::Image* ring = slot->gameObject().getComponent<ui::Image>();
        ring->color = refs.avatarUnSelectedColor;
        refs.avatars.push_back(slot);
    }
    identityButton(d.box, identity, "SaveButton", "SAVE", {-140, 760}, {240, 84}, palette::kButton,
                   &FacebookLogin::savePlayerName);
    identityButton(d.box, identity, "CloseButton", "CLOSE", {140, 760}, {240, 84}, palette::kButtonWarm,
                   &FacebookLogin::closeEditProfilePanel);
    refs.editProfilePanel = hidden(d.root);
}

// Over everything while the sign-in's restore is out.
void buildLoader(GameObject* canvas, FacebookLogin* identity) {
    Dialog d = makeDialog(canvas, "SignInLoader", {440, 200});
    GameObject* ring = makeRect(d.box, "Ring", kTop, {-150, 100}, {60, 60});
    addImage(ring, "ui/circle", kGold)->raycastTarget = false;
    addImage(makeFill(ring, "Hole", 12), "ui/circle", palette::kPanel.withAlpha(255))->raycastTarget = false;
    makeText(d.box, "Note", "Signing in...", kTop, {40, 100}, {300, 60}, 34, palette::kText, true);
    identity->scene.loader = hidden(d.root);
}

}  // namespace

void buildBannerStrip(GameObject* canvas, FacebookLogin* identity) {
    // The place the banner advert takes at the bottom, the banner's own height, so the menu's
    // buttons are laid out above it.
    GameObject* strip = makeRect(canvas, "BannerStrip", kTopLeft, {360, 1280 - ads::kBannerHeight / 2},
                                 {720, ads::kBannerHeight});
    addImage(strip, "", palette::kPanel)->raycastTarget = false;
    identity->scene.bannerPanel = hidden(strip);
}

void buildProfilePanels(GameObject* canvas, FacebookLogin* identity) {
    buildEditor(canvas, identity);
    buildSignInPanel(canvas, identity);
    buildLoader(canvas, identity);
}

}  // namespace zc::scenes::menu
