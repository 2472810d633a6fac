// LeaderBoardManager's service side without a menu panel: the restore at sign-in and the
// saves of the player's record, against a fake service that answers during tick.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/progression/FakeLeaderboard.h"

namespace zc {
namespace {

using testing::failedList;
using testing::listOf;
using testing::record;

// The tests call the manager's restore and save methods, check what the fake client recorded,
// answer it by index and tick so that the answer takes effect. A restore ends in the preferences
// and in calls on the sign-in screen; a save ends in client.saves. The two are linked: while a
// restore is pending, saves are held back so that they cannot replace a record that has not been
// read yet. Saves also wait for each other, and the next one leaves only after the one before it
// has been answered.
constexpr float kFrame = 1.0f / 60;

class LeaderBoardServiceTest : public ::testing::Test {
protected:
    LeaderBoardServiceTest() {
        world.provide<PreferenceStore>(&prefs);
        world.provide<LeaderboardClient>(&client);
        world.provide<SocialNetwork>(&network);
        // No panel is given to the manager here, only the twelve avatars that bound the restored
        // number and a sign-in screen that records its calls. `screen` is set anew at each load of
        // the menu, so it points at the current scene's object.
        world.registerScene("menu", [this](World& w) {
            auto* manager = w.createObject("LeaderBoardManager")->addComponent<LeaderBoardManager>();
            for (int i = 0; i < 12; ++i) manager->avatars.push_back("avatar/" + std::to_string(i));
            screen = w.createObject("FacebookLogin")->addComponent<testing::FakeSignInScreen>();
        });
        // An empty scene is enough to leave the menu, which is how the retry test tells a game
        // scene from a menu visit.
        world.registerScene("multiplayer", [](World&) {});
        world.loadScene("menu");
        run(1.1f);
    }

    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    LeaderBoardManager& live() { return *LeaderBoardManager::getInstance(world); }
    // No test expects -99, so a key that was never written cannot be mistaken for a stored value
    // such as -1 or 0.
    std::int32_t stored(std::string_view key) const { return prefs.getInt(key, -99); }
    // Signs in and answers the restore's request with the given list.
    void restoreWith(const LeaderboardList& answer) {
        live().GetUserScore();
        // Without a request, size() - 1 would wrap round. In a helper a failed ASSERT returns from
        // the helper only, and the calling test carries on.
        ASSERT_FALSE(client.lists.empty());
        client.answerList(client.lists.size() - 1, answer);
        world.tick(kFrame);
    }

