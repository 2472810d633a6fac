// The player's identity on the real menu scene: the first run's choice, a guest, signing in
// with and without a leaderboard record, the profile editor and signing out, on a headless
// World whose social network and leaderboard answer during tick.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "menu/MenuManager.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "social/FacebookLogin.h"
#include "tests/progression/FakeLeaderboard.h"
#include "tests/social/FakeSocialAccount.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ServeInBackground.h"

namespace zc {
namespace {

using testing::failedList;
using testing::graphError;
using testing::graphJson;
using testing::kFirstNamePath;
using testing::kPicturePath;
using testing::listOf;
using testing::record;

// The step for each tick; the tests count frames, not seconds.
constexpr float kFrame = 1.0f / 60;

// regex_match needs the whole name to fit, so this accepts Guest1000 to Guest9999 and refuses
// Guest0999 or anything longer.
bool isGuestName(const std::string& name) {
    return std::regex_match(name, std::regex("Guest[1-9][0-9]{3}"));
}

// Unlike a test that loads the menu in SetUp, these set the preferences and the sign-in state
// first and then call openMenu, because what is shown depends on what is stored at that moment.
// The identity component is looked up in the loaded scene.
class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.provide<PreferenceStore>(&prefs);
        world.provide<LeaderboardClient>(&client);
        // One fake serves as both the network and the sign-in, so a sign-in through the sheet is
        // at once the state the network calls see.
        world.provide<SocialNetwork>(&social);
        world.provide<SocialSignIn>(&social);
        scenes::registerGameScenes(world);
    }

