// The identity side of FacebookLogin: the first-run choice between a guest and a signed-in
// player, the sign-in and its restore, the profile header, the profile editor and signing out.
#include "social/FacebookLogin.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ImageStore.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "monetisation/AdManager.h"
#include "platform/AudioManager.h"
#include "progression/CoinBalance.h"
#include "progression/CoinFormat.h"
#include "progression/PrefKeys.h"
#include "progression/ShownName.h"
#include "services/prefs/PreferenceStore.h"
#include "services/socialnet/PictureFetch.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSignIn.h"

namespace zc {

namespace {

constexpr const char* kFirstNamePath = "me?fields=first_name";
constexpr const char* kPicturePath = "me/picture?type=square&width=100&height=100&redirect=false";
// Graph answers larger than this are no answer the game asked for.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

void show(GameObject* object, bool on = true) {
    if (object) object->setActive(on);
}
void hide(GameObject* object) {
    show(object, false);
}

// The slot's picture: its first child's first child.
ui::Image* slotPicture(ui::Button* slot) {
    if (!slot) return nullptr;
    GameObject* frame = slot->gameObject().child(0);
    GameObject* picture = frame ? frame->child(0) : nullptr;
    return picture ? picture->getComponent<ui::Image>() : nullptr;
}

void tint(ui::Button* slot, Color color) {
    if (!slot) return;
    if (auto* ring = slot->gameObject().getComponent<ui::Image>()) ring->color = color;
}

// The encoded picture starts like one the renderer can decode (PNG, JPEG, GIF, BMP, WebP).
bool looksLikePicture(const std::vector<std::uint8_t>& bytes) {
    auto startsWith = [&](std::initializer_list<std::uint8_t> magic, std::size_t at = 0) {
        if (bytes.size() < at + magic.size()) return false;
        std::size_t i = at;
        for (std::uint8_t b : magic)
            if (bytes[i++] != b) return false;
        return true;
    };
    return startsWith({0x89, 'P', 'N', 'G'}) || startsWith({0xFF, 0xD8, 0xFF}) ||
           startsWith({'G', 'I', 'F', '8'}) || startsWith({'B', 'M'}) ||
           (startsWith({'R', 'I', 'F', 'F'}) && startsWith({'W', 'E', 'B', 'P'}, 8));
}

// The JSON object of a graph answer, or a discarded value.
nlohmann::json parseAnswer(const GraphResult& result) {
    if (result.rawJson.size() > kMaxAnswerBytes) return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json answer = nlohmann::json::parse(result.rawJson, nullptr, false);
    if (!answer.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return answer;
}

}  // namespace

FacebookLogin* FacebookLogin::getInstance(World& world) {
    FacebookLogin* live = world.instance<FacebookLogin>();
    return live && !live->isDestroyed() ? live : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void FacebookLogin::awake() {
    world().setInstance<FacebookLogin>(this);
    // A name kept from an earlier run is that sign-in's: a signed-in start asks for none.
    nameSettled_ = !storedName().empty();
    auto* signIn = world().service<SocialSignIn>();
    if (!signIn) {
        logMessage("no sign-in service; playing as a guest only");
        showSignInButton(false);
        return;
    }
    if (signIn->isInitialized()) {
        afterSignInInit();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    signIn->init([this, alive, signIn] {
        if (alive.expired()) return;
        if (!signIn->isInitialized()) logMessage("the sign-in service was not found");
        afterSignInInit();
    });
}

void FacebookLogin::afterSignInInit() {
    if (signedIn()) {
        loadProfileName();
        loadProfilePhoto();
        checkRequestIDPresent();
    }
    showSignInButton(signedIn());
}

void FacebookLogin::start() {
    const std::string name = storedName();
    selectedAvatarIndex = editorIndex(storedAvatar(0));
    if (selectedAvatarIndex >= 0) setPlayerImage();
    if (!name.empty()) {
        show(scene.bannerPanel);
        hide(scene.loginPanel);
        showMenu();
        show(scene.profilePanel);
        show(scene.rewardCotainer);
        setPlayerName(name);
    } else if (!world().service<SocialSignIn>()) {
        // A device with no social network to sign in to has no choice to offer: the home
        // screen at once, as a guest whose name is stored only once the player saves one in
        // the editor (nothing is written while the game starts).
        logMessage("no sign-in service: playing as a guest");
        showHomeScreen();
    } else {
        hide(scene.bannerPanel);
        show(scene.loginPanel);
        showBanner(false);
    }
}

void FacebookLogin::onDestroy() {
    // Every answer still out holds a weak copy: from now on they are dropped.
    alive_.reset();
}

// ---------------------------------------------------------------- the home screen

// The banner advert stays off the sign-in panel and the profile editor.
void FacebookLogin::showBanner(bool on) {
    if (auto* ads = AdManager::getInstance(world())) on ? ads->showAd() : ads->hideAd();
}

void FacebookLogin::showMenu() {
    if (prefs_.getInt(world(), PrefKey::SHOW_HELP, PrefDefault::SHOW_HELP) == 1)
        show(scene.helpmenuPanel);
    else
        show(scene.menuPanel);
    showBanner(true);
}

void FacebookLogin::setPlayerName(const std::string& name) {
    const std::string shown = cleanPlayerName(name, MAX_NAME_CODE_POINTS);
    if (scene.playerName) {
        scene.playerName->richText = false;  // a name is shown as typed, never read as mark-up
        // Names the game stores are cut already; a longer one kept from before says it is cut.
        const bool cut = cleanPlayerName(name, std::string::npos).size() > shown.size();
        scene.playerName->text = cut ? shown + "..." : shown;
    }
    if (scene.playerNameInput) scene.playerNameInput->text = shown;
}

void FacebookLogin::setPlayerCoins() {
    if (scene.playerCoins) scene.playerCoins->text = getRepresentationcoins(readCoins(world()));
}

void FacebookLogin::setPlayerImage() {
    const std::size_t slot = selectedAvatarIndex == -1 ? 0 : std::size_t(selectedAvatarIndex);
    if (slot >= scene.avatars.size()) return;
    tint(selectedAvatar, scene.avatarUnSelectedColor);
    selectedAvatar = scene.avatars[slot];
    tint(selectedAvatar, scene.avatarSelectedColor);
    ui::Image* picture = slotPicture(selectedAvatar);
    if (picture && scene.uPic) scene.uPic->sprite = picture->sprite;
}

void FacebookLogin::showHomeScreen() {
    // Reached straight from the restore only when the record was found: its name is the name.
    if (awaitingRestore_) nameSettled_ = true;
    awaitingRestore_ = false;
    hide(scene.loginPanel);
    const std::string name = storedName();
    setPlayerName(name.empty() ? newGuestName() : name);
    setPlayerCoins();
    // A built-in avatar is shown at once; the network's picture (-1) is slot 0's, the default
    // until the download arrives, so an avatar chosen as a guest does not linger.
    selectedAvatarIndex = editorIndex(storedAvatar(-1));
    setPlayerImage();
    hide(scene.settingsPanel);
    showMenu();
    show(scene.profilePanel);
    show(scene.rewardCotainer);
    HideLoader();
    show(scene.bannerPanel);
}

void FacebookLogin::HideLoader() {
    awaitingRestore_ = false;
    hide(scene.loader);
}

// ---------------------------------------------------------------- guest and sign-in

void FacebookLogin::PlayAsGuest() {
    click();
    if (scene.anim) scene.anim->setTrigger("fade");
    const std::string name = newGuestName();
    storeName(name);
    prefs_.setInt(world(), PrefKey::AVATAR, 0);
    setPlayerName(name);
    selectedAvatarIndex = 0;
    setPlayerImage();
    hide(scene.loginPanel);
    showMenu();
    show(scene.profilePanel);
    show(scene.rewardCotainer);
    show(scene.bannerPanel);
}

void FacebookLogin::Login() {
    hide(scene.leaderBoardPanel);
    click();
    auto* signIn = world().service<SocialSignIn>();
    if (!signIn) {
        logMessage("Error: no sign-in service");
        show(scene.loginPanel);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    signIn->logIn([this, alive](const SignInResult& result) {
        if (alive.expired()) return;
        if (result.error || result.cancelled) {
            HideLoader();
            logMessage(result.cancelled ? "Error: sign-in cancelled"
                                        : "Error: " + shownName(result.errorText, 80));
            show(scene.loginPanel);
            return;
        }
        // The previous name stays until the restore or the network brings one: a sign-in
        // whose name never arrives still starts at the home screen next time.
        prefs_.setInt(world(), PrefKey::AVATAR, -1);
        selectedAvatarIndex = -1;
        nameSettled_ = false;
        if (auto* progression = LeaderBoardManager::getInstance(world())) {
            progression->ResetLoaderFlag();
            show(scene.loader);
            awaitingRestore_ = true;
            progression->GetUserScore();
        } else {
            hide(scene.loginPanel);
            loadProfileName();
            loadProfilePhoto();
        }
        checkRequestIDPresent();
        showSignInButton(true);
    });
}

void FacebookLogin::getUserFacebookData() {
    awaitingRestore_ = false;
    hide(scene.loginPanel);
    loadProfileName();
    loadProfilePhoto();
}

void FacebookLogin::loadProfileName() {
    show(scene.bannerPanel);
    auto* network = world().service<SocialNetwork>();
    if (nameSettled_ || !network) {
        showHomeScreen();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    network->graphRequest(kFirstNamePath, "GET", [this, alive](const GraphResult& result) {
        if (alive.expired()) return;
        if (!signedIn()) {
            logMessage("first name answered after signing out; dropped");
            return;
        }
        if (result.error || result.cancelled) {
            logMessage("first name request failed; the name stays");
        } else {
            const nlohmann::json answer = parseAnswer(result);
            const auto field = answer.is_object() ? answer.find("first_name") : answer.end();
            const std::string name = answer.is_object() && field != answer.end() && field->is_string()
                                         ? cleanPlayerName(field->get<std::string>(), MAX_NAME_CODE_POINTS)
                                         : std::string();
            if (name.empty()) {
                logMessage("first name answer has no usable name; the name stays");
            } else {
                storeName(name);
                nameSettled_ = true;
                if (auto* progression = LeaderBoardManager::getInstance(world()))
                    progression->UpdatePlayerDetail(name, storedAvatar(-1));
            }
        }
        showHomeScreen();
    });
}

void FacebookLogin::loadProfilePhoto() {
    auto* network = world().service<SocialNetwork>();
    if (!network) return;
    std::weak_ptr<bool> alive = alive_;
    PictureFetch fetch;
    fetch.wanted = [alive] { return !alive.expired(); };
    fetch.shown = [this](const std::string& sprite) { showProfilePicture(sprite); };
    fetch.failed = [this](PictureFailure why, const std::string& detail) {
        switch (why) {
            case PictureFailure::REQUEST:
                logMessage("ProfiilePicCallBack Error");
                break;
            case PictureFailure::ADDRESS:
                logMessage("profile picture answer has no web address; the default picture stays");
                break;
            case PictureFailure::DOWNLOAD:
                logMessage("profile picture download failed: " + shownName(detail, 80));
                break;
        }
    };
    fetchPicture(*network, world().images(), kPicturePath, std::move(fetch));
}

void FacebookLogin::showProfilePicture(const std::string& sprite) {
    if (!signedIn()) {
        logMessage("profile picture arrived after signing out; dropped");
        return;
    }
    const std::vector<std::uint8_t>* bytes = world().images().bytes(sprite);
    if (!bytes || !looksLikePicture(*bytes)) {
        logMessage("profile picture is no picture; the default stays");
        return;
    }
    const std::int32_t avatar = storedAvatar(-1);
    if (avatar == -1) {
        if (scene.uPic) scene.uPic->sprite = sprite;
        tint(selectedAvatar, scene.avatarUnSelectedColor);
        selectedAvatar = scene.avatars.empty() ? nullptr : scene.avatars.front();
        tint(selectedAvatar, scene.avatarSelectedColor);
    } else if (std::size_t(avatar) < scene.avatars.size()) {
        // The player chose a built-in avatar: the header keeps it.
        tint(selectedAvatar, scene.avatarUnSelectedColor);
        selectedAvatar = scene.avatars[std::size_t(avatar)];
        tint(selectedAvatar, scene.avatarSelectedColor);
    }
    if (ui::Image* first = slotPicture(scene.avatars.empty() ? nullptr : scene.avatars.front()))
        first->sprite = sprite;
}

void FacebookLogin::FacebookButtonClick() {
    auto* signIn = world().service<SocialSignIn>();
    if (!signIn || !signIn->isInitialized()) return;
    if (!signedIn()) {
        Login();
        return;
    }
    signIn->signOut();
    // A guest again: a new name and the first avatar; coins, XP and level stay.
    const std::string name = newGuestName();
    storeName(name);
    prefs_.setInt(world(), PrefKey::AVATAR, 0);
    setPlayerName(name);
    nameSettled_ = false;
    if (ui::Image* first = slotPicture(scene.avatars.empty() ? nullptr : scene.avatars.front()))
        first->sprite = scene.defaultAvatar;
    selectedAvatarIndex = 0;
    setPlayerImage();
    if (scene.uPic) scene.uPic->sprite = scene.defaultAvatar;
    showSignInButton(false);
    click();
}

// ---------------------------------------------------------------- the profile editor

void FacebookLogin::showEditProfilePanel() {
    click();
    show(scene.editProfilePanel);
    showBanner(false);
}

void FacebookLogin::closeEditProfilePanel() {
    click();
    hide(scene.editProfilePanel);
    showBanner(true);
}

void FacebookLogin::OnAvatarClicked(ui::Button* avatar) {
    click();
    tint(selectedAvatar, scene.avatarUnSelectedColor);
    selectedAvatar = avatar;
    tint(selectedAvatar, scene.avatarSelectedColor);
    const auto found = std::find(scene.avatars.begin(), scene.avatars.end(), avatar);
    selectedAvatarIndex = found == scene.avatars.end() ? 0 : std::int32_t(found - scene.avatars.begin());
    // Slot 0 of a signed-in player is the network's picture.
    if (selectedAvatarIndex == 0 && signedIn()) selectedAvatarIndex = -1;
}

void FacebookLogin::savePlayerName() {
    click();
    const std::string name =
        cleanPlayerName(scene.playerNameInput ? scene.playerNameInput->text : "", MAX_NAME_CODE_POINTS);
    if (name.empty()) return;  // the editor stays open for a name
    storeName(name);
    setPlayerName(name);
    hide(scene.editProfilePanel);
    prefs_.setInt(world(), PrefKey::AVATAR, selectedAvatarIndex);
    setPlayerImage();
    if (auto* progression = LeaderBoardManager::getInstance(world()))
        progression->UpdatePlayerDetail(name, selectedAvatarIndex);
}

// ---------------------------------------------------------------- small helpers

void FacebookLogin::showSignInButton(bool on) {
    if (scene.facebookButton) scene.facebookButton->sprite = on ? scene.logOutSprite : scene.logInSprite;
    if (scene.facebookButtonText) scene.facebookButtonText->text = on ? scene.logOutText : scene.logInText;
}

bool FacebookLogin::signedIn() const {
    const auto* network = world().service<SocialNetwork>();
    return network && network->isLoggedIn();
}

std::string FacebookLogin::newGuestName() {
    return "Guest" + std::to_string(world().random().range(1000, 10000));
}

std::int32_t FacebookLogin::storedAvatar(std::int32_t otherwise) {
    const std::int32_t avatar = prefs_.getInt(world(), PrefKey::AVATAR, otherwise);
    const std::size_t slots =
        std::max<std::size_t>(1, std::max(scene.avatars.size(), scene.avatarPictures.size()));
    if (avatar >= -1 && avatar < std::int32_t(slots)) return avatar;
    logMessage("stored avatar " + std::to_string(avatar) + " is no slot; the first is used");
    return 0;
}

std::int32_t FacebookLogin::editorIndex(std::int32_t avatar) const {
    // The network's picture belongs to a signed-in player; a guest's slot 0 is the default.
    return avatar == -1 && !signedIn() ? 0 : avatar;
}

std::string FacebookLogin::storedName() {
    const auto* prefs = world().service<PreferenceStore>();
    if (!prefs) return {};
    const std::string stored = prefs->getString(PrefKey::NAME, "");
    // Cleaned but not cut: setPlayerName cuts it, and tells a cut one.
    std::string name = cleanPlayerName(stored, std::string::npos);
    if (name != stored) logMessage("the stored name has characters that are not shown");
    return name;
}

void FacebookLogin::storeName(const std::string& name) {
    if (auto* prefs = world().service<PreferenceStore>()) prefs->setString(PrefKey::NAME, name);
}

void FacebookLogin::click() {
    if (auto* audio = AudioManager::getInstance(world())) audio->PlaySound(AudioManager::PLAY_CLICK);
}

void FacebookLogin::logMessage(const std::string& message) {
    world().log().info("FacebookLogin: " + message);
    if (!scene.logView) return;
    // The on-screen log keeps its last lines only.
    constexpr std::size_t kKeptChars = 2000;
    std::string& text = scene.logView->text;
    text += message + "\n";
    if (text.size() > kKeptChars) text.erase(0, text.find('\n', text.size() - kKeptChars) + 1);
}

}  // namespace zc