    World world{3};
    MemoryPreferenceStore prefs;
    testing::FakeLeaderboardClient client{world};
    testing::FakeSocialNetwork network{world};
    testing::FakeSignInScreen* screen = nullptr;
};

TEST_F(LeaderBoardServiceTest, ARestoredRecordReplacesTheDevicesValuesFieldByField) {
    // The last members hold what the preferences should contain after the restore, which for a
    // refused or absent field is the value set at the top of the loop.
    struct Case {
        const char* name;
        LeaderboardRecord answer;
        std::int32_t xp, level, coins, avatar;
        std::string storedName;
    };
    // Each field is judged on its own. In the out-of-range case the points of 2^33 and the coins
    // of 99999999999 do not fit 32 bits and avatar 12 is past the last picture, so 50, 777 and 2
    // stay, yet the name still becomes "Mara". An empty name keeps "Old". The level is worked out
    // from accepted points, and the fourth argument of record() is the place on the board, not a
    // level.
    const std::vector<Case> cases = {
        {"every field; 200 points is still level 1",
         record("Mara", "u-7", 200, 3, {{"coins", "3500"}, {"avatar", "4"}}), 200, 1, 3500, 4, "Mara"},
        {"one point past a threshold", record("Mara", "u-7", 201, 3, {{"avatar", "-1"}}), 201, 2, 777, -1,
         "Mara"},
        {"past the last threshold", record("Mara", "u-7", 250000, 0), 250000, 21, 777, 2, "Mara"},
        {"no coins keeps the balance", record("Mara", "u-7", 600, 3, {{"avatar", "0"}}), 600, 3, 777, 0,
         "Mara"},
        {"out of range points, coins and avatar are ignored",
         record("Mara", "u-7", std::int64_t{1} << 33, 3, {{"coins", "99999999999"}, {"avatar", "12"}}), 50, 1,
         777, 2, "Mara"},
        {"negative and non-numeric fields are ignored",
         record("", "u-7", -5, 3, {{"coins", "-1"}, {"avatar", "4x"}}), 50, 1, 777, 2, "Old"},
        {"coins with a sign or a space are no number",
         record("Mara", "u-7", 10, 3, {{"coins", "+5"}, {"avatar", " 3"}}), 10, 1, 777, 2, "Mara"},
    };
    for (const Case& c : cases) {
        // The restore before this one has overwritten the preferences, so each case starts again
        // from the same values. They differ from the restored ones wherever a field has to be seen
        // to stay.
        prefs.setInt(PrefKey::XP, 50);
        prefs.setInt(PrefKey::LEVEL, 1);
        prefs.setInt(PrefKey::COINS, 777);
        prefs.setInt(PrefKey::AVATAR, 2);
        prefs.setString(PrefKey::NAME, "Old");
        screen->calls.clear();
        restoreWith(listOf({c.answer}));
        EXPECT_EQ(stored(PrefKey::XP), c.xp) << c.name;
        EXPECT_EQ(stored(PrefKey::LEVEL), c.level) << c.name;
        EXPECT_EQ(stored(PrefKey::COINS), c.coins) << c.name;
        EXPECT_EQ(stored(PrefKey::AVATAR), c.avatar) << c.name;
        EXPECT_EQ(prefs.getString(PrefKey::NAME, ""), c.storedName) << c.name;
        EXPECT_FALSE(live().restorePending()) << c.name;
        // A found record leads to the photo and then the home screen. The path that fetches the
        // name, getUserFacebookData, is left for players without a usable record.
        EXPECT_EQ(screen->calls, (std::vector<std::string>{"loadProfilePhoto", "showHomeScreen"})) << c.name;
    }
    EXPECT_TRUE(client.saves.empty()) << "a restore writes nothing back";
    const LeaderboardQuery& asked = client.lists.front().query;
    EXPECT_EQ(asked.playerId, "u-7");
    EXPECT_EQ(asked.perPage, 1);
    EXPECT_EQ(asked.table, "highscores");
    EXPECT_EQ(asked.source, "zento-corvels");
    EXPECT_EQ(asked.highest, true);
}

TEST_F(LeaderBoardServiceTest, AFailedRestoreSavesNothingAndIsTriedAgainAtTheNextMenuVisit) {
    prefs.setInt(PrefKey::XP, 40);
    prefs.setInt(PrefKey::COINS, 10000);
    struct Case {
        const char* name;
        LeaderboardList answer;
    };
    // A record with another id counts as a failure: the request was for u-7, and taking over u-8's
    // 90000 points would give this player someone else's progress.
    for (const Case& c : {Case{"failed", failedList()},
                          Case{"another player's record", listOf({record("Eve", "u-8", 90000, 0)})}}) {
        restoreWith(c.answer);
        EXPECT_TRUE(live().restorePending()) << c.name;
        EXPECT_EQ(screen->calls.back(), "getUserFacebookData") << c.name << ": the name still comes";
        // Both saves come while the restore is pending, so neither reaches the service. The stored
        // XP stays 40, taking neither the 60 passed here nor the points of the refused answer.
        live().saveXpAndLevels(60);
        live().UpdatePlayerCoins(5);
        EXPECT_TRUE(client.saves.empty()) << c.name << ": the record stays untouched";
        EXPECT_EQ(stored(PrefKey::XP), 40) << c.name;
    }

    const std::size_t asked = client.lists.size();
    world.loadScene("multiplayer");
    run(0.1f);
    EXPECT_EQ(client.lists.size(), asked) << "a game scene does not retry";
    world.loadScene("menu");
    run(0.1f);
    // Exactly one more request is expected, so a single menu visit must not retry twice.
    ASSERT_EQ(client.lists.size(), asked + 1) << "the menu visit retries";
    EXPECT_EQ(client.lists.back().query.playerId, "u-7");

    // Answered at last: new to the service, so the held save and the first record go out.
    prefs.setString(PrefKey::NAME, "Ada");
    client.answerList(asked, listOf({}));
    world.tick(kFrame);
    EXPECT_FALSE(live().restorePending());
    ASSERT_EQ(client.saves.size(), 1u) << "one at a time";
    // The held save takes the only slot, and the first record has to wait until this answer frees
    // it.
    client.answerSave(0);
    world.tick(kFrame);
    ASSERT_EQ(client.saves.size(), 2u);
    EXPECT_EQ(client.saves[1].record.playerName, "Ada");
    EXPECT_EQ(client.saves[1].record.fields.at("avatar"), "-1");
}

TEST_F(LeaderBoardServiceTest, APlayerNewToTheServiceGetsAFirstRecordThroughTheNamePath) {
    // XP is the only value this test stores, and it comes back as the 300 points of the first
    // record. An empty list means the service does not know the player, which is a valid answer
    // and not a failure.
    prefs.setInt(PrefKey::XP, 300);
    restoreWith(listOf({}));
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"getUserFacebookData"}));
    ASSERT_EQ(client.saves.size(), 1u);
    const auto& first = client.saves[0];
    EXPECT_EQ(first.record.playerName, "Ada");
    EXPECT_EQ(first.record.playerId, "u-7");
    EXPECT_EQ(first.record.points, 300);
    EXPECT_EQ(first.record.fields.at("avatar"), "-1");
    EXPECT_EQ(first.token, "token-of-u-7");
}