    // Also used to start the menu again within a test. Loading replaces the scene's objects, so
    // pointers taken before it must not be kept; the accessors below look everything up anew.
    void openMenu() {
        world.loadScene("menu");
        ticks(3);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    GameObject* object(const std::string& name) { return world.findObject(name); }
    // An object that does not exist counts as not shown, so this can be asked without a null
    // check.
    bool shown(const std::string& name) {
        GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    // A real click: the centre of the object's rectangle is turned into a screen position, and the
    // press and the release each get a frame of their own. Two ticks have passed afterwards, which
    // matters where a test counts the frames to an answer.
    void clickOn(const std::string& name) {
        GameObject* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        const Vec2 p = world.screen().canvasToScreen(ui::canvasRectOf(*o).center());
        world.input().feedPointerDown(p);
        world.tick(kFrame);
        world.input().feedPointerUp(p);
        world.tick(kFrame);
    }

    // Valid only while a scene with a FacebookLogin is loaded, since the result is dereferenced at
    // once.
    FacebookLogin& identity() { return *FacebookLogin::getInstance(world); }
    MenuManager& menu() { return *object("MenuManager")->getComponent<MenuManager>(); }
    ui::Text& headerName() { return *object("PlayerName")->getComponent<ui::Text>(); }
    std::string headerPicture() { return identity().scene.uPic->sprite; }
    // The picture is not on the slot's button but two levels down, on the first child of its first
    // child. The call to at throws on a slot out of range.
    std::string slotPicture(int slot) {
        return identity()
            .scene.avatars.at(std::size_t(slot))
            ->gameObject()
            .child(0)
            ->child(0)
            ->getComponent<ui::Image>()
            ->sprite;
    }
    // The fallback tells a name never stored from an empty one, which the tests treat as different
    // states.
    std::string storedName() { return prefs.getString(PrefKey::NAME, "<none>"); }
    // The fallback is -99 because 0 and -1 are both real avatar values.
    std::int32_t stored(std::string_view key) { return prefs.getInt(key, -99); }

    // Signs in through the sheet and answers the restore's request with `answer`.
    void signInWith(const LeaderboardList& answer) {
        // Works only when the sheet's answer is a success: otherwise no record is asked for and
        // the ASSERT stops the helper.
        identity().Login();
        ticks(1);  // the sheet answers; the restore asks
        ASSERT_FALSE(client.lists.empty());
        // Answers the newest request, as earlier sign-ins of the same test leave theirs in the
        // list.
        client.answerList(client.lists.size() - 1, answer);
        ticks(2);  // the restore, then the graph answers
    }
    // Answers every record save still out, oldest first.
    void answerSaves() {
        // The size is read again on every pass, so a save sent in response to an answer is
        // answered as well.
        for (std::size_t answered = 0; answered < client.saves.size(); ++answered) {
            client.answerSave(answered);
            ticks(1);
        }
    }

    // Comes first because the two fakes below are constructed from it.
    World world{5};
    MemoryPreferenceStore prefs;
    testing::FakeLeaderboardClient client{world};
    testing::FakeSocialAccount social{world};
};

// Follows one installation through three starts: nothing stored, a stored guest, and a name that
// is stored but empty.
TEST_F(IdentityTest, TheFirstRunOffersTheChoiceAndEachGuestGetsAFreshName) {
    openMenu();
    EXPECT_TRUE(shown("LoginPanel"));
    EXPECT_FALSE(shown("BannerStrip"));
    // Showing the choice must not store a name; otherwise the next start would skip it.
    EXPECT_EQ(storedName(), "<none>");

    // From here the guest's name has to agree in the preferences and in the header.
    clickOn("GuestButton");
    const std::string first = storedName();
    EXPECT_TRUE(isGuestName(first)) << first;
    // For a guest, 0 means the default picture. A signed-in player's slot 0 is stored as -1
    // instead, as the editor test below shows.
    EXPECT_EQ(stored(PrefKey::AVATAR), 0);
    EXPECT_EQ(headerName().text, first);
    EXPECT_FALSE(shown("LoginPanel"));
    for (const char* panel : {"Header", "RewardStrip", "BannerStrip", "MenuPanelHelp"})
        EXPECT_TRUE(shown(panel)) << panel;
    EXPECT_EQ(headerPicture(), "avatar/default") << "a guest's slot 0 is the default picture";
    EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[0]);

    // A returning guest starts at the home screen with the same name.
    openMenu();
    EXPECT_FALSE(shown("LoginPanel"));
    EXPECT_EQ(headerName().text, first);

    // Stored but empty, so a check that only asks whether the key exists would go wrong here.
    prefs.setString(PrefKey::NAME, "");
    openMenu();
    ASSERT_TRUE(shown("LoginPanel")) << "an empty name is no identity";
    identity().PlayAsGuest();
    EXPECT_TRUE(isGuestName(storedName()));
    // The guest name is made anew and not remembered from the first run.
    EXPECT_NE(storedName(), first);
}

TEST_F(IdentityTest, WithoutASignInServiceTheFirstRunStartsAsAGuest) {
    // Withdraws the service SetUp provided. It has to happen before openMenu, as the start decides
    // between the choice panel and a guest.
    world.provide<SocialSignIn>(nullptr);
    openMenu();
    EXPECT_FALSE(shown("LoginPanel"));
    EXPECT_TRUE(isGuestName(headerName().text)) << headerName().text;
    EXPECT_EQ(storedName(), "<none>") << "nothing is written while the game starts";
    // The name exists only in the header until this call; saving stores the avatar along with it.
    identity().savePlayerName();
    EXPECT_EQ(stored(PrefKey::AVATAR), 0) << "a guest's slot 0 is the default picture, not the network's";
    // The settings' button has nothing to sign in to.
    identity().FacebookButtonClick();
    ticks(1);
    EXPECT_FALSE(social.isLoggedIn());
}

// Walks through a sign-in frame by frame, with checks between the sheet's answer and the record's,
// where the player is signed in but not yet restored.
TEST_F(IdentityTest, SigningInWithARecordRestoresProgressNameAndAvatar) {
    // Local values that differ from the record's 3500 coins and 600 XP, so a restore that kept the
    // local progress would show.
    prefs.setString(PrefKey::NAME, "Guest4321");
    prefs.setInt(PrefKey::COINS, 777);
    prefs.setInt(PrefKey::XP, 50);
    openMenu();
    ASSERT_EQ(identity().scene.facebookButtonText->text, "SIGN IN");
    menu().ShowSettings();
    ticks(1);
    // The click already takes two frames. The extra tick is for the sheet's answer, after which
    // the loader is up and one record request is out.
    clickOn("FacebookButton");  // nobody signed in: the settings' button signs in
    ticks(1);                   // the sheet answers
    EXPECT_EQ(social.logIns, 1);
    ASSERT_EQ(client.lists.size(), 1u) << "the restore asks for the record";
    EXPECT_TRUE(shown("SignInLoader"));
    // -1 stands for the network's picture. It is stored as soon as the sheet succeeds and is
    // replaced by 4 when the record arrives.
    EXPECT_EQ(stored(PrefKey::AVATAR), -1);
    EXPECT_EQ(storedName(), "Guest4321") << "kept until a new name arrives";

    // The record's level and score come as numbers, but coins and avatar are text fields and have
    // to be converted by the restore.
    client.answerList(0, listOf({record("Mara", "u-7", 600, 3, {{"coins", "3500"}, {"avatar", "4"}})}));
    // More than one frame, because the restore and the network's answers to it follow one another.
    ticks(2);
    EXPECT_EQ(stored(PrefKey::XP), 600);
    EXPECT_EQ(stored(PrefKey::LEVEL), 3);
    EXPECT_EQ(stored(PrefKey::COINS), 3500);
    EXPECT_EQ(stored(PrefKey::AVATAR), 4);
    EXPECT_EQ(storedName(), "Mara");
    EXPECT_EQ(headerName().text, "Mara");
    EXPECT_EQ(object("CoinsText")->getComponent<ui::Text>()->text, "3500");
    EXPECT_EQ(headerPicture(), "avatar/4");
    EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[4]);
    for (const char* panel : {"SignInLoader", "LoginPanel", "SettingsPanel"})
        EXPECT_FALSE(shown(panel)) << panel;
    EXPECT_EQ(social.count(kFirstNamePath), 0) << "the record's name is the name";
    // The picture is asked for even though avatar 4 is chosen, as slot 0 of the editor shows it.
    EXPECT_EQ(social.count(kPicturePath), 1);
    EXPECT_EQ(identity().scene.facebookButtonText->text, "SIGN OUT");
    EXPECT_TRUE(client.saves.empty()) << "a restore writes nothing back";
}

