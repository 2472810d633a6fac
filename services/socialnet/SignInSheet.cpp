#include "services/socialnet/SignInSheet.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/SheetKit.h"

namespace zc {

namespace {

using sheets::Place;
namespace colors = sheets::colors;

// Long enough for any real name or password, short enough that a pasted page stays out.
constexpr int kAccountLimit = 64;
constexpr int kPasswordLimit = 128;
constexpr int kFirstNameLimit = 40;
constexpr std::size_t kShownErrorLength = 160;
constexpr int kPictureCount = 4;  // "avatar/0" .. "avatar/3"
// The profile picture's side in pixels: sharp at the sizes the table and leaderboards show it, and
// even uncompressed (64 KiB) well inside what the network takes.
constexpr int kPictureSide = 128;

// Overwrites a secret before letting it go, so no copy of it lingers in freed memory.
void wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

class SignInSheetView;

// What outlives the sheet: the caller's done, which runs once, and whether the client still owes
// an answer. A sheet torn down with its scene while a sign-in is out forwards that answer when
// it comes, so the game never hears "cancelled" for a sign-in that went through.
struct SignInOutcome {
    std::function<void(const SignInResult&)> done;
    std::optional<SignInResult> result;
    bool waiting = false;
    bool answered = false;
    SignInSheetView* view = nullptr;

    void finish() {
        if (answered) return;
        answered = true;
        SignInResult cancelled;
        cancelled.cancelled = true;
        auto fn = std::move(done);
        if (fn) fn(result.value_or(cancelled));
    }
};

// The sheet's two pages and what the player does on them.
class SignInSheetView : public Component {
public:
    void build(SocialAccountSession& session, std::shared_ptr<SignInOutcome> outcome, GameObject* box) {
        session_ = &session;
        outcome_ = std::move(outcome);
        outcome_->view = this;
        buildSignInPage(box);
        buildCreatePage(box);
        showPage(false);
    }

    // Gone with its scene (or by close below). The answer waits for the next frame: a World
    // tearing itself down runs no more frames, so done never reaches a game half destroyed.
    void onDestroy() override {
        outcome_->view = nullptr;
        if (outcome_->waiting || outcome_->answered) return;
        world().post([outcome = outcome_] { outcome->finish(); });
    }

private:
    void buildSignInPage(GameObject* box) {
        signInPage_ = world().createObject("SignInPage", box);
        signInPage_->addComponent<ui::UiRect>()->fill();
        sheets::makeTitle(signInPage_, "Sign in to Zento Social", {0, 70, 560, 56});
        account_ = sheets::makeField(signInPage_, "AccountField", "Account name", {0, 190, 480, 80});
        account_->characterLimit = kAccountLimit;
        password_ = sheets::makeField(signInPage_, "PasswordField", "Password", {0, 290, 480, 80});
        password_->characterLimit = kPasswordLimit;
        password_->contentType = ui::ContentType::Password;
        password_->onSubmit = [this](const std::string&) { signIn(); };
        signInStatus_ = sheets::makePlainText(signInPage_, "Status", "", {0, 375, 540, 64}, 26);
        signInButtons_ = {
            sheets::makeButton(signInPage_, "SignInButton", "Sign in", {0, 470, 400, 84}, colors::kGo,
                               [this] { signIn(); }),
            sheets::makeButton(signInPage_, "CreateAccountButton", "Create account", {0, 570, 400, 76},
                               colors::kOther, [this] { showPage(true); }),
            sheets::makeButton(signInPage_, "CancelButton", "Cancel", {0, 670, 400, 76}, colors::kLeave,
                               [this] { cancel(); }),
        };
    }

    void buildCreatePage(GameObject* box) {
        createPage_ = world().createObject("CreatePage", box);
        createPage_->addComponent<ui::UiRect>()->fill();
        sheets::makeTitle(createPage_, "Create a Zento Social account", {0, 70, 560, 50});
        newAccount_ = sheets::makeField(createPage_, "AccountField", "Account name", {0, 160, 480, 76});
        newAccount_->characterLimit = kAccountLimit;
        newPassword_ = sheets::makeField(createPage_, "PasswordField", "Password", {0, 245, 480, 76});
        newPassword_->characterLimit = kPasswordLimit;
        newPassword_->contentType = ui::ContentType::Password;
        firstName_ = sheets::makeField(createPage_, "FirstNameField", "First name", {0, 330, 480, 76});
        firstName_->characterLimit = kFirstNameLimit;
        firstName_->onSubmit = [this](const std::string&) { createAccount(); };
        for (int i = 0; i < kPictureCount; ++i) {
            const float x = -165.0f + 110.0f * float(i);
            ui::Button* choice =
                sheets::makeButton(createPage_, "Picture" + std::to_string(i), "", {x, 440, 92, 92},
                                   colors::kRow, [this, i] { choosePicture(i); });
            choice->gameObject().getComponent<ui::Image>()->sprite = "ui/circle";
            GameObject* face = sheets::makeRect(&choice->gameObject(), "Face", {0, 46, 76, 76});
            auto* image = face->addComponent<ui::Image>();
            image->sprite = "avatar/" + std::to_string(i);
            image->raycastTarget = false;
            pictures_[std::size_t(i)] = choice;
        }
        choosePicture(0);
        createStatus_ = sheets::makePlainText(createPage_, "Status", "", {0, 525, 540, 60}, 26);
        createButtons_ = {
            sheets::makeButton(createPage_, "CreateButton", "Create account", {0, 615, 400, 80}, colors::kGo,
                               [this] { createAccount(); }),
            sheets::makeButton(createPage_, "BackButton", "Back", {-105, 710, 190, 70}, colors::kOther,
                               [this] { showPage(false); }),
            sheets::makeButton(createPage_, "CancelButton", "Cancel", {105, 710, 190, 70}, colors::kLeave,
                               [this] { cancel(); }),
        };
    }

