// Who the player is: a guest with a generated name and a built-in avatar, or a player signed in
// with the social network, whose name and picture come from there and whose progress comes back
// from the leaderboard record. Lives on the menu scene beside MenuManager: the sign-in panel on
// the first run, the profile header, the profile editor, and the settings' sign-in button; and
// the invites, shares and incoming requests through the social network.
//
// The identity side is in FacebookLogin.cpp, the invites and requests in FacebookInvites.cpp.
// Every social-network answer arrives later, during tick; an answer for a FacebookLogin that is
// gone is dropped. Names are shown as plain text, never read as mark-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefsOrDefaults.h"

namespace zc {

class Animator;
class GameObject;
struct AppRequestResult;
struct GraphResult;
struct ShareLinkResult;
namespace ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace ui

// What the menu scene hands FacebookLogin. A reference the scene left out is skipped.
struct FacebookLoginRefs {
    ui::Image* uPic = nullptr;        // the profile picture in the header
    ui::Text* playerName = nullptr;   // the header's name
    ui::Text* playerCoins = nullptr;  // the header's balance
    ui::InputField* playerNameInput = nullptr;
    ui::Text* logView = nullptr;  // optional on-screen log
    // The editor's avatar buttons; each holds its picture as its first child's first child.
    std::vector<ui::Button*> avatars;
    std::vector<std::string> avatarPictures;  // the built-in pictures, by avatar number
    Color avatarSelectedColor = Color::rgb(0xFFD839);
    Color avatarUnSelectedColor = Color::rgb(0xFFFFFF);
    GameObject* loginPanel = nullptr;
    GameObject* menuPanel = nullptr;
    GameObject* helpmenuPanel = nullptr;
    GameObject* profilePanel = nullptr;
    GameObject* editProfilePanel = nullptr;
    GameObject* rewardCotainer = nullptr;
    GameObject* leaderBoardPanel = nullptr;
    GameObject* loader = nullptr;
    GameObject* settingsPanel = nullptr;
    GameObject* bannerPanel = nullptr;
    std::string defaultAvatar = "avatar/default";
    std::string logInSprite = "ui/sign-in";
    std::string logOutSprite = "ui/sign-out";
    ui::Image* facebookButton = nullptr;  // the settings' sign-in button's picture
    // The same button's caption, set with its picture: a picture alone does not say which way
    // the button goes.
    ui::Text* facebookButtonText = nullptr;
    std::string logInText = "SIGN IN";
    std::string logOutText = "SIGN OUT";
    Animator* anim = nullptr;
};

class FacebookLogin : public Component, public SignInScreen {
public:
    // ---- invites and shares ----
    static constexpr std::int32_t SHARE_COINS = 500;
    static constexpr std::int32_t INVITE_COINS = 2000;
    // The store page shared and appended to every share text.
    static const std::string SHARE_URL;
    // The picture a shared post shows.
    static const std::string SHARE_PICTURE_URL;

    // Names are cut to this many code points, control characters dropped.
    static constexpr std::size_t MAX_NAME_CODE_POINTS = 20;

    FacebookLoginRefs scene;
    // The slot highlighted in the editor.
    ui::Button* selectedAvatar = nullptr;
    std::int32_t selectedAvatarIndex = 0;

    // The live object of this World's menu scene, or null.
    static FacebookLogin* getInstance(World& world);

    // ---- identity (FacebookLogin.cpp) ----
    void PlayAsGuest();
    void Login();
    void FacebookButtonClick();
    void showEditProfilePanel();
    void closeEditProfilePanel();
    void savePlayerName();
    void OnAvatarClicked(ui::Button* avatar);
    void showMenu();
    // Shows or hides the banner advert when the advertising object exists.
    void showBanner(bool on);
    void setPlayerImage();
    void setPlayerName(const std::string& name);
    void setPlayerCoins();
    // SignInScreen: what the leaderboard's restore calls.
    void HideLoader() override;
    void loadProfilePhoto() override;
    void showHomeScreen() override;
    void getUserFacebookData() override;

    // ---- invites, shares and incoming requests (FacebookInvites.cpp) ----
    void Challenge();
    void ShareFacebook();
    void checkRequestIDPresent();
    void RequestResponse(const AppRequestResult& result);
    void RequestCallBack(const GraphResult& result);

    void logMessage(const std::string& message);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    // What runs once the sign-in service is found: the signed-in player's name, picture and
    // app link, and the settings button's picture.
    void afterSignInInit();
    // The name from the social network, unless this sign-in already has one; then the home
    // screen.
    void loadProfileName();
    // A downloaded profile picture arrived under this sprite name.
    void showProfilePicture(const std::string& sprite);
    void showSignInButton(bool signedIn);
    bool signedIn() const;
    std::string newGuestName();
    // A stored avatar outside the editor's slots is dropped with a log line: slot 0.
    std::int32_t storedAvatar(std::int32_t otherwise);
    // The editor's index for a stored avatar: -1 only while signed in, else slot 0.
    std::int32_t editorIndex(std::int32_t avatar) const;
    void storeName(const std::string& name);
    std::string storedName();
    void click();

    // The shown name came from a sign-in already: the stored one at a start while signed in,
    // the restored record's or the network's first name since the last Login. The stored name
    // is kept through a sign-in until a new one arrives, so it cannot tell this.
    bool nameSettled_ = false;
    // The restore at sign-in is out; its showHomeScreen means the record (and its name) came.
    bool awaitingRestore_ = false;

    // Answers hold a weak copy: once this object is gone they are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PrefsOrDefaults prefs_{"FacebookLogin"};
};

}  // namespace zc