TEST_F(IdentityTest, WithoutARecordTheFirstNameIsUsedAndBecomesTheFirstRecord) {
    openMenu();
    // Set before the sign-in, because the name is requested as soon as the record list turns out
    // empty.
    social.answers[kFirstNamePath] = graphJson(R"({"first_name":"Ada","id":"u-7"})");
    clickOn("SignInButton");
    ticks(1);
    ASSERT_EQ(client.lists.size(), 1u);
    // An empty list is a successful answer that says the player has no record, which differs from
    // a failed request.
    client.answerList(0, listOf({}));
    ticks(2);
    EXPECT_EQ(social.count(kFirstNamePath), 1);
    EXPECT_EQ(storedName(), "Ada");
    EXPECT_EQ(headerName().text, "Ada");
    EXPECT_FALSE(shown("LoginPanel"));
    EXPECT_FALSE(shown("SignInLoader"));
    // Answers the saves one by one until none follows, so the record checked below is the final
    // state and not one written on the way.
    answerSaves();
    ASSERT_FALSE(client.saves.empty());
    const LeaderboardRecord& last = client.saves.back().record;
    EXPECT_EQ(last.playerName, "Ada");
    EXPECT_EQ(last.playerId, "u-7");
    // A fresh sign-in has the network's picture, and the record carries that choice too.
    EXPECT_EQ(last.fields.at("avatar"), "-1");
}

// Both ways of not signing in, one after the other in the same world, must end where they began:
// with the choice panel, no loader and no record request.
TEST_F(IdentityTest, AFailedOrCancelledSignInReturnsToTheSignInPanel) {
    for (bool cancelled : {false, true}) {
        // An empty name brings the choice panel back for each round.
        prefs.setString(PrefKey::NAME, "");
        openMenu();
        // The first round is an error with a text and the second a cancel without one, so neither
        // may depend on the other's fields.
        social.signInAnswer = {!cancelled, cancelled, cancelled ? "" : "wrong name or password"};
        clickOn("SignInButton");
        ticks(1);
        // The counter runs on over both rounds, hence 1 and then 2.
        EXPECT_EQ(social.logIns, cancelled ? 2 : 1);
        EXPECT_TRUE(shown("LoginPanel")) << cancelled;
        EXPECT_FALSE(shown("SignInLoader")) << cancelled;
        EXPECT_TRUE(world.log().contains("Error")) << cancelled;
        EXPECT_TRUE(client.lists.empty()) << cancelled;
        // -99 is the fallback of stored, so the -1 of a successful sign-in was not written.
        EXPECT_EQ(stored(PrefKey::AVATAR), -99) << cancelled << ": nothing stored";
        EXPECT_EQ(identity().scene.facebookButtonText->text, "SIGN IN") << cancelled;
    }
}

