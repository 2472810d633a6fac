// The social network's own sheets over a menu-like scene, driven the way a player drives them:
// clicks on the buttons, typing into the fields, and the client's answers arriving during tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/socialnet/FriendPicker.h"
#include "services/socialnet/SignInSheet.h"

namespace zc {
namespace {

constexpr float kFrame = 1.0f / 60;

// A World showing a scene like the menu: a camera and a canvas covered by a button of its own,
// which no click meant for a sheet may reach.
class SheetFixture : public ::testing::Test {
protected:
    // Both scenes are registered up front, but only the menu is loaded. The frame run at the end
    // means each test starts from a menu that has already ticked once.
    SheetFixture() {
        world.registerScene("menu", [this](World& w) {
            w.createObject("Main Camera")->addComponent<Camera>();
            GameObject* canvas = w.createObject("Canvas");
            canvas->addComponent<ui::Canvas>();
            GameObject* play = w.createObject("PlayButton", canvas);
            play->addComponent<ui::Image>();
            // The listener only counts. A test that clicks around a sheet reads menuClicks
            // afterwards to see whether a click fell through to the menu.
            play->addComponent<ui::Button>()->addListener([this] { ++menuClicks; });
        });
        // This scene has a camera but no canvas. Tests load it to take the menu, and a sheet shown
        // over it, away.
        world.registerScene("table", [](World& w) { w.createObject("Main Camera")->addComponent<Camera>(); });
        world.loadScene("menu");
        world.tick(kFrame);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    // "Sheet/Page/Widget": each name found anywhere below the one before it.
    GameObject* find(const std::string& path) {
        // For "FriendPicker/Row0/Toggle" the world finds "FriendPicker", then the loop looks for
        // "Row0" below it and "Toggle" below that. A path without a slash skips the loop, and a
        // name that is not found ends it with null.
        std::size_t start = 0, end = path.find('/');
        GameObject* o = world.findObject(path.substr(0, end));
        while (o && end != std::string::npos) {
            start = end + 1;
            end = path.find('/', start);
            // On the last name there is no further slash, so end is npos and substr takes the rest
            // of the path. Otherwise the length is end - start.
            o = below(*o, path.substr(start, end == std::string::npos ? end : end - start));
        }
        return o;
    }
    // Searches depth first: a child is compared before its own descendants, and those before the
    // next sibling. With duplicate names the first in that order wins.
    static GameObject* below(const GameObject& o, const std::string& name) {
        for (GameObject* child : o.children()) {
            // A child marked destroyed is not a match, so a lookup does not hand back a widget
            // that is already on its way out.
            if (child->name() == name && !child->isDestroyed()) return child;
            if (GameObject* found = below(*child, name)) return found;
        }
        return nullptr;
    }
    template <class T>
    T* widget(const std::string& path) {
        // Null means either that the path leads nowhere or that the object has no such component.
        // Many tests dereference the result at once, so a renamed widget crashes them instead of
        // failing a check.
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    ui::Button* button(const std::string& path) { return widget<ui::Button>(path); }
    // A click as the pointer makes it: press and release on the object's middle.
    void tap(const std::string& path) {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on without
        // the click.
        ASSERT_NE(find(path), nullptr) << path;
        // Going through the pointer means that whatever lies on top at that spot gets the click.
        // Calling click() on a button skips that hit test, so tests about covering or disabled
        // buttons use tap instead.
        const Rect r = ui::canvasRectOf(*find(path));
        tapAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Press and release are fed in separate frames, so one tap moves the world on by two ticks.
    // Tests that count frames have to allow for that.
    void tapAt(Vec2 p) {
        world.input().feedPointerDown(p);
        world.tick(kFrame);
        world.input().feedPointerUp(p);
        world.tick(kFrame);
    }
    void type(const std::string& path, const std::string& text) {
        // The tap comes first to give the field the focus, since feedText names no target of its
        // own.
        tap(path);
        world.input().feedText(text);
        world.tick(kFrame);
    }

    World world{5};
    int menuClicks = 0;
};

// ------------------------------------------------------------------ the sign-in sheet

// Answers each request with the next queued result on the following frame, as the real
// client answers during tick.
class FakeSession : public SocialAccountSession {
public:
    explicit FakeSession(World& world) : world_(world) {}
    void signIn(const Credentials& credentials, std::function<void(const SignInResult&)> done) override {
        signIns.push_back(credentials);
        answer(std::move(done));
    }
    void createAccount(const NewAccount& account, std::function<void(const SignInResult&)> done) override {
        accounts.push_back(account);
        answer(std::move(done));
    }

    std::vector<SignInResult> results;  // the answers to give, in order; success once they run out
    std::vector<Credentials> signIns;
    std::vector<NewAccount> accounts;

private:
    void answer(std::function<void(const SignInResult&)> done) {
        // A default result stands for success, so a test only has to queue the answers that differ
        // from it.
        SignInResult result;
        if (!results.empty()) {
            result = results.front();
            results.erase(results.begin());
        }
        // The answer is posted instead of given at once, so a test can look at the waiting sheet
        // between the click and the next tick. The closure owns its callback and a copy of the
        // result, so it needs neither the sheet nor the queue when it runs.
        world_.post([done = std::move(done), result] { done(result); });
    }
    World& world_;
};

SignInResult refusal(std::string text) {
    SignInResult r;
    r.error = true;
    r.errorText = std::move(text);
    return r;
}

class SignInSheetTest : public SheetFixture {
protected:
    void show() {
        showSignInSheet(world, session, [this](const SignInResult& r) {
            answers.push_back(r);
            // This is looked up inside the callback because the order matters: the sheet must
            // already be gone when the answer is given. A check made after the tick could not tell
            // which came first.
            sheetGoneAtAnswer = world.findObject("SignInSheet") == nullptr;
        });
        world.tick(kFrame);
    }
    ui::Text* status() { return widget<ui::Text>("SignInSheet/SignInPage/Status"); }
    // The password is typed last, which leaves the focus in the password field. The Enter test
    // depends on this.
    void fillIn(const std::string& account, const std::string& password) {
        type("SignInSheet/SignInPage/AccountField", account);
        type("SignInSheet/SignInPage/PasswordField", password);
    }

    // The session keeps a reference to the world, which is a member of the base class and so is
    // built before it and destroyed after it.
    FakeSession session{world};
    std::vector<SignInResult> answers;
    bool sheetGoneAtAnswer = false;
};

TEST_F(SignInSheetTest, SigningInWaitsForTheClientThenClosesAndAnswersOnce) {
    show();
    fillIn("ada", "s3cret");
    // "s3cret" has six characters, hence six dots.
    EXPECT_EQ(widget<ui::InputField>("SignInSheet/SignInPage/PasswordField")->shownText(),
              "\u2022\u2022\u2022\u2022\u2022\u2022")
        << "the password is drawn as dots";

    // click() runs the listener without a tick, so the posted answer is still pending and the
    // checks down to the next ticks see the waiting state.
    button("SignInSheet/SignInPage/SignInButton")->click();
    ASSERT_EQ(session.signIns.size(), 1u);
    EXPECT_EQ(session.signIns[0].account, "ada");
    EXPECT_EQ(session.signIns[0].password, "s3cret");
    // Waiting: nothing to press, a line that says so, and the password no longer in the sheet.
    EXPECT_EQ(status()->text, "Signing in...");
    // Cancel is off as well: once the request is out, the sheet can only end with the client's
    // answer.
    for (const char* name : {"SignInButton", "CreateAccountButton", "CancelButton"})
        EXPECT_FALSE(button(std::string("SignInSheet/SignInPage/") + name)->interactable) << name;
    EXPECT_EQ(widget<ui::InputField>("SignInSheet/SignInPage/PasswordField")->text, "");
    EXPECT_TRUE(answers.empty()) << "the client has not answered yet";

    // One frame would bring the answer; the extra ones would expose a second call.
    ticks(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].error);
    EXPECT_FALSE(answers[0].cancelled);
    EXPECT_TRUE(sheetGoneAtAnswer);
    // The password must not turn up in the log at any point of the round trip.
    EXPECT_FALSE(world.log().contains("s3cret"));
}

TEST_F(SignInSheetTest, ARefusalShowsInTheSheetAsPlainTextAndThePlayerTriesAgain) {
    // The refusal text is hostile on purpose: markup, a line break, a control character and a very
    // long tail, 447 bytes in all.
    session.results = {
        refusal("<color=#00FF00>wrong</color> name or password\n\x01" + std::string(400, 'x'))};
    show();
    fillIn("ada", "wrong");
    button("SignInSheet/SignInPage/SignInButton")->click();
    ticks(2);

    EXPECT_TRUE(answers.empty()) << "a refusal does not close the sheet";
    ASSERT_NE(status(), nullptr);
    EXPECT_FALSE(status()->richText);
    // rfind with position 0 returns 0 only if the text starts with the given prefix. The prefix
    // shows that the tags stay as typed characters and that "\\n\\x01" has become a single space.
    EXPECT_EQ(status()->text.rfind("<color=#00FF00>wrong</color> name or password x", 0), 0u)
        << status()->text;
    EXPECT_LT(status()->text.size(), 200u) << "cut to a sane length";
    EXPECT_TRUE(button("SignInSheet/SignInPage/SignInButton")->interactable);

    // The password is asked for again; the second try goes through.
    button("SignInSheet/SignInPage/SignInButton")->click();
    // The first try emptied the password field, so this click has nothing to send and the count
    // stays at one.
    EXPECT_EQ(session.signIns.size(), 1u) << "no request without a password";
    type("SignInSheet/SignInPage/PasswordField", "right");
    button("SignInSheet/SignInPage/SignInButton")->click();
    ticks(2);
    ASSERT_EQ(session.signIns.size(), 2u);
    EXPECT_EQ(session.signIns[1].password, "right");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].error);
    EXPECT_TRUE(sheetGoneAtAnswer);
}

TEST_F(SignInSheetTest, EnterInThePasswordFieldSignsIn) {
    show();
    fillIn("ada", "pw");
    // The focus is still in the password field, where fillIn typed last.
    world.input().feedEnter();
    ticks(3);
    ASSERT_EQ(session.signIns.size(), 1u);
    EXPECT_EQ(session.signIns[0].password, "pw");
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SignInSheetTest, CancelClosesAndAnswersCancelledOnceWithoutAskingTheClient) {
    show();
    fillIn("ada", "pw");
    tapAt({20, 20});  // beside the box, over the menu's button
    EXPECT_NE(world.findObject("SignInSheet"), nullptr);
    // A real tap is used, not click(), so that the menuClicks check below also covers this press.
    tap("SignInSheet/SignInPage/CancelButton");
    ticks(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].cancelled);
    EXPECT_TRUE(sheetGoneAtAnswer);
    EXPECT_TRUE(session.signIns.empty());
    EXPECT_EQ(menuClicks, 0) << "the sheet is above the menu and takes every click";
}

TEST_F(SignInSheetTest, ANewAccountIsMadeFromItsOwnPage) {
    show();
    button("SignInSheet/SignInPage/CreateAccountButton")->click();
    // The first page is switched off, not destroyed, so it can still be found and asked for its
    // state.
    EXPECT_FALSE(find("SignInSheet/SignInPage")->activeSelf());
    type("SignInSheet/CreatePage/AccountField", "grace");
    type("SignInSheet/CreatePage/PasswordField", "hopper");
    EXPECT_EQ(widget<ui::InputField>("SignInSheet/CreatePage/PasswordField")->shownText().find("hopper"),
              std::string::npos);
    // This first press comes before a first name is typed and must be stopped in the sheet, before
    // the session hears of it.
    button("SignInSheet/CreatePage/CreateButton")->click();
    EXPECT_TRUE(session.accounts.empty()) << "no account without a first name";
    type("SignInSheet/CreatePage/FirstNameField", "Grace");
    // A picture is chosen so that the empty picturePng below is due to the platform and not to a
    // missing choice.
    button("SignInSheet/CreatePage/Picture2")->click();
    button("SignInSheet/CreatePage/CreateButton")->click();
    ASSERT_EQ(session.accounts.size(), 1u);
    EXPECT_EQ(session.accounts[0].account, "grace");
    EXPECT_EQ(session.accounts[0].password, "hopper");
    EXPECT_EQ(session.accounts[0].firstName, "Grace");
    EXPECT_TRUE(session.accounts[0].picturePng.empty()) << "a device that cannot paint sends no picture";
    EXPECT_EQ(widget<ui::Text>("SignInSheet/CreatePage/Status")->text, "Creating account...");
    ticks(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].error);
    EXPECT_TRUE(sheetGoneAtAnswer);
}