TEST_F(LeaderBoardServiceTest, WithNobodySignedInTheRestoreOnlyHidesTheLoader) {
    network.signOut();
    live().GetUserScore();
    world.tick(kFrame);
    EXPECT_TRUE(world.log().contains("Not loggedIn"));
    // HideLoader is the one call expected: no request is made, so no later answer could take the
    // loader away, and nothing is left pending.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"HideLoader"}));
    EXPECT_TRUE(client.lists.empty());
    EXPECT_FALSE(live().restorePending());
}

TEST_F(LeaderBoardServiceTest, AnswersForAGoneManagerOrAnEarlierPlayerAreDropped) {
    prefs.setInt(PrefKey::XP, 10);
    live().GetUserScore();
    // The request went out for u-7, so its 5000 points must not land in the preferences now that
    // u-9 is signed in.
    network.signIn("u-9");
    client.answerList(0, listOf({record("Mara", "u-7", 5000, 0)}));
    world.tick(kFrame);
    EXPECT_EQ(stored(PrefKey::XP), 10) << "the player changed meanwhile";

    live().GetUserScore();
    // This save is held because the restore just before it is pending. Once the manager is
    // destroyed it must not go out either, which the last check covers.
    live().saveXpAndLevels(10);
    world.destroy(&live().gameObject());
    // The record does belong to the signed-in u-9, so the missing manager is the only reason left
    // for dropping it. live() cannot be used from here on.
    client.answerList(1, listOf({record("Mara", "u-9", 5000, 0)}));
    world.tick(kFrame);
    EXPECT_EQ(stored(PrefKey::XP), 10);
    EXPECT_TRUE(client.saves.empty());
}

