// The desktop share sheet over a menu-like scene: what it shows, Copy, Close, and sending to a
// friend through the social network only while someone is signed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/sharesheet/DesktopShareSheet.h"
#include "services/sharesheet/ShareRequestData.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSharing.h"

namespace zc {
namespace {

// These tests drive the sheet inside a small World whose menu scene holds just a camera and a
// canvas. A test calls the sheet, finds its parts by object name under the sheet's root, and
// presses buttons through click(). It then reads the outcome from the scene, the clipboard or the
// requests the sharing fake recorded. The fakes reach the sheet through World::provide, so a test
// that skips provideSocial runs without social services. The last test needs no world and checks
// shareRequestData on plain strings.
constexpr float kFrame = 1.0f / 60;

class FakeNetwork : public SocialNetwork {
public:
    // Read afresh on every call, so a test can change the sign-in state after the network has been
    // provided.
    bool signedIn = false;
    bool isLoggedIn() const override { return signedIn; }
    std::string userId() const override { return signedIn ? "me" : ""; }
    void graphRequest(const std::string&, const std::string&,
                      std::function<void(const GraphResult&)>) override {}
};

// Records what was asked and drops the callbacks, so a request stays unanswered and the tests can
// check only what the sheet sent.
class FakeSharing : public SocialSharing {
public:
    std::vector<AppRequestContent> requests;
    void appRequest(const AppRequestContent& content, std::function<void(const AppRequestResult&)>) override {
        requests.push_back(content);
    }
    void shareLink(const ShareLinkContent&, std::function<void(const ShareLinkResult&)>) override {}
    void appLink(std::function<void(const std::string&)>) override {}
    void friends(std::function<void(const FriendsResult&)>) override {}
};

class DesktopShareSheetTest : public ::testing::Test {
protected:
    DesktopShareSheetTest() {
        world.registerScene("menu", [](World& w) {
            w.createObject("Main Camera")->addComponent<Camera>();
            w.createObject("Canvas")->addComponent<ui::Canvas>();
        });
        world.loadScene("menu");
        world.tick(kFrame);
    }
    // Gives null both when no sheet is open and when the open sheet lacks the part. button()
    // passes that null on, so a test can check that a button is missing.
    GameObject* part(const std::string& name) {
        GameObject* shown = world.findObject("ShareSheet");
        return shown ? shown->find(name) : nullptr;
    }
    ui::Button* button(const std::string& name) {
        GameObject* o = part(name);
        return o ? o->getComponent<ui::Button>() : nullptr;
    }
    // Both social services provided, the network signed in or not.
    void provideSocial(bool signedIn) {
        network.signedIn = signedIn;
        world.provide<SocialNetwork>(&network);
        world.provide<SocialSharing>(&sharing);
    }

    // The sheet is built from the world, so the world has to be declared first. Destruction runs
    // in reverse: the sheet goes first, then the fakes, then the world that was given their
    // addresses.
    World world{3};
    FakeNetwork network;
    FakeSharing sharing;
    DesktopShareSheet sheet{world};
};

TEST_F(DesktopShareSheetTest, ShowsTheSubjectAndTheTextPlainAndCopyPutsTheTextOnTheClipboard) {
    const std::string text = "Join me with code 4821.\n<color=#FF0000>red</color>";
    sheet.share("Match invite", text);
    world.tick(kFrame);
    auto* subject = part("Subject")->getComponent<ui::Text>();
    auto* shown = part("Text")->getComponent<ui::Text>();
    EXPECT_EQ(subject->text, "Match invite");
    // With rich text off, the color tag in the shared text stays visible as typed instead of
    // turning the word red.
    EXPECT_FALSE(shown->richText);
    EXPECT_EQ(shown->text, text);
    EXPECT_TRUE(shown->wrap);

    button("CopyButton")->click();
    EXPECT_EQ(world.platform().clipboardText(), text);
    EXPECT_NE(world.findObject("ShareSheet"), nullptr) << "copying leaves the sheet open";
    button("CloseButton")->click();
    world.tick(kFrame);
    EXPECT_EQ(world.findObject("ShareSheet"), nullptr);
}

TEST_F(DesktopShareSheetTest, ShareTextIsTitledWithTheGamesName) {
    sheet.shareText("hello");
    // There is no tick before this check, so the subject must be in place as soon as shareText
    // returns.
    EXPECT_EQ(part("Subject")->getComponent<ui::Text>()->text, "Zento Corvels");
}

TEST_F(DesktopShareSheetTest, SendToAFriendIsOfferedOnlyWhileSomeoneIsSignedIn) {
    struct Case {
        bool provided;
        bool signedIn;
        bool offered;
    };
    // The order matters: the loop has no way to withdraw a service once provided, so the case
    // without services has to run first.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        if (c.provided) provideSocial(c.signedIn);
        sheet.share("s", "t");  // replaces the one before
        world.tick(kFrame);
        EXPECT_EQ(button("SendButton") != nullptr, c.offered) << c.provided << c.signedIn;
        EXPECT_NE(button("CloseButton"), nullptr);
    }
}

TEST_F(DesktopShareSheetTest, SendToAFriendClosesTheSheetAndAsksTheNetworkForOneRecipient) {
    provideSocial(true);
    sheet.share("Private match", "Use the PRIVATE MATCH code 4821.\nhttps://zento.example/get");
    world.tick(kFrame);
    button("SendButton")->click();
    world.tick(kFrame);
    EXPECT_EQ(world.findObject("ShareSheet"), nullptr);
    ASSERT_EQ(sharing.requests.size(), 1u);
    const AppRequestContent& request = sharing.requests[0];
    EXPECT_EQ(request.title, "Private match");
    EXPECT_EQ(request.message, "Use the PRIVATE MATCH code 4821.\nhttps://zento.example/get");
    // The data is the room code picked out of the message, by the rule the last test spells out.
    EXPECT_EQ(request.data, "4821");
    EXPECT_EQ(request.maxRecipients, 1);
    EXPECT_TRUE(request.recipients.empty()) << "the network's picker chooses";
}

TEST(ShareRequestData, IsTheOneRoomCodeStandingAloneInTheText) {
    // A code is four digits from 1000 up with no letter, slash or dot touching it. In the third
    // case 250 is too short to count, which leaves 1000 as the single code. With no code or with
    // two, the data falls back to "share".
    const std::pair<const char*, const char*> cases[] = {
        {"code 4821", "4821"},
        {"Join (4821)!\nnow", "4821"},
        {"I earned 250 coins; code 1000.", "1000"},
        {"codes 4821 and 1234", "share"},                           // two: neither
        {"code 0999 or 10000", "share"},                            // out of range
        {"https://x.example/r/4821 abc4821 4821x 48.21", "share"},  // none stands alone
        {"", "share"},
    };
    for (const auto& [text, data] : cases) EXPECT_EQ(shareRequestData(text), data) << text;
}

}  // namespace
}  // namespace zc