// A device that paints: what the sheet asked of it, and bytes standing in for the PNG.
class PaintingDevice : public Platform {
public:
    std::vector<std::uint8_t> encodeSpritePng(const std::string& sprite, int size) const override {
        asked.emplace_back(sprite, size);
        // The last byte carries the size, so bytes painted at another size usually differ. It
        // keeps only the low eight bits: 64 stays 64, while 256 becomes 0.
        return {0x89, 'P', 'N', 'G', std::uint8_t(size)};
    }
    // Mutable because encodeSpritePng is const but still has to record its calls.
    mutable std::vector<std::pair<std::string, int>> asked;
};

TEST_F(SignInSheetTest, TheLastChosenPictureIsSentAsTheDevicePaintsIt) {
    auto device = std::make_unique<PaintingDevice>();
    // The raw pointer is taken before the move, since the world owns the device from then on.
    PaintingDevice* painter = device.get();
    world.setPlatform(std::move(device));
    show();
    button("SignInSheet/SignInPage/CreateAccountButton")->click();
    type("SignInSheet/CreatePage/AccountField", "grace");
    type("SignInSheet/CreatePage/PasswordField", "hopper");
    type("SignInSheet/CreatePage/FirstNameField", "Grace");
    button("SignInSheet/CreatePage/Picture3")->click();
    // Choosing 3 and then 1 checks two things: the later choice replaces the earlier one, and
    // choosing alone paints nothing.
    button("SignInSheet/CreatePage/Picture1")->click();
    button("SignInSheet/CreatePage/CreateButton")->click();
    ASSERT_EQ(session.accounts.size(), 1u);
    // This count has to be checked before the last line, which calls the painter again and so adds
    // a second entry.
    ASSERT_EQ(painter->asked.size(), 1u) << "painted once, when the account is made";
    EXPECT_EQ(painter->asked[0].first, "avatar/1");
    EXPECT_GE(painter->asked[0].second, 64);
    EXPECT_LE(painter->asked[0].second, 1024) << "the network's largest side";
    EXPECT_EQ(session.accounts[0].picturePng, painter->encodeSpritePng("avatar/1", painter->asked[0].second));
}