TEST_F(LeaderBoardServiceTest, EachSaveCarriesItsFieldsAndGuestsNeverWrite) {
    prefs.setString(PrefKey::NAME, "Ada");
    prefs.setInt(PrefKey::XP, 700);
    prefs.setInt(PrefKey::COINS, 4200);
    prefs.setInt(PrefKey::AVATAR, 5);
    prefs.setInt(PrefKey::LEVEL, 3);
    struct Case {
        const char* name;
        std::function<void(LeaderBoardManager&)> save;
        std::string playerName;
        std::int64_t points;
        std::string coins, avatar, levels;
    };
    // Each method sends a whole record: its own arguments replace some values and the preferences
    // supply the others. UpdatePlayerDetail sends "Bo", but the next case expects "Ada" again, so
    // the name it was given is not stored. saveXpAndLevels(800) sends the stored level 3, and
    // Clear keeps the name while it sends zeros and level 1.
    const std::vector<Case> cases = {
        {"UpdatePlayerDetail", [](LeaderBoardManager& m) { m.UpdatePlayerDetail("Bo", -1); }, "Bo", 700,
         "4200", "-1", "3"},
        {"UpdatePlayerCoins", [](LeaderBoardManager& m) { m.UpdatePlayerCoins(9000); }, "Ada", 700, "9000",
         "5", "3"},
        {"saveXpAndLevels", [](LeaderBoardManager& m) { m.saveXpAndLevels(800); }, "Ada", 800, "4200", "5",
         "3"},
        {"Clear", [](LeaderBoardManager& m) { m.Clear(); }, "Ada", 0, "0", "0", "1"},
    };
    network.signOut();
    // The guest runs all the cases, Clear included, and the signed-in cases afterwards still read
    // 700 points and 4200 coins, so the guest's calls leave the preferences alone too.
    for (const Case& c : cases) c.save(live());
    EXPECT_TRUE(client.saves.empty()) << "a guest has no record";

    network.signIn("u-7");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        c.save(live());
        ASSERT_EQ(client.saves.size(), i + 1) << c.name;
        const auto& sent = client.saves[i];
        EXPECT_EQ(sent.record.playerName, c.playerName) << c.name;
        EXPECT_EQ(sent.record.playerId, "u-7") << c.name;
        EXPECT_EQ(sent.record.points, c.points) << c.name;
        EXPECT_EQ(sent.record.table, "highscores") << c.name;
        EXPECT_EQ(sent.record.source, "zento-corvels") << c.name;
        EXPECT_EQ(sent.record.fields, (std::map<std::string, std::string>{
                                          {"coins", c.coins}, {"avatar", c.avatar}, {"levels", c.levels}}))
            << c.name;
        EXPECT_EQ(sent.token, "token-of-u-7") << c.name;
        // Each save has to be answered, or the next one would wait and the count at the top of the
        // loop would not match. Even indexes succeed and odd ones fail, so both kinds of log line
        // turn up.
        client.answerSave(i, i % 2 == 0);
        world.tick(kFrame);
    }
    EXPECT_TRUE(world.log().contains("Name saved!"));
    EXPECT_TRUE(world.log().contains("Name save Failed!"));
    EXPECT_TRUE(world.log().contains("Name Failed! 500:store down"));
}

TEST_F(LeaderBoardServiceTest, OneSaveIsOutAtATimeAndTheLatestGoesNext) {
    // The first save leaves at once. The second waits, and the third takes its place, so 200 is
    // never sent and 300 follows 100.
    live().saveXpAndLevels(100);
    live().saveXpAndLevels(200);
    live().saveXpAndLevels(300);
    ASSERT_EQ(client.saves.size(), 1u);
    EXPECT_TRUE(live().saveInFlight());
    client.answerSave(0, false);  // a failure too lets the next one go
    world.tick(kFrame);
    ASSERT_EQ(client.saves.size(), 2u);
    EXPECT_EQ(client.saves[1].record.points, 300) << "the older pending values are never sent";
    client.answerSave(1);
    world.tick(kFrame);
    EXPECT_EQ(client.saves.size(), 2u);
    EXPECT_FALSE(live().saveInFlight());

    // A record waiting for a player who signed out meanwhile is not sent.
    live().saveXpAndLevels(400);
    // The save of 400 is out as index 2 while 500 waits. Its answer would normally release 500,
    // but nobody is signed in by then, so the count stays at three.
    live().saveXpAndLevels(500);
    network.signOut();
    client.answerSave(2);
    world.tick(kFrame);
    EXPECT_EQ(client.saves.size(), 3u);
}

TEST_F(LeaderBoardServiceTest, TheRestoreLevelCountsAThresholdEqualToThePointsAsNotReached) {
    // The level is one more than the number of thresholds strictly below the points. 1000 is above
    // 200 and 500 but not above itself, which gives 3; 1001 passes all three and gives 4, one more
    // than there are thresholds.
    const std::vector<std::int32_t> t{200, 500, 1000};
    EXPECT_EQ(LeaderBoardManager::restoredLevel(t, 0), 1);
    EXPECT_EQ(LeaderBoardManager::restoredLevel(t, 200), 1);
    EXPECT_EQ(LeaderBoardManager::restoredLevel(t, 201), 2);
    EXPECT_EQ(LeaderBoardManager::restoredLevel(t, 1000), 3);
    EXPECT_EQ(LeaderBoardManager::restoredLevel(t, 1001), 4);
}

}  // namespace
}  // namespace zc
