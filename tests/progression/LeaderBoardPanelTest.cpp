// LeaderBoardManager's menu panel: the tabs, the list rows, the player's own row and the
// pictures, on a minimal panel built like the menu's, against a fake service that answers
// during tick.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "progression/ShownName.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/progression/FakeLeaderboard.h"

namespace zc {
namespace {

using testing::failedList;
using testing::listOf;
using testing::record;

// The tests drive a live LeaderBoardManager through its public methods, answer the requests that
// the fake client has recorded, and read the result from the panel's widgets. The fixture loads a
// "menu" scene whose builder makes the manager and gives it the same references that the tests
// keep in `panel`. Requests gather in client.lists and client.ranks and are answered by index, so
// a test can leave one open, answer it late or answer it after the player or scene has changed. An
// answer takes effect only when the world ticks, so a check on its result has to follow a tick.
constexpr float kFrame = 1.0f / 60;
const Color kChosen = Color::rgb(0xFFD839);
const Color kOther = Color::rgb(0xFFFFFF);

ui::Text* addText(World& w, const char* name, GameObject* parent) {
    return w.createObject(name, parent)->addComponent<ui::Text>();
}

// "Avatar", its frame and the picture inside, as the menu's rows have them.
ui::Image* addAvatar(World& w, GameObject* parent) {
    // The inner call runs first and makes "Avatar", which then becomes the parent of "Frame". The
    // tests reach the picture by the path "Avatar/Frame/Picture", so the three names and their
    // nesting have to stay as they are.
    GameObject* frame = w.createObject("Frame", w.createObject("Avatar", parent));
    ui::Image* picture = w.createObject("Picture", frame)->addComponent<ui::Image>();
    // No expected value equals this sprite, so a row whose picture was never set fails the
    // comparison instead of passing by chance.
    picture->sprite = "template-picture";
    return picture;
}

// The panel's parts with no drawing: enough objects for every reference the manager fills.
LeaderBoardSceneRefs buildPanel(World& w) {
    LeaderBoardSceneRefs refs;
    GameObject* panel = w.createObject("LeaderBoardPanel");
    // One loop fills both arrays at the same index, so titles[i] and tabBackgrounds[i] belong to
    // the same tab. The tests take index 0 as the all-time tab, 1 as today and 2 as the last seven
    // days.
    for (std::size_t i = 0; i < refs.titles.size(); ++i) {
        GameObject* tab = w.createObject("Tab" + std::to_string(i), panel);
        refs.tabBackgrounds[i] = tab->addComponent<ui::Image>();
        refs.titles[i] = addText(w, "Label", tab);
    }
    // Index 0 is the background of the chosen tab and index 1 that of the others; the tab test
    // picks between them in that order.
    refs.tabColors = {Color::rgb(0x00FF00), Color::rgb(0x808080)};
    GameObject* list = w.createObject("List", panel);
    refs.scrollRect = list->addComponent<ui::ScrollView>();
    refs.parentContainer = w.createObject("Content", list);
    // The height starts at zero, and listHeight() reads it back from this rect, so a later value
    // above zero comes from the manager.
    refs.parentContainer->addComponent<ui::UiRect>()->sizeDelta = {0, 0};
    refs.scrollRect->content = refs.parentContainer;
    // The loader is left active, unlike the empty state below it. The scene-change test relies on
    // this when it takes an active loader as the sign of an untouched panel.
    refs.loader = w.createObject("Loader", list);
    refs.emptyState = w.createObject("EmptyState", list);
    refs.emptyState->setActive(false);

    refs.listItem = w.createObject("RowTemplate", panel);
    refs.listItem->addComponent<ui::UiRect>();
    // rowColumn() looks the texts up in each row by these names, so a renamed child here breaks
    // every check on a column.
    for (const char* name : {"Rank", "Name", "Points"}) addText(w, name, refs.listItem);
    addAvatar(w, refs.listItem);
    refs.listItem->setActive(false);

    refs.playerItem = w.createObject("OwnRow", panel);
    refs.playerRank = addText(w, "Rank", refs.playerItem);
    refs.playerName = addText(w, "Name", refs.playerItem);
    refs.playerPoint = addText(w, "Points", refs.playerItem);
    refs.playerImage = addAvatar(w, refs.playerItem);
    // The own row and the sign-in prompt both start hidden, so a test that finds one of them shown
    // knows that the manager turned it on.
    refs.playerItem->setActive(false);
    refs.fb = w.createObject("SignInPrompt", panel);
    refs.fb->setActive(false);
    return refs;
}

class LeaderBoardPanelTest : public ::testing::Test {
protected:
    // The services and the preferences are in place before loadScene, because loading runs the
    // builder that creates the manager. A test body therefore starts with a stored name, a stored
    // avatar and a menu that has already run for over a second.
    LeaderBoardPanelTest() {
        world.provide<PreferenceStore>(&prefs);
        world.provide<LeaderboardClient>(&client);
        world.provide<SocialNetwork>(&network);
        // This builder runs at each load of "menu", not just the first. Each run makes a new panel
        // and overwrites the fixture's `panel`, so the tests look at the newest one after a
        // reload.
        world.registerScene("menu", [this](World& w) {
            auto* manager = w.createObject("LeaderBoardManager")->addComponent<LeaderBoardManager>();
            // Twelve pictures make 0 to 11 the valid avatar numbers. The avatar cases test both
            // sides of that edge with 11 and 12, so a change of the count has to be carried over
            // to them.
            for (int i = 0; i < 12; ++i) manager->avatars.push_back("avatar/" + std::to_string(i));
            manager->states = {kChosen, kOther};
            manager->playClick = [this] { ++clicks; };
            panel = buildPanel(w);
            manager->board = panel;
        });
        // Clearing the references keeps the fixture from pointing at objects of the menu scene
        // once that scene has been left.
        world.registerScene("multiplayer", [this](World&) { panel = {}; });
        prefs.setString(PrefKey::NAME, "Ada");
        prefs.setInt(PrefKey::AVATAR, 3);
        world.loadScene("menu");
        run(1.1f);
    }

