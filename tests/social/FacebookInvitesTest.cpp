// Invites, shares and incoming requests on a headless World with the real menu scene, its
// progression and a FacebookLogin beside it; the social network is a fake that answers during
// tick, so every payout and every screen is what a player would get from that answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "progression/ShareUrl.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "social/FacebookLogin.h"
#include "tests/progression/FakeLeaderboard.h"
#include "tests/social/FakeSocial.h"

namespace zc {
namespace {

using testing::kMe;

// One simulated frame at 60 per second. Time passes only through world.tick, so the tests do not
// depend on the wall clock.
constexpr float kFrame = 1.0f / 60;
// The request id shared by the invite answers and the incoming link; it has the shape the link
// parser accepts.
constexpr const char* kRequest = "r000000000001";

// The tests press the menu's own methods, let a fake answer, tick once so the answer is handled,
// and then read the stored balance and the reward panel. FacebookLogin is added by hand after the
// menu scene is loaded.
class InvitesTest : public ::testing::Test {
protected:
    // The services are provided before the scene is loaded, so the scene's components can find
    // them from their first frame on.
    void SetUp() override {
        world.provide<PreferenceStore>(&prefs);
        world.provide<SocialSharing>(&sharing);
        world.provide<SocialNetwork>(&graph);
        world.provide<LeaderboardClient>(&board);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        login = world.createObject("FacebookLogin")->addComponent<FacebookLogin>();
        run(1.1f);  // the level thresholds are read a second in; XP counts from then on
    }

    // Ticks whole frames until the given time is covered. For 1.1 s that is about 66 frames, which
    // is past the one-second mark that SetUp waits for.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    MenuManager& menu() { return *world.findObject("MenuManager")->getComponent<MenuManager>(); }
    // Read from the preferences rather than from a label, so the tests check what was stored. A
    // balance never written reads as the default.
    std::int32_t coins() const { return prefs.getInt(PrefKey::COINS, PrefDefault::COINS); }
    std::int32_t xp() const { return prefs.getInt(PrefKey::XP, 0); }
    bool rewardShown() { return menu().scene.rewardPanel->activeInHierarchy(); }
    // The child must exist in the reward panel and carry a Text: the result of find is used
    // without a null check.
    std::string rewardLine(const char* child) {
        return menu().scene.rewardPanel->find(child)->getComponent<ui::Text>()->text;
    }
    // The panel closed and the balance back at the start, for the next case of a table.
    void resetPayout() {
        // Closing the panel matters as much as the balance: a panel left open by a paid case would
        // make rewardShown true for an unpaid one after it.
        menu().rewardedDialogOkClicked();
        prefs.setInt(PrefKey::COINS, PrefDefault::COINS);
        prefs.setInt(PrefKey::XP, 0);
    }

    // Sends an invite from the menu's button and has the network answer it.
    void invite(AppRequestResult answer) {
        // The ASSERT below leaves only this helper when it fails; the calling test goes on with
        // its own checks.
        menu().InviteFacebookFriends();
        ASSERT_FALSE(sharing.requests.empty()) << "the button sent no request";
        sharing.answerLast(std::move(answer));
        // The fake's answer is handled during a tick, so nothing is paid before this line.
        world.tick(kFrame);
        // The service answers every save, so the next one is sent rather than held back.
        while (answeredSaves < board.saves.size()) {
            // The count lives in the fixture and goes on across calls, so a save is answered once.
            // The loop reads the size again each time round, so a save sent because of the
            // previous answer is answered too.
            board.answerSave(answeredSaves++);
            world.tick(kFrame);
        }
    }
    // Builds a successful answer. The list of recipients is one comma-separated string, as the
    // payout has to split it.
    static AppRequestResult sentTo(std::string to) {
        AppRequestResult r;
        r.requestId = kRequest;
        r.to = std::move(to);
        // Reads r.to and not the parameter, which was moved from on the line above.
        r.rawJson = R"({"request":"r000000000001","to":")" + r.to + "\"}";
        return r;
    }