// The prompt sits in the leaderboard panel, which has to be gone before the sheet is used; the
// sign-in then goes on as it does from the other buttons.
TEST_F(IdentityTest, TheLeaderboardsSignInPromptClosesThePanelForTheSheet) {
    prefs.setString(PrefKey::NAME, "Guest4321");
    openMenu();
    menu().ShowLeaderBoard();
    ticks(1);
    clickOn("SignInPrompt");
    EXPECT_FALSE(shown("LeaderBoardPanel"));
    ticks(1);
    EXPECT_EQ(social.logIns, 1);
    ASSERT_FALSE(client.lists.empty());
    // The newest request is checked, and its player id shows that it asks for one player's record.
    EXPECT_EQ(client.lists.back().query.playerId, "u-7") << "the restore asks once the sheet signed in";
}

// Two sources can supply a name after a sign-in: the record, then the network's first name. With
// both failing, the stored name is what is left.
TEST_F(IdentityTest, TheNameIsKeptWhenTheRestoreAndTheFirstNameBothFail) {
    prefs.setString(PrefKey::NAME, "Guest4321");
    openMenu();
    // Prepared before signInWith, since the name request is sent and answered inside that call.
    social.answers[kFirstNamePath] = graphError();
    signInWith(failedList());
    EXPECT_EQ(social.count(kFirstNamePath), 1) << "the name is asked for after a failed restore";
    EXPECT_EQ(storedName(), "Guest4321");
    EXPECT_EQ(headerName().text, "Guest4321");
    EXPECT_FALSE(shown("SignInLoader"));

    // A second start in the signed-in state, with the name left over from the guest.
    openMenu();
    EXPECT_FALSE(shown("LoginPanel")) << "a signed-in player is not sent back to the first-run choice";
    EXPECT_EQ(headerName().text, "Guest4321");
}