    // Counting starts at zero, so a positive time gives at least one tick and run(0) gives none.
    // The 1.1 seconds of the constructor come to about 66 frames.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    // The instance is looked up at each call rather than kept, so the tests reach the current one
    // after a scene load. The result is dereferenced unchecked, so a manager has to exist.
    LeaderBoardManager& live() { return *LeaderBoardManager::getInstance(world); }

    // The rows shown: the container's children that are not on their way out.
    std::vector<GameObject*> rows() const {
        std::vector<GameObject*> out;
        for (GameObject* row : panel.parentContainer->children())
            if (!row->isDestroyed()) out.push_back(row);
        return out;
    }
    // Texts come back in the order of the container's children, which lets one comparison check
    // both the content and the order of the rows. The column has to be a child name of the row
    // template.
    std::vector<std::string> rowColumn(const char* column) const {
        std::vector<std::string> out;
        for (GameObject* row : rows()) out.push_back(row->find(column)->getComponent<ui::Text>()->text);
        return out;
    }
    float listHeight() const { return panel.parentContainer->getComponent<ui::UiRect>()->sizeDelta.y; }
    bool shown(GameObject* object) const { return object->activeSelf(); }
    // Answers the latest list and rank requests and lets the answers arrive.
    void answerLatest(const LeaderboardList& list, std::int64_t rank = 0, std::int64_t points = 0) {
        // A guest's test has no rank request, hence the check. A list request has to exist, since
        // size() - 1 on an empty vector wraps round to a huge index. Both answers are queued
        // before the single tick, so they arrive in the same frame.
        if (!client.ranks.empty()) client.answerRank(client.ranks.size() - 1, rank, points);
        client.answerList(client.lists.size() - 1, list);
        world.tick(kFrame);
    }