TEST_F(SignInSheetTest, ASheetGoneWithItsSceneStillAnswersOnce) {
    // Idle: cancelled, on the next frame.
    show();
    world.loadScene("table");
    ticks(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].cancelled);

    // Waiting for the client: its answer is handed on, not a cancellation.
    answers.clear();
    world.loadScene("menu");
    ticks(1);
    show();
    fillIn("ada", "pw");
    button("SignInSheet/SignInPage/SignInButton")->click();
    // The scene is replaced before any tick, while the answer is still pending. No result is
    // queued, so the session answers with success, which the test can tell apart from a
    // cancellation.
    world.loadScene("table");
    ticks(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].cancelled);
    EXPECT_FALSE(answers[0].error);
}

TEST(SignInSheetWithoutScene, IsAnsweredAsAnErrorOnTheNextFrame) {
    // No scene is loaded here, so there is no canvas for the sheet to go on.
    World world{1};
    FakeSession session{world};
    int errors = 0;
    // An error adds 1 and any other answer adds 100, so a total of 1 proves exactly one answer,
    // and that an error. Two errors would give 2, a single success 100.
    showSignInSheet(world, session, [&](const SignInResult& r) { errors += r.error ? 1 : 100; });
    EXPECT_EQ(errors, 0);
    world.tick(kFrame);
    world.tick(kFrame);
    EXPECT_EQ(errors, 1);
}