    void showPage(bool create) {
        wipe(password_->text);
        wipe(newPassword_->text);
        signInStatus_->text.clear();
        createStatus_->text.clear();
        signInPage_->setActive(!create);
        createPage_->setActive(create);
    }

    void choosePicture(int index) {
        picture_ = index;
        for (int i = 0; i < kPictureCount; ++i)
            pictures_[std::size_t(i)]->gameObject().getComponent<ui::Image>()->color =
                i == index ? colors::kTitle : colors::kRow;
    }

    void signIn() {
        if (outcome_->waiting) return;
        if (account_->text.empty() || password_->text.empty()) {
            say(signInStatus_, "Type your account name and password", colors::kError);
            return;
        }
        Credentials credentials{account_->text, password_->text};
        wipe(password_->text);
        setBusy(signInStatus_, "Signing in...");
        send([&](auto answer) { session_->signIn(credentials, std::move(answer)); });
        wipe(credentials.password);
    }

    void createAccount() {
        if (outcome_->waiting) return;
        if (newAccount_->text.empty() || newPassword_->text.empty() || firstName_->text.empty()) {
            say(createStatus_, "Type a name, a password and your first name", colors::kError);
            return;
        }
        // The device paints the chosen portrait; one that cannot (no renderer) sends none, and
        // the network shows its default picture.
        NewAccount account{
            newAccount_->text, newPassword_->text, firstName_->text,
            world().platform().encodeSpritePng("avatar/" + std::to_string(picture_), kPictureSide)};
        wipe(newPassword_->text);
        setBusy(createStatus_, "Creating account...");
        send([&](auto answer) { session_->createAccount(account, std::move(answer)); });
        wipe(account.password);
    }

    // Hands the request to the client with an answer that finds the sheet if it is still there.
    // Nothing of the sheet is touched after the request: a client that answers at once may
    // already have closed it.
    template <class Request>
    void send(Request request) {
        outcome_->waiting = true;
        std::shared_ptr<SignInOutcome> outcome = outcome_;
        request([outcome](const SignInResult& result) {
            if (!outcome->waiting) return;  // a client answering twice
            outcome->waiting = false;
            if (outcome->view) {
                outcome->view->answer(result);
            } else {
                outcome->result = result;
                outcome->finish();
            }
        });
    }

    void answer(const SignInResult& result) {
        if (!result.error) {
            close(result);
            return;
        }
        setInteractable(true);
        ui::Text* status = signInPage_->activeSelf() ? signInStatus_ : createStatus_;
        const std::string why = sheets::displayable(result.errorText, kShownErrorLength);
        say(status, why.empty() ? "Could not sign in" : why, colors::kError);
    }

    void cancel() {
        SignInResult cancelled;
        cancelled.cancelled = true;
        close(cancelled);
    }

    // Destroys the sheet, then answers. Outside a frame the destroy is at once and takes this
    // component with it, so everything needed afterwards is held locally.
    void close(const SignInResult& result) {
        std::shared_ptr<SignInOutcome> outcome = outcome_;
        outcome->result = result;
        world().destroy(&gameObject());
        outcome->finish();
    }

    void setBusy(ui::Text* status, const std::string& line) {
        setInteractable(false);
        say(status, line, colors::kMuted);
    }

    void setInteractable(bool on) {
        for (ui::Button* b : signInButtons_) b->interactable = on;
        for (ui::Button* b : createButtons_) b->interactable = on;
        for (ui::Button* b : pictures_) b->interactable = on;
        for (ui::InputField* f : {account_, password_, newAccount_, newPassword_, firstName_}) {
            if (!on) f->endEdit();
            f->interactable = on;
        }
    }

    static void say(ui::Text* status, const std::string& line, Color color) {
        status->text = line;
        status->color = color;
    }

    SocialAccountSession* session_ = nullptr;
    std::shared_ptr<SignInOutcome> outcome_;
    GameObject* signInPage_ = nullptr;
    GameObject* createPage_ = nullptr;
    ui::InputField* account_ = nullptr;
    ui::InputField* password_ = nullptr;
    ui::InputField* newAccount_ = nullptr;
    ui::InputField* newPassword_ = nullptr;
    ui::InputField* firstName_ = nullptr;
    ui::Text* signInStatus_ = nullptr;
    ui::Text* createStatus_ = nullptr;
    std::array<ui::Button*, 3> signInButtons_{};
    std::array<ui::Button*, 3> createButtons_{};
    std::array<ui::Button*, kPictureCount> pictures_{};
    int picture_ = 0;  // the chosen "avatar/<n>"
};

}  // namespace

void showSignInSheet(World& world, SocialAccountSession& session,
                     std::function<void(const SignInResult&)> done) {
    if (world.activeScene().empty()) {
        world.post([done = std::move(done)] {
            SignInResult result;
            result.error = true;
            result.errorText = "no scene to show the sign-in sheet on";
            if (done) done(result);
        });
        return;
    }
    auto outcome = std::make_shared<SignInOutcome>();
    outcome->done = std::move(done);
    const sheets::Sheet sheet = sheets::openSheet(world, "SignInSheet", {600, 780});
    sheet.root->addComponent<SignInSheetView>()->build(session, std::move(outcome), sheet.box);
}

}  // namespace zc