    // Members are built in the order of declaration, and the client and the network both take the
    // world in their initializers, so the world has to stay above them.
    World world{5};
    MemoryPreferenceStore prefs;
    testing::FakeLeaderboardClient client{world};
    testing::FakeSocialNetwork network{world};
    LeaderBoardSceneRefs panel;
    int clicks = 0;
};

TEST_F(LeaderBoardPanelTest, AGuestSeesTheListsAndTheSignInPromptAndNeitherAsksARankNorSaves) {
    // The fixture's network starts with player u-7 signed in, so being a guest has to be set up
    // explicitly.
    network.signOut();
    live().LoadData();
    ASSERT_EQ(client.lists.size(), 1u);
    const LeaderboardQuery& asked = client.lists[0].query;
    EXPECT_EQ(asked.mode, "alltime");
    EXPECT_EQ(asked.table, "highscores");
    EXPECT_EQ(asked.source, "zento-corvels");
    EXPECT_EQ(asked.page, 1);
    EXPECT_EQ(asked.perPage, 100);
    EXPECT_EQ(asked.highest, true);
    // The list is asked for without a player id, unlike the rank request of a signed-in player,
    // which names u-7.
    EXPECT_FALSE(asked.playerId.has_value());
    EXPECT_TRUE(shown(panel.fb));
    EXPECT_FALSE(shown(panel.playerItem));
    EXPECT_TRUE(shown(panel.loader));
    // The name and the picture come from the preferences set in the fixture, and they are filled
    // in even though the own row is hidden.
    EXPECT_EQ(panel.playerName->text, "Ada");
    EXPECT_EQ(panel.playerImage->sprite, "avatar/3");

    // A guest has no own record to skip: a row without an id is listed like any other.
    answerLatest(listOf({record("Mara", "u-1", 900, 1), record("Nameless", "", 10, 2)}));
    EXPECT_EQ(rowColumn("Name"), (std::vector<std::string>{"Mara", "Nameless"}));
    EXPECT_FLOAT_EQ(listHeight(), 2 * LeaderBoardManager::ROW_HEIGHT);
    EXPECT_FALSE(shown(panel.loader));
    EXPECT_FALSE(shown(panel.emptyState));

    live().GetTodaysLeaderBoard();
    ASSERT_EQ(client.lists.size(), 2u);
    EXPECT_EQ(client.lists[1].query.mode, "today");
    EXPECT_TRUE(shown(panel.fb));
    // A few frames go by before the checks for absence, so that a request sent a little later
    // would also be caught.
    run(0.1f);
    EXPECT_TRUE(client.ranks.empty()) << "a guest has no rank to ask for";
    EXPECT_TRUE(client.saves.empty()) << "a guest has no record";
    EXPECT_TRUE(network.paths.empty()) << "a guest's own picture is not asked of the network";
}

TEST_F(LeaderBoardPanelTest, ASignedInPlayersRowsSkipTheOwnRecordAndShowNamesAsPlainCutText) {
    // The 17 bytes stay below the cut at 20, so the tags have to appear in the row exactly as
    // written. The check on richText further down makes sure they are shown as characters and not
    // applied as styling.
    const std::string markup = "<b>Bo</b><i>!</i>";  // within the cut
    // 1 + 15 x 2 bytes: a cut after 20 bytes would split the tenth letter.
    std::string longName = "a";
    for (int i = 0; i < 15; ++i) longName += "\xC3\xA9";
    // Nine letters of two bytes after the "a" make 19 bytes, the last whole character before the
    // cut at 20. The three dots come on top of that, so the shown name has 22 bytes.
    std::string cutName = "a";
    for (int i = 0; i < 9; ++i) cutName += "\xC3\xA9";
    cutName += "...";

    live().LoadData();
    EXPECT_FALSE(shown(panel.fb));
    EXPECT_TRUE(shown(panel.playerItem));
    ASSERT_EQ(client.ranks.size(), 1u);
    EXPECT_EQ(client.ranks[0].query.playerId, "u-7");
    EXPECT_EQ(client.ranks[0].query.mode, "alltime");
    // Rank and points show a dash from the moment of asking until the answer arrives.
    EXPECT_EQ(panel.playerRank->text, "-");
    EXPECT_EQ(panel.playerPoint->text, "-");

    // The service sends five records and the second is the player's own, u-7. It is left out, and
    // the others keep the places the service gave them: the rows read 1, 3, 4, 5 and are not
    // renumbered.
    answerLatest(
        listOf({record("Top", "u-1", 5000, 1, {{"avatar", "2"}}),
                record("Ada", "u-7", 4000, 2, {{"avatar", "3"}}),
                record(markup, "u-3", 3000, 3, {{"avatar", "99"}}),
                record(longName, "u-4", 2000, 4, {{"avatar", "4x"}}), record("Plain", "u-5", 1000, 5)}),
        /*rank=*/0, /*points=*/4000);
    EXPECT_EQ(panel.playerRank->text, "1") << "the service counts the players ahead";
    EXPECT_EQ(panel.playerPoint->text, "4000");

    EXPECT_EQ(rowColumn("Name"), (std::vector<std::string>{"Top", markup, cutName, "Plain"}));
    EXPECT_TRUE(isValidUtf8(rowColumn("Name")[2]));
    EXPECT_EQ(rowColumn("Rank"), (std::vector<std::string>{"1", "3", "4", "5"}));
    EXPECT_EQ(rowColumn("Points"), (std::vector<std::string>{"5000", "3000", "2000", "1000"}));
    EXPECT_FLOAT_EQ(listHeight(), 4 * LeaderBoardManager::ROW_HEIGHT) << "the own record adds no height";
    std::vector<std::string> pictures;
    // The avatar field is text. "2" gives avatar/2, while "99" is past the twelve pictures, "4x"
    // is not wholly a number and the last record has no field at all.
    for (GameObject* row : rows()) {
        EXPECT_TRUE(row->activeSelf());
        EXPECT_FALSE(row->find("Name")->getComponent<ui::Text>()->richText);
        pictures.push_back(row->find("Avatar/Frame/Picture")->getComponent<ui::Image>()->sprite);
    }
    EXPECT_EQ(pictures,
              (std::vector<std::string>{"avatar/2", "avatar/default", "avatar/default", "avatar/default"}))
        << "a number outside the pictures, no number and no field all show the default";
    EXPECT_FALSE(shown(panel.loader));
    EXPECT_FALSE(shown(panel.emptyState));
    EXPECT_FALSE(panel.listItem->activeSelf()) << "the template stays hidden";
    EXPECT_TRUE(client.saves.empty()) << "showing the panel writes nothing";

    // A list holding only the player is an empty list to look at.
    live().GetTodaysLeaderBoard();
    // One record arrives but no row is made of it. The empty state thus depends on the rows that
    // are shown, not on the number of records received.
    answerLatest(listOf({record("Ada", "u-7", 4000, 1)}), 0, 4000);
    EXPECT_TRUE(rows().empty());
    EXPECT_FLOAT_EQ(listHeight(), 0);
    EXPECT_TRUE(shown(panel.emptyState));
}

TEST_F(LeaderBoardPanelTest, TheOwnRankShowsThePlaceAndADashForAFailedOrRefusedAnswer) {
    // The rank in an answer is the number of players ahead, so the text shows one more: 0 gives
    // "1" and 41 gives "42". Rank and points stand or fall together: in the last case the rank of
    // 2 is fine, yet points of -1 turn both texts into dashes.
    struct Case {
        const char* name;
        bool success;
        std::int64_t rank, points;
        std::string shownRank, shownPoints;
    };
    // In this order, so that every dash follows a shown place.
    const std::vector<Case> cases = {
        {"first place", true, 0, 50, "1", "50"},
        {"failed", false, 5, 60, "-", "-"},
        {"forty-second", true, 41, 70, "42", "70"},
        {"a negative rank is refused", true, -3, 80, "-", "-"},
        {"a rank past every place is refused", true, std::int64_t{1} << 40, 90, "-", "-"},
        {"negative points are refused", true, 2, -1, "-", "-"},
    };
    for (const Case& c : cases) {
        live().GetPlayerRank("alltime");
        client.answerRank(client.ranks.size() - 1, c.rank, c.points, c.success);
        world.tick(kFrame);
        EXPECT_EQ(panel.playerRank->text, c.shownRank) << c.name;
        EXPECT_EQ(panel.playerPoint->text, c.shownPoints) << c.name;
    }

    // An answer for a player who signed out meanwhile is not the row's.
    live().GetPlayerRank("alltime");
    // The request was made for u-7, and u-9 is signed in when the answer comes. Had it been
    // accepted, the rank of 7 would show as "8".
    network.signIn("u-9");
    client.answerRank(client.ranks.size() - 1, 7, 7);
    world.tick(kFrame);
    EXPECT_EQ(panel.playerRank->text, "-");
}

TEST_F(LeaderBoardPanelTest, EachTabAsksItsModeOnceAndDropsTheAnswersOfTheTabsBefore) {
    // Opening the panel sends the first list and the first rank request. The two vectors grow in
    // step from here on, which is why the loop can check both against the same count.
    live().LoadData();
    EXPECT_EQ(clicks, 0) << "the menu's button that opened the panel clicked already";
    EXPECT_EQ(panel.titles[0]->color, kChosen);

    struct Tab {
        void (LeaderBoardManager::*press)();
        const char* mode;
        std::size_t title;
    };
    // All-time comes last because LoadData has already highlighted it, and pressing a highlighted
    // tab asks nothing. After the two other tabs it can be pressed as a real change.
    const std::vector<Tab> tabs = {{&LeaderBoardManager::GetTodaysLeaderBoard, "today", 1},
                                   {&LeaderBoardManager::GetWeeklyLeaderBoard, "last7days", 2},
                                   {&LeaderBoardManager::GetAllTimeLeaderBoard, "alltime", 0}};
    int expectedClicks = 0;
    for (const Tab& tab : tabs) {
        // The count before the press is the base for both checks: the first press has to add
        // exactly one request, and the second none.
        const std::size_t lists = client.lists.size();
        (live().*tab.press)();
        ++expectedClicks;
        ASSERT_EQ(client.lists.size(), lists + 1) << tab.mode;
        EXPECT_EQ(client.lists.back().query.mode, tab.mode);
        EXPECT_EQ(client.ranks.back().query.mode, tab.mode);
        (live().*tab.press)();
        EXPECT_EQ(client.lists.size(), lists + 1) << tab.mode << " pressed again asks nothing";
        EXPECT_EQ(client.ranks.size(), lists + 1) << tab.mode;
        EXPECT_EQ(clicks, expectedClicks) << tab.mode << " pressed again plays no click";
        for (std::size_t i = 0; i < panel.titles.size(); ++i) {
            EXPECT_EQ(panel.titles[i]->color, i == tab.title ? kChosen : kOther)
                << tab.mode << " title " << i;
            EXPECT_EQ(panel.tabBackgrounds[i]->color, panel.tabColors[i == tab.title ? 0 : 1]) << tab.mode;
        }
    }

    // Every earlier tab's answer arrives late, after the all-time tab was chosen again.
    for (std::size_t i = 0; i + 1 < client.lists.size(); ++i) {
        client.answerList(i, listOf({record("Stale" + std::to_string(i), "u-" + std::to_string(i), 1, 1)}));
        client.answerRank(i, 10, 10);
    }
    world.tick(kFrame);
    EXPECT_TRUE(rows().empty()) << "no row of an earlier tab";
    EXPECT_EQ(panel.playerRank->text, "-");
    EXPECT_TRUE(shown(panel.loader)) << "the shown tab is still waiting";

    answerLatest(listOf({record("Now", "u-1", 9, 1), record("Then", "u-2", 8, 2)}), 3, 7);
    EXPECT_EQ(rowColumn("Name"), (std::vector<std::string>{"Now", "Then"}));
    EXPECT_EQ(panel.playerRank->text, "4");

    // Switching away clears the rows at once, and the next tab's rows replace them.
    live().GetTodaysLeaderBoard();
    EXPECT_TRUE(rows().empty());
    EXPECT_FLOAT_EQ(listHeight(), 0);
    EXPECT_EQ(panel.playerRank->text, "-");
    EXPECT_TRUE(shown(panel.loader));
    answerLatest(listOf({record("Today", "u-3", 5, 1)}));
    EXPECT_EQ(rowColumn("Name"), (std::vector<std::string>{"Today"}));

    // At sign-in the highlight is forgotten; the title highlighted before does not stay so.
    live().ResetLoaderFlag();
    EXPECT_FALSE(live().dataLoaded);
    live().LoadData();
    EXPECT_EQ(client.lists.back().query.mode, "alltime");
    for (std::size_t i = 0; i < panel.titles.size(); ++i)
        EXPECT_EQ(panel.titles[i]->color, i == 0 ? kChosen : kOther) << "title " << i;
}

TEST_F(LeaderBoardPanelTest, AFailedListIsAskedAgainAtTheNextOpeningAndAnAnsweredOneIsNot) {
    live().LoadData();
    // A failure leaves dataLoaded false, and that is what allows the next opening to ask again
    // although the all-time tab is already highlighted.
    answerLatest(failedList());
    EXPECT_FALSE(live().dataLoaded);
    EXPECT_FALSE(shown(panel.loader)) << "nothing is on its way any more";
    EXPECT_FALSE(shown(panel.emptyState)) << "a failure is not an empty board";
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(world.log().contains("leaderboard list failed 503:unavailable"));

    live().LoadData();
    ASSERT_EQ(client.lists.size(), 2u) << "the highlighted tab is asked again";
    EXPECT_EQ(client.lists[1].query.mode, "alltime");
    EXPECT_TRUE(shown(panel.loader));
    // A list without records is still a valid answer: it sets dataLoaded and shows the empty
    // state, whereas the failure before it did neither.
    answerLatest(listOf({}));
    EXPECT_TRUE(live().dataLoaded);
    EXPECT_FALSE(shown(panel.loader));
    EXPECT_TRUE(shown(panel.emptyState));

    // The third opening comes after an answered list, so neither a list nor a rank may be asked
    // for again.
    const std::size_t ranks = client.ranks.size();
    live().LoadData();
    EXPECT_EQ(client.lists.size(), 2u);
    EXPECT_EQ(client.ranks.size(), ranks);
    EXPECT_EQ(clicks, 0);
}

TEST_F(LeaderBoardPanelTest, AnAvatarIsABuiltInPictureTheNetworksPictureOrTheDefault) {
    ui::Image* view = panel.playerImage;
    struct Case {
        const char* name;
        std::int32_t avatar;
        std::string playerId;
        GraphResult graph;
        std::string sprite;
        std::string askedPath;  // empty: the network is not asked
    };
    // The members are, in order, the failed flag, the cancelled flag, the error text and the body
    // of the answer, as the cases below use them.
    const GraphResult failed{true, false, "offline", ""};
    const std::string picturePath = "/u-3/picture?type=square&width=100&height=100&redirect=false";
    // Numbers from 0 to 11 select a built-in picture, and -1 alone stands for the network's
    // picture; -2 and 12 fall back to the default without a request. With -1 the player's id
    // becomes part of the path, so an empty id or one such as "../u-3" also gives the default, and
    // the network is not asked.
    const std::vector<Case> cases = {
        {"a built-in picture", 4, "u-3", failed, "avatar/4", ""},
        {"the last built-in picture", 11, "u-3", failed, "avatar/11", ""},
        {"one past the pictures", 12, "u-3", failed, "avatar/default", ""},
        {"a negative number other than -1", -2, "u-3", failed, "avatar/default", ""},
        {"the network's picture, failed", -1, "u-3", failed, "avatar/default", picturePath},
        {"the network's picture, cancelled", -1, "u-3", GraphResult{false, true, "", ""}, "avatar/default",
         picturePath},
        {"an answer without an address", -1, "u-3", GraphResult{false, false, "", R"({"data":{}})"},
         "avatar/default", picturePath},
        {"an address that is no web address", -1, "u-3",
         GraphResult{false, false, "", R"({"data":{"url":"file:///etc/passwd"}})"}, "avatar/default",
         picturePath},
        {"an answer that is no JSON", -1, "u-3", GraphResult{false, false, "", "<html>"}, "avatar/default",
         picturePath},
        {"an id that would change the path", -1, "../u-3", failed, "avatar/default", ""},
        {"no id", -1, "", failed, "avatar/default", ""},
    };
    for (const Case& c : cases) {
        // No case expects "stale", so a call that leaves the picture alone fails even where the
        // default is the expected result.
        view->sprite = "stale";
        // The recorded paths are cleared for each case, since the comparison below expects the
        // path of this case alone or none.
        network.paths.clear();
        network.graphAnswer = c.graph;
        live().loadAvatar(view, c.avatar, record("X", c.playerId, 0, 0));
        run(0.1f);
        EXPECT_EQ(view->sprite, c.sprite) << c.name;
        EXPECT_EQ(network.paths, c.askedPath.empty() ? std::vector<std::string>{} : std::vector{c.askedPath})
            << c.name;
    }
    // There is nothing to compare here: the call only has to return without touching the missing
    // picture.
    live().loadAvatar(nullptr, -1, record("X", "u-3", 0, 0));  // a row without a picture
}

TEST_F(LeaderBoardPanelTest, AnswersArrivingAfterThePanelsSceneIsGoneChangeNothing) {
    live().LoadData();
    // Two lists, two ranks and a network picture are now under way, all of them started for the
    // panel that is about to go.
    live().GetTodaysLeaderBoard();
    prefs.setInt(PrefKey::AVATAR, -1);
    live().loadAvatar(panel.playerImage, -1, record("Ada", "u-7", 0, 0));
    ASSERT_EQ(client.lists.size(), 2u);

    // The menu is loaded again: the old panel goes, the new one is handed to the instance.
    world.loadScene("menu");
    run(0.1f);
    // This copies the references, not the objects, so it keeps naming this panel's widgets even
    // when `panel` is overwritten.
    const LeaderBoardSceneRefs fresh = panel;
    EXPECT_FALSE(live().dataLoaded);
    for (std::size_t i = 0; i < 2; ++i) {
        client.answerList(i, listOf({record("Late", "u-1", 1, 1)}));
        client.answerRank(i, 0, 100);
    }
    run(0.1f);
    EXPECT_TRUE(rows().empty()) << "no late row in the new panel";
    // The text is empty rather than a dash: the late answers wrote nothing, and the new panel has
    // not been asked to load yet.
    EXPECT_EQ(fresh.playerRank->text, "");
    EXPECT_TRUE(fresh.loader->activeSelf()) << "the new panel is untouched";

    // The new visit asks again, and its own answer is shown.
    live().LoadData();
    ASSERT_EQ(client.lists.size(), 3u);
    answerLatest(listOf({record("Fresh", "u-1", 1, 1)}), 1, 50);
    EXPECT_EQ(rowColumn("Name"), (std::vector<std::string>{"Fresh"}));
    EXPECT_EQ(fresh.playerRank->text, "2");

    // A scene without the panel: the answers have nowhere to go and are dropped.
    live().GetWeeklyLeaderBoard();
    world.loadScene("multiplayer");
    run(0.1f);
    client.answerList(client.lists.size() - 1, listOf({record("Late", "u-1", 1, 1)}));
    client.answerRank(client.ranks.size() - 1, 0, 100);
    run(0.1f);
    // The "multiplayer" builder makes no manager, yet live() still finds one, so the instance
    // outlives the scene it was created in. What it loses is its panel references, which are null
    // again.
    EXPECT_FALSE(live().dataLoaded);
    EXPECT_EQ(live().board.parentContainer, nullptr);
}

TEST_F(LeaderBoardPanelTest, ShowScoresLogsTheFirstTenRecordsOrTheFailure) {
    std::vector<LeaderboardRecord> records;
    // Points of 100 - i give the tenth record 90, hence the line "10 Player10 90" with place, name
    // and points. Records 11 and 12 are there to show that the log stops at ten even if the
    // service sends more.
    for (int i = 1; i <= 12; ++i)
        records.push_back(record("Player" + std::to_string(i), "u-" + std::to_string(i), 100 - i, i));
    live().ShowScores();
    ASSERT_EQ(client.lists.size(), 1u);
    EXPECT_EQ(client.lists[0].query.perPage, 10);
    client.answerList(0, listOf(records));  // more than asked for
    world.tick(kFrame);
    EXPECT_TRUE(world.log().contains("10 Player10 90"));
    EXPECT_FALSE(world.log().contains("Player11"));

    live().ShowScores();
    // Index 1 is the second ShowScores request; the first was answered above.
    client.answerList(1, failedList());
    world.tick(kFrame);
    EXPECT_TRUE(world.log().contains("Scores Failed! 503:unavailable"));
    EXPECT_TRUE(rows().empty()) << "the diagnostics leave the panel alone";
}

}  // namespace
}  // namespace zc