// ------------------------------------------------------------------ the recipient picker

class FriendPickerTest : public SheetFixture {
protected:
    void show(std::vector<Friend> friends, int maxRecipients) {
        showFriendPicker(world, std::move(friends), maxRecipients,
                         [this](std::optional<std::vector<std::string>> c) {
                             // An empty optional means the picker was left without sending; a list
                             // holds the ids to send to.
                             answers.push_back(std::move(c));
                             pickerGoneAtAnswer = world.findObject("FriendPicker") == nullptr;
                         });
        world.tick(kFrame);
    }
    // Rows count from 0 in the order of the list passed in, so row 0 of kThree is "u1".
    ui::Button* toggle(int row) { return button("FriendPicker/Row" + std::to_string(row) + "/Toggle"); }
    std::string notice() { return widget<ui::Text>("FriendPicker/Notice")->text; }

    const std::vector<Friend> kThree{{"u1", "Ada"}, {"u2", "Grace"}, {"u3", "Linus"}};
    std::vector<std::optional<std::vector<std::string>>> answers;
    bool pickerGoneAtAnswer = false;
};

TEST_F(FriendPickerTest, TicksStopAtTheLimitAndSendAnswersTheChosenInListOrder) {
    struct Case {
        int maxRecipients;
        std::vector<int> clicks;
        std::vector<std::string> chosen;
        std::string notice;
    };
    // In the first row, clicks 2 and 0 tick u3 and u1, and click 1 is refused with the notice; the
    // answer is u1, u3 in list order, not click order. In the third, u1 is ticked and unticked,
    // which leaves room for u3 beside u2.
    const Case cases[] = {
        {2, {2, 0, 1}, {"u1", "u3"}, "At most 2 friends"},
        {1, {1, 2}, {"u2"}, "At most 1 friend"},
        {2, {0, 1, 0, 2}, {"u2", "u3"}, ""},     // unticking makes room again
        {0, {2, 1, 0}, {"u1", "u2", "u3"}, ""},  // no limit
    };
    for (const Case& c : cases) {
        // The same world serves all the rounds, so the answers are cleared here and each picker
        // must be gone before the next is shown.
        answers.clear();
        show(kThree, c.maxRecipients);
        for (int row : c.clicks) toggle(row)->click();
        EXPECT_EQ(notice(), c.notice) << c.maxRecipients;
        tap("FriendPicker/SendButton");
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_TRUE(answers[0].has_value());
        EXPECT_EQ(*answers[0], c.chosen) << c.maxRecipients;
        EXPECT_TRUE(pickerGoneAtAnswer);
    }
    ticks(2);
    EXPECT_EQ(answers.size(), 1u) << "done ran once";
}