TEST_F(IdentityTest, AnAlreadySignedInStartAsksOnlyForThePictureAndLateAnswersAreDropped) {
    prefs.setString(PrefKey::NAME, "Ada");
    prefs.setInt(PrefKey::AVATAR, -1);
    // Puts the fake in the signed-in state without a sheet, as after an earlier session.
    social.signInNow("u-7");
    // With the service not yet initialised, the menu has to run the init step before it can know
    // that somebody is signed in.
    social.initialized = false;
    openMenu();
    EXPECT_EQ(social.inits, 1);
    EXPECT_EQ(social.count(kPicturePath), 1) << "the init step ran once the service was found";
    // Only the picture is fetched: a stored name together with a sign-in needs no name request.
    EXPECT_EQ(social.count(kFirstNamePath), 0) << "the stored name is this sign-in's";
    EXPECT_EQ(identity().scene.facebookButtonText->text, "SIGN OUT");
    EXPECT_EQ(headerName().text, "Ada");

    // Hostile or late picture answers leave the default picture.
    struct Case {
        const char* name;
        GraphResult answer;
        const char* logged;
    };
    // In turn: an error, a body that is no JSON, an address that is no web address, and an address
    // of the wrong type. Each must leave a line in the log and must not change the picture.
    const std::vector<Case> cases = {
        {"error", graphError(), "ProfiilePicCallBack Error"},
        {"not json", graphJson("<html>"), "no web address"},
        {"a local file", graphJson(R"({"data":{"url":"file:///etc/passwd"}})"), "no web address"},
        {"url not a string", graphJson(R"({"data":{"url":7}})"), "no web address"},
    };
    for (const Case& c : cases) {
        social.answers[kPicturePath] = c.answer;
        // Asks again directly, so the menu need not be reloaded for each answer.
        identity().loadProfilePhoto();
        ticks(1);
        EXPECT_TRUE(world.log().contains(c.logged)) << c.name;
        EXPECT_EQ(slotPicture(0), "avatar/default") << c.name;
    }

    // An answer for a FacebookLogin of a menu that is gone is dropped.
    social.answers.erase(kFirstNamePath);
    // An empty name while signed in makes the start ask for the first name, which gives the
    // request that will come too late.
    prefs.setString(PrefKey::NAME, "");
    openMenu();
    ASSERT_EQ(social.count(kFirstNamePath), 1);
    // Replaces the menu, and with it the component whose callback is still waiting.
    world.loadScene("multiplayer");
    ticks(1);
    social.answerWaiting(kFirstNamePath, graphJson(R"({"first_name":"Late"})"));
    ticks(1);
    // If the late answer were used, "Late" would be stored here.
    EXPECT_EQ(storedName(), "");
}

// The stored value depends on the slot and on who is playing. Slot 0 is 0 for a guest and -1 for a
// signed-in player; other slots are stored as their own number in both states.
TEST_F(IdentityTest, TheEditorStoresSlotZeroAsTheNetworksPictureOnlyWhenSignedIn) {
    prefs.setString(PrefKey::NAME, "Bo");
    openMenu();
    struct Case {
        const char* name;
        bool signedIn;
        int slot;
        std::int32_t stored;
        const char* picture;
    };
    // The guest cases come first because the sign-in in the loop is not undone afterwards. Signed
    // in with slot 0 still shows the default picture, as no picture has been downloaded.
    for (const Case& c : {Case{"guest, slot 0", false, 0, 0, "avatar/default"},
                          Case{"guest, slot 5", false, 5, 5, "avatar/5"},
                          Case{"signed in, slot 0", true, 0, -1, "avatar/default"},
                          Case{"signed in, slot 7", true, 7, 7, "avatar/7"}}) {
        if (c.signedIn) social.signInNow("u-7");
        // Saves add up over the cases, so each one compares with the count before it.
        const std::size_t saves = client.saves.size();
        clickOn("Avatar");  // the header's picture opens the editor
        ASSERT_TRUE(shown("EditProfilePanel")) << c.name;
        // The slots are found by name, Avatar0, Avatar5 and so on; plain Avatar is the picture in
        // the header.
        clickOn("Avatar" + std::to_string(c.slot));
        clickOn("SaveButton");
        EXPECT_FALSE(shown("EditProfilePanel")) << c.name;
        EXPECT_EQ(stored(PrefKey::AVATAR), c.stored) << c.name;
        EXPECT_EQ(headerPicture(), c.picture) << c.name;
        // The selection points at slot 0 for both 0 and -1, so the editor highlights the same
        // button for either.
        EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[std::size_t(c.slot)]) << c.name;
        // Only a signed-in player has a record to save it to.
        ASSERT_EQ(client.saves.size(), saves + (c.signedIn ? 1 : 0)) << c.name;
        if (c.signedIn) {
            EXPECT_EQ(client.saves.back().record.fields.at("avatar"), std::to_string(c.stored)) << c.name;
            // Completes this save before the next case makes its own.
            answerSaves();
        }
    }
    // The highlight follows the choice: one slot tinted at a time.
    int highlighted = 0;
    // Each comparison adds 1 when the slot has the selected colour, so a highlight left on the
    // previous slot would give 2.
    for (ui::Button* slot : identity().scene.avatars)
        highlighted +=
            slot->gameObject().getComponent<ui::Image>()->color == identity().scene.avatarSelectedColor;
    EXPECT_EQ(highlighted, 1);
}

// A name counts as empty after cleaning, not before it.
TEST_F(IdentityTest, AnEmptyNameIsIgnoredAndTheEditorStaysOpen) {
    prefs.setString(PrefKey::NAME, "Bo");
    openMenu();
    identity().showEditProfilePanel();
    // Nothing typed, only spaces, only control characters, and two bytes that never occur in valid
    // UTF-8. All four are reduced to an empty name.
    for (const char* empty : {"", "   ", "\x01\x02", "\xFF\xFE"}) {
        identity().scene.playerNameInput->text = empty;
        identity().savePlayerName();
        EXPECT_EQ(storedName(), "Bo") << empty;
        // The editor stays open so the player can type another name; a successful save closes it.
        EXPECT_TRUE(shown("EditProfilePanel")) << empty;
    }
}

// The rule is: drop control characters and broken bytes, trim the ends, and keep at most twenty
// letters, where a letter is a whole UTF-8 character and not a byte.
TEST_F(IdentityTest, NamesAreStoredAndShownCleanedCutAndPlain) {
    // Eighty bytes for forty letters. A cut by bytes would keep ten letters instead of twenty.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\xC3\xA9";  // é, two bytes a letter
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "\xC3\xA9";
    struct Case {
        const char* name;
        std::string typed, kept;
    };
    // The mark-up case has 21 characters, so it loses just the final '>'. The four-byte letter is
    // the twentieth, so it is kept whole and the result has 23 bytes. In the last case the
    // twentieth character is a space, so the ends must be trimmed after the cut as well, which
    // leaves 19. The control characters' literal is split because \x1B followed by "da" would be
    // read as one longer hex escape.
    const std::vector<Case> cases = {
        {"control characters",
         "A\x01\x1B"
         "da\n\x7F",
         "Ada"},
        {"mark-up stays literal", "<color=red>Bo</color>", "<color=red>Bo</color"},
        {"forty letters", forty, twenty},
        {"surrounding spaces", "   Cy  ", "Cy"},
        {"broken bytes", "D\xFF\xC3i", "Di"},
        {"a four-byte letter at the cut", std::string(19, 'x') + "\xF0\x9F\x83\x8F" + "yz",
         std::string(19, 'x') + "\xF0\x9F\x83\x8F"},
        {"a space left at the cut", std::string(19, 'x') + " yz", std::string(19, 'x')},
    };
    prefs.setString(PrefKey::NAME, "Bo");
    openMenu();
    for (const Case& c : cases) {
        identity().scene.playerNameInput->text = c.typed;
        identity().savePlayerName();
        EXPECT_EQ(storedName(), c.kept) << c.name;
        EXPECT_EQ(headerName().text, c.kept) << c.name;
        // With rich text off, the kept angle brackets are drawn as characters and not taken as
        // tags.
        EXPECT_FALSE(headerName().richText) << c.name;
    }

    // The network's first name follows the same rule.
    prefs.setString(PrefKey::NAME, "");
    openMenu();
    social.answers[kFirstNamePath] = graphJson(R"({"first_name":"<b>\u0007)" + forty + R"(</b>"})");
    signInWith(listOf({}));
    // The three characters of <b> leave room for 17 letters of two bytes each, hence 34 bytes of
    // the twenty-letter string.
    const std::string expected = "<b>" + std::string(twenty, 0, 34);  // 3 + 17 letters
    EXPECT_EQ(storedName(), expected);
    EXPECT_EQ(headerName().text, expected);
}

// Goes from guest to signed in and out again, twice, to show that signing out replaces the
// identity but leaves coins, XP and level as the record restored them.
TEST_F(IdentityTest, SigningOutMakesAGuestAgainAndKeepsTheProgress) {
    openMenu();
    identity().PlayAsGuest();
    // The click only selects the avatar; it is stored by the save on the next line.
    identity().OnAvatarClicked(identity().scene.avatars[5]);
    identity().savePlayerName();
    ASSERT_EQ(headerPicture(), "avatar/5");
    const std::string guest = storedName();
    // The record's avatar is -1, so the guest's choice of 5 has to give way to the network's
    // picture.
    signInWith(listOf({record("Mara", "u-7", 600, 3, {{"coins", "3500"}, {"avatar", "-1"}})}));
    ASSERT_EQ(storedName(), "Mara");
    EXPECT_EQ(headerPicture(), "avatar/default") << "the network's picture, until it is downloaded";
    EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[0]);
    ASSERT_TRUE(social.isLoggedIn());

    // Starts with the first guest's name, so the names made by signing out are compared with that
    // one too.
    std::vector<std::string> names{guest};
    for (int round = 0; round < 2; ++round) {
        menu().ShowSettings();
        ticks(1);
        // The same button that signs in: with somebody signed in it signs out, within the two
        // frames of the click.
        clickOn("FacebookButton");
        EXPECT_FALSE(social.isLoggedIn()) << round;
        const std::string name = storedName();
        EXPECT_TRUE(isGuestName(name)) << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << ": a new guest every time";
        names.push_back(name);
        EXPECT_EQ(headerName().text, name);
        // Back to a guest's 0: a -1 left here would still mean the network's picture.
        EXPECT_EQ(stored(PrefKey::AVATAR), 0);
        EXPECT_EQ(stored(PrefKey::COINS), 3500);
        EXPECT_EQ(stored(PrefKey::XP), 600);
        EXPECT_EQ(stored(PrefKey::LEVEL), 3);
        EXPECT_EQ(identity().selectedAvatarIndex, 0);
        EXPECT_EQ(slotPicture(0), "avatar/default");
        EXPECT_EQ(headerPicture(), "avatar/default");
        EXPECT_EQ(identity().scene.facebookButtonText->text, "SIGN IN");
        // Only after the first round, so that the second has somebody to sign out. This record has
        // no avatar field, a shape the restore must cope with too.
        if (round == 0) signInWith(listOf({record("Mara", "u-7", 600, 3, {{"coins", "3500"}})}));
    }
}