    // Declared before the fakes because they are constructed with a reference to it, and members
    // are initialised in the order they are declared.
    World world{5};
    MemoryPreferenceStore prefs;
    testing::FakeSocialSharing sharing{world};
    testing::FakeGraph graph{world};
    testing::FakeLeaderboardClient board{world};
    // Owned by its game object in the world. Once a test destroys that object this pointer must
    // not be used again.
    FacebookLogin* login = nullptr;
    std::size_t answeredSaves = 0;
};

// ---------------------------------------------------------------- invites

TEST_F(InvitesTest, AnInvitePaysForEachDistinctFriendUpToTwo) {
    // A case gives the recipients as the network lists them and the coins they are worth in total.
    struct Case {
        const char* name;
        std::string to;
        std::int32_t paid;
    };
    // The rule is 2000 coins for each distinct, non-empty entry, counted up to two. So
    // ",u000000000001,,u000000000002," has two friends and pays 4000, the same friend twice pays
    // 2000, and three friends are cut to two and pay 4000 rather than 6000.
    const std::vector<Case> cases = {
        {"two friends", "u000000000001,u000000000002", 4000},
        {"one friend", "u000000000001", 2000},
        {"the same friend twice", "u000000000001,u000000000001", 2000},
        {"empty entries between", ",u000000000001,,u000000000002,", 4000},
        {"more than the request allowed", "u000000000001,u000000000002,u000000000003", 4000},
        {"nobody", "", 0},
        {"only commas", ",,", 0},
    };
    for (const Case& c : cases) {
        resetPayout();
        // Taken after the reset and before the invite, so the later comparisons see just the saves
        // this case caused.
        const std::size_t saves = board.saves.size();
        invite(sentTo(c.to));
        EXPECT_EQ(coins(), PrefDefault::COINS + c.paid) << c.name;
        EXPECT_EQ(rewardShown(), c.paid > 0) << c.name;
        // With no friend counted there is no payout at all: the XP stays at 0 and no record goes
        // to the leaderboard.
        if (c.paid == 0) {
            EXPECT_EQ(xp(), 0) << c.name;
            EXPECT_EQ(board.saves.size(), saves) << c.name << ": nothing to save";
            continue;
        }
        EXPECT_EQ(xp(), 300) << c.name << ": XP once per invite, not per friend";
        EXPECT_EQ(rewardLine("message"), "You have received " + std::to_string(c.paid) + " coins.") << c.name;
        EXPECT_EQ(rewardLine("xp"), "300 XP") << c.name;
        // An ASSERT, because the next line calls back() on the saves, which is undefined on an
        // empty vector.
        ASSERT_GT(board.saves.size(), saves) << c.name;
        // Record fields are text, so the balance is converted before it is compared.
        EXPECT_EQ(board.saves.back().record.fields.at("coins"), std::to_string(coins()))
            << c.name << ": the record has the new balance";
    }
    // The requests pile up over the table; the first one is enough to check what the button asks
    // for.
    const AppRequestContent& asked = sharing.requests.front().content;
    EXPECT_EQ(asked.message, "Download Zento & Players");
    EXPECT_EQ(asked.title, "Invite & Get Coins");
    EXPECT_EQ(asked.data, "invite");
    EXPECT_EQ(asked.maxRecipients, 2);
    EXPECT_TRUE(asked.recipients.empty()) << "the player picks the friends";
}

TEST_F(InvitesTest, CancelledFailedAndMenulessInvitesPayNothing) {
    // Both answers still name a friend, so code that looked only at the recipients would pay 2000
    // for them.
    AppRequestResult cancelled = sentTo("u000000000001");
    cancelled.cancelled = true;
    AppRequestResult failed = sentTo("u000000000001");
    failed.error = true;
    failed.errorText = "network down";
    // The first answer is a cancel and the second an error; each has to stop the payout by itself.
    for (const AppRequestResult& answer : {cancelled, failed}) {
        invite(answer);
        EXPECT_EQ(coins(), PrefDefault::COINS);
        EXPECT_EQ(xp(), 0);
        EXPECT_FALSE(rewardShown());
    }

    // The menu goes while the request is out: the answer has no reward panel to pay through.
    menu().InviteFacebookFriends();
    // The tick after destroy lets the removal happen before the answer is given. FacebookLogin is
    // still there, so it is the one that has to cope with a missing menu.
    world.destroy(world.findObject("MenuManager"));
    world.tick(kFrame);
    // Two friends would be worth 4000 coins with the menu present.
    sharing.answerLast(sentTo("u000000000001,u000000000002"));
    world.tick(kFrame);
    EXPECT_EQ(coins(), PrefDefault::COINS);
    EXPECT_EQ(xp(), 0);
}

// The reverse of the case above: the menu and its panel stay, but the component that sent the
// request is destroyed while the answer is out. The callback must not reach into it.
TEST_F(InvitesTest, AnAnswerForAFacebookLoginThatIsGoneIsDropped) {
    menu().InviteFacebookFriends();
    // From here on login points at a destroyed component, so the rest of the test reads only the
    // preferences.
    world.destroy(&login->gameObject());
    world.tick(kFrame);
    sharing.answerLast(sentTo("u000000000001"));
    world.tick(kFrame);
    EXPECT_EQ(coins(), PrefDefault::COINS);
}

// ---------------------------------------------------------------- shares

TEST_F(InvitesTest, APostedSharePaysFiveHundredAndAnUnpostedOrFailedOneNothing) {
    menu().ShareFacebook();
    ASSERT_EQ(sharing.shares.size(), 1u);
    const ShareLinkContent& asked = sharing.shares.front().content;
    // The link is held against the shared constant, and so is FacebookLogin's own, so the two
    // cannot drift apart.
    EXPECT_EQ(asked.link, kShareUrl);
    EXPECT_EQ(FacebookLogin::SHARE_URL, kShareUrl);
    EXPECT_EQ(asked.title, "Zento & Players");
    EXPECT_EQ(asked.description, "Download Now!");
    EXPECT_EQ(asked.pictureLink, FacebookLogin::SHARE_PICTURE_URL);

    // The fields are the error flag, the error text, the posted flag and the raw answer. This one
    // has no error and was posted, which is the one combination here that pays.
    sharing.answerLastShare({false, "", true, R"({"id":"p1","posted":true})"});
    world.tick(kFrame);
    EXPECT_EQ(coins(), PrefDefault::COINS + 500);
    EXPECT_EQ(xp(), 300);
    EXPECT_EQ(rewardLine("message"), "You have received 500 coins.");
    EXPECT_EQ(rewardLine("xp"), "300 XP");

    struct Case {
        const char* name;
        ShareLinkResult answer;
    };
    // The second case sets both the error and the posted flag, so it shows that the error wins.
    for (const Case& c : {Case{"not posted", {false, "", false, "{}"}},
                          Case{"failed, though it says posted", {true, "refused", true, ""}}}) {
        // Clears the 500 coins, the XP and the open panel left by the share before, so the checks
        // below start from nothing.
        resetPayout();
        menu().ShareFacebook();
        sharing.answerLastShare(c.answer);
        world.tick(kFrame);
        EXPECT_EQ(coins(), PrefDefault::COINS) << c.name;
        EXPECT_EQ(xp(), 0) << c.name;
        EXPECT_FALSE(rewardShown()) << c.name;
    }
}

// ---------------------------------------------------------------- incoming requests

class IncomingRequestTest : public InvitesTest {
protected:
    // The launch's link points at kRequest; the request's answer is body.
    void receive(const std::string& body) {
        // Leaves the room screen a previous case may have opened, and clearing the calls makes the
        // count of one below belong to this case alone.
        menu().GoBackToMenu();
        graph.calls.clear();
        sharing.appLinkUrl = std::string("zento-corvels://open?request_ids=") + kRequest + "&ref=notif";
        // Reads the link and asks the network for the request. The call is expected to be recorded
        // after the next tick.
        login->checkRequestIDPresent();
        world.tick(kFrame);
        ASSERT_EQ(graph.calls.size(), 1u);
        // The request is read in its recipient's form: the id from the link, an underscore and the
        // signed-in player's id.
        EXPECT_EQ(graph.calls[0].path, std::string("/") + kRequest + "_" + kMe);
        EXPECT_EQ(graph.calls[0].method, "GET");
        // The answer is handled on the tick after it, so a room screen or a DELETE exists only
        // when receive has returned.
        graph.answerLastWith(body);
        world.tick(kFrame);
    }
    bool roomScreenShown() { return menu().scene.roomCodePanel->activeInHierarchy(); }
    // Picks the DELETE calls out of the list, which also holds the GET that receive caused. The
    // paths keep the order in which they were sent.
    std::vector<std::string> deleted() const {
        std::vector<std::string> paths;
        for (const auto& call : graph.calls)
            if (call.method == "DELETE") paths.push_back(call.path);
        return paths;
    }
    // The same path serves the read and the delete.
    const std::string requestPath = std::string("/") + kRequest + "_" + kMe;
    // A ready-made JSON member, quotes included, to be placed straight after an opening brace.
    const std::string idField = std::string(R"("id":")") + kRequest + "_" + kMe + "\"";
};

TEST_F(IncomingRequestTest, ARoomCodeOpensThePrivateMatchWithTheCodeAndTheRequestIsDeleted) {
    // The code is taken from the data member; the message repeats it only as text for the reader.
    receive("{" + idField + R"(,"data":"4567","message":"Join my Zento table: 4567"})");
    EXPECT_TRUE(roomScreenShown());
    EXPECT_EQ(menu().scene.roomCodeField->text, "4567");
    EXPECT_TRUE(menu().isPrivateMatch);
    // Comparing with a list of one path also rules out a second delete or one of another request.
    EXPECT_EQ(deleted(), std::vector<std::string>{requestPath});
}

TEST_F(IncomingRequestTest, DataThatIsNoRoomCodeOpensNothing) {
    struct Case {
        const char* name;
        std::string data;  // as JSON
        bool deletedToo;
    };
    // The values are put into the body as raw JSON. So 4567 without quotes arrives as a number and
    // is refused, although the same digits as a string would open the screen.
    const std::vector<Case> cases = {
        {"a friend's invite", R"("invite")", true}, {"five digits", R"("12345")", true},
        {"a leading zero", R"("0999")", true},      {"mark-up", R"("<b>1</b>")", true},
        {"a number, not text", "4567", true},       {"a code inside an invite", R"("invite 4567")", true},
    };
    for (const Case& c : cases) {
        receive("{" + idField + R"(,"data":)" + c.data + "}");
        EXPECT_FALSE(roomScreenShown()) << c.name;
        // A well-formed request is used up even when its data leads nowhere; otherwise it would be
        // found again later.
        EXPECT_EQ(deleted(), std::vector<std::string>{requestPath}) << c.name;
    }
}

TEST_F(IncomingRequestTest, AHostileAnswerOpensAndDeletesNothing) {
    struct Case {
        const char* name;
        std::string body;
    };
    // Here the answer itself cannot be relied on: the first body lacks its closing brace, and the
    // id with "../" would lead a delete to a different path. An id has to be a string of the
    // recipient's form before anything is deleted.
    const std::vector<Case> cases = {
        {"not JSON", "{\"data\":\"4567\""},
        {"an array", "[\"4567\"]"},
        {"an id outside the request's form", R"({"id":"../../v1/sessions/current","data":"invite"})"},
        {"an id that is a number", R"({"id":1,"data":"invite"})"},
        {"an empty body", ""},
    };
    for (const Case& c : cases) {
        receive(c.body);
        EXPECT_FALSE(roomScreenShown()) << c.name;
        EXPECT_TRUE(deleted().empty()) << c.name;
    }

    // A failed read: nothing opened, nothing deleted.
    menu().GoBackToMenu();
    graph.calls.clear();
    // The link set by the last receive is still in place, so this asks for the same request again.
    login->checkRequestIDPresent();
    world.tick(kFrame);
    ASSERT_EQ(graph.calls.size(), 1u);
    graph.answerLast(GraphResult{true, false, "not found", ""});
    world.tick(kFrame);
    EXPECT_FALSE(roomScreenShown());
    EXPECT_TRUE(deleted().empty());
}

// Asking needs both a valid id and a signed-in player. The table takes one of them away at a time
// and counts the calls.
TEST_F(IncomingRequestTest, OnlyALinkWithAValidRequestIdAndASignedInPlayerAsksTheNetwork) {
    struct Case {
        const char* name;
        std::string url;
        std::string user;
        std::size_t asked;
    };
    // The malformed id has two digits instead of twelve. The last case has two valid ids and
    // expects one call, so only the first id is followed up.
    const std::vector<Case> cases = {
        {"no link", "", kMe, 0},
        {"no key", "zento-corvels://open?ref=notif", kMe, 0},
        {"a malformed id", "zento-corvels://open?request_ids=r12", kMe, 0},
        {"another scheme", "https://evil.example/open?request_ids=r000000000001", kMe, 0},
        {"nobody signed in", "zento-corvels://open?request_ids=r000000000001", "", 0},
        {"the first of several", "zento-corvels://open?request_ids=r000000000009,r000000000001", kMe, 1},
    };
    for (const Case& c : cases) {
        graph.calls.clear();
        // An empty user id stands for nobody signed in.
        graph.user = c.user;
        sharing.appLinkUrl = c.url;
        login->checkRequestIDPresent();
        world.tick(kFrame);
        EXPECT_EQ(graph.calls.size(), c.asked) << c.name;
    }
    // The calls are cleared for each case and the last case is the one that asks, so this call is
    // its own: it names the id ending in 9, which came first in the link.
    EXPECT_EQ(graph.calls.back().path, std::string("/r000000000009_") + kMe);
}

}  // namespace
}  // namespace zc