TEST_F(FriendPickerTest, SendIsOffUntilSomeoneIsTickedAndCancelAnswersNothing) {
    show(kThree, 1);
    // This pointer is used across several toggles, so the picker has to update this button in
    // place and not rebuild it.
    ui::Button* send = button("FriendPicker/SendButton");
    EXPECT_FALSE(send->interactable);
    // Pressing a disabled Send must neither answer nor close the picker, which the lines below go
    // on using.
    tap("FriendPicker/SendButton");
    EXPECT_TRUE(answers.empty());
    toggle(1)->click();
    EXPECT_TRUE(send->interactable);
    toggle(1)->click();
    EXPECT_FALSE(send->interactable) << "none ticked again";

    tap("FriendPicker/CancelButton");
    ticks(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_TRUE(pickerGoneAtAnswer);
}

TEST_F(FriendPickerTest, NobodyToChooseShowsNoFriendsYetAndOnlyCancel) {
    // Entries without an id cannot be sent to, so they count as nobody.
    for (const auto& friends : {std::vector<Friend>{}, std::vector<Friend>{{"", "Ghost"}}}) {
        answers.clear();
        show(friends, 1);
        EXPECT_EQ(widget<ui::Text>("FriendPicker/Empty")->text, "No friends yet");
        // With nobody to choose, Send and the rows are not made at all, as opposed to being there
        // but disabled.
        EXPECT_EQ(find("FriendPicker/SendButton"), nullptr);
        EXPECT_EQ(find("FriendPicker/Row0"), nullptr);
        tap("FriendPicker/CancelButton");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].has_value());
    }
}

TEST_F(FriendPickerTest, NamesFromTheNetworkAreShownPlainOnOneLineAndCut) {
    // Each entry tests one thing: markup, then a line break, a control character and 300 extra
    // letters, then a lone first byte of a two-byte UTF-8 character.
    show({{"u1", "<color=red>Eve</color>"},
          {"u2", "Mallory\nthe\x07 " + std::string(300, 'm')},
          {"u3", "\xC3"}},
         1);
    auto name = [&](int row) { return widget<ui::Text>("FriendPicker/Row" + std::to_string(row) + "/Name"); };
    EXPECT_FALSE(name(0)->richText);
    EXPECT_EQ(name(0)->text, "<color=red>Eve</color>");
    EXPECT_EQ(name(1)->text.find('\n'), std::string::npos);
    // The line break becomes a space, and the control character with the space after it leaves
    // just one, giving "Mallory the mmm".
    EXPECT_EQ(name(1)->text.rfind("Mallory the mmm", 0), 0u) << name(1)->text;
    EXPECT_LT(name(1)->text.size(), 40u);
    EXPECT_EQ(name(2)->text, "") << "a broken byte is not drawn";
}

TEST_F(FriendPickerTest, APickerGoneWithItsSceneAnswersNothingOnce) {
    show(kThree, 1);
    // A friend is ticked first, so the empty answer shows that a choice made but not sent is
    // dropped.
    toggle(0)->click();
    world.loadScene("table");
    ticks(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].has_value());
}

}  // namespace
}  // namespace zc