// The profile picture's download is real HTTP from a loopback server.
class ProfilePictureTest : public IdentityTest {
protected:
    ProfilePictureTest() {
        // The first eight bytes are the PNG signature and the rest is plain text. That is enough
        // for the download to be accepted as a picture here.
        server.Get("/me.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture", "image/png");
        });
        // A successful answer whose content is a web page, so the content and not the HTTP status
        // has to be what refuses it.
        server.Get("/junk", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a picture</html>", "text/html");
        });
        // Binds before the server thread starts, so the port is known when the tests build the
        // picture's address. Any free port is taken, which lets test runs share a machine.
        port = server.bind_to_any_port("127.0.0.1");
        thread = zc::testing::serveInBackground(server);
    }
    ~ProfilePictureTest() override {
        // Stop first, or join would wait for a server that never ends. The join is needed because
        // destroying a std::thread that is still joinable ends the program.
        server.stop();
        thread.join();
    }
    void answerPictureWith(const char* path) {
        // The port is only known at run time, so the address is put together here. Only later
        // picture requests get this answer.
        social.answers[kPicturePath] =
            graphJson(R"({"data":{"url":"http://127.0.0.1:)" + std::to_string(port) + path + R"("}})");
    }
    // Ticks until the download's answer was handled, for at most 20 s of wall time (the HTTP
    // worker is real; what the answer changes does not depend on when it comes).
    bool tickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is checked before the first tick, so nothing is ticked when it already
        // holds.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.tick(kFrame);
            std::this_thread::yield();
        }
        // Asks once more, so a change made by the last tick before the deadline still counts.
        return done();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Three starts with different stored avatars and answers. Each one loads the menu again, which
// fetches the picture anew and begins with the default one in slot 0.
TEST_F(ProfilePictureTest, TheDownloadedPictureIsSlotZerosAndTheHeadersUnlessAnAvatarWasChosen) {
    // Checks that the server was bound before any address uses the port.
    ASSERT_GT(port, 0);
    prefs.setString(PrefKey::NAME, "Ada");
    social.signInNow("u-7");
    answerPictureWith("/me.png");

    // With avatar 4 stored, the download may change slot 0 in the editor but neither the header
    // nor the selection.
    prefs.setInt(PrefKey::AVATAR, 4);
    openMenu();
    // Waits on slot 0, because in this case the header never changes.
    ASSERT_TRUE(tickUntil([&] { return slotPicture(0) != "avatar/default"; }));
    const std::string downloaded = slotPicture(0);
    EXPECT_TRUE(downloaded.starts_with("image/")) << downloaded;
    EXPECT_EQ(headerPicture(), "avatar/4") << "the chosen avatar stays in the header";
    EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[4]);

    // Now the network's picture is the choice, so the header has to follow slot 0 once the
    // download is in.
    prefs.setInt(PrefKey::AVATAR, -1);
    openMenu();
    ASSERT_TRUE(tickUntil([&] { return headerPicture() != "avatar/default"; }));
    EXPECT_TRUE(headerPicture().starts_with("image/")) << headerPicture();
    EXPECT_EQ(slotPicture(0), headerPicture());
    EXPECT_EQ(identity().selectedAvatar, identity().scene.avatars[0]);

    answerPictureWith("/junk");
    openMenu();
    // A refused download changes no picture, so the log line is the only sign that the answer was
    // handled. Checking the pictures without waiting for it would pass too early.
    ASSERT_TRUE(tickUntil([&] { return world.log().contains("is no picture"); }));
    EXPECT_EQ(slotPicture(0), "avatar/default");
    EXPECT_EQ(headerPicture(), "avatar/default");
}

}  // namespace
}  // namespace zc
