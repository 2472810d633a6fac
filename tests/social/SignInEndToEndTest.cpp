// Signing in on real parts, end to end: one in-process social network and one in-process
// leaderboard on loopback (the leaderboard trusting the network's identity key), and two devices,
// each a headless World with the real menu scene and the game's own HTTP clients. Device A makes
// an account through the network's sign-in sheet, gets its first name and first record, and earns
// XP and coins; device B signs in to the same account on an empty machine and gets it all back.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/EmbeddedBoard.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/socialnet/EmbeddedSocial.h"
#include "services/socialnet/HttpSocialNetwork.h"
#include "services/socialnet/PasswordHash.h"
#include "social/FacebookLogin.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ScratchFolder.h"

namespace zc {
namespace {

constexpr float kFrame = 1.0f / 60;

struct ScratchFolder : ::zc::testing::ScratchFolder {
    ScratchFolder() : ::zc::testing::ScratchFolder("zc-sign-in") {}
};

// One machine: its preferences, its data folder, its clients of the two services, the menu.
class Device {
public:
    Device(const std::filesystem::path& folder, const std::string& socialAddress,
           const std::string& boardAddress)
        : social_(world, socialAddress, folder),
          board_(world, board::BoardClientConfig{std::string(board::kDefaultGamePublicKey),
                                                 std::string(board::kDefaultGamePrivateKey), boardAddress}) {
        world.provide<PreferenceStore>(&prefs);
        world.provide<SocialNetwork>(&social_);
        world.provide<SocialSignIn>(&social_);
        world.provide<SocialSharing>(&social_);
        world.provide<SocialAccountSession>(&social_);
        world.provide<LeaderboardClient>(&board_);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        run(1.2f);  // past the level thresholds' load
    }

    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    // Ticks until done() holds; the services answer over loopback on their own threads.
    bool runUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            world.tick(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    GameObject* find(const std::string& path) {
        std::size_t start = 0, end = path.find('/');
        GameObject* o = world.findObject(path.substr(0, end));
        while (o && end != std::string::npos) {
            start = end + 1;
            end = path.find('/', start);
            o = below(*o, path.substr(start, end == std::string::npos ? end : end - start));
        }
        return o;
    }
    void click(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<ui::Button>(), nullptr) << path;
        o->getComponent<ui::Button>()->click();
        world.tick(kFrame);
    }
    // Typing as the pointer and keyboard do it: a tap on the field, then the text.
    void type(const std::string& path, const std::string& text) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        const Rect r = ui::canvasRectOf(*o);
        const Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
        world.input().feedPointerDown(middle);
        world.tick(kFrame);
        world.input().feedPointerUp(middle);
        world.tick(kFrame);
        world.input().feedText(text);
        world.tick(kFrame);
    }
    bool sheetOpen() { return world.findObject("SignInSheet") != nullptr; }
    FacebookLogin& identity() { return *FacebookLogin::getInstance(world); }
    std::int32_t stored(std::string_view key) { return prefs.getInt(key, -99); }
    std::string storedName() { return prefs.getString(PrefKey::NAME, ""); }

    World world{21};
    MemoryPreferenceStore prefs;

private:
    static GameObject* below(const GameObject& o, const std::string& name) {
        for (GameObject* child : o.children()) {
            if (child->name() == name && !child->isDestroyed()) return child;
            if (GameObject* found = below(*child, name)) return found;
        }
        return nullptr;
    }

    social::HttpSocialNetwork social_;
    board::HttpLeaderboardClient board_;
};

class SignInEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        social::EmbeddedSocial::Options socialOptions;
        socialOptions.dataDir = scratch.path() / "social";
        socialOptions.passwordCost = social::cheapestPasswordCost();
        network = social::EmbeddedSocial::start(socialOptions, &why);
        ASSERT_NE(network, nullptr) << why;
        board::EmbeddedBoard::Options boardOptions;
        boardOptions.databaseFile = scratch.path() / "board" / "leaderboard.sqlite";
        boardOptions.identityPublicKey = scratch.path() / "social" / "identity-public.pem";
        leaderboard = board::EmbeddedBoard::start(boardOptions, &why);
        ASSERT_NE(leaderboard, nullptr) << why;
    }
    std::string socialAddress() const { return "127.0.0.1:" + std::to_string(network->port()); }
    std::string boardAddress() const { return "127.0.0.1:" + std::to_string(leaderboard->port()); }
    std::unique_ptr<Device> device(const char* name) {
        return std::make_unique<Device>(scratch.path() / name, socialAddress(), boardAddress());
    }

    ScratchFolder scratch;
    std::unique_ptr<social::EmbeddedSocial> network;
    std::unique_ptr<board::EmbeddedBoard> leaderboard;
};

TEST_F(SignInEndToEndTest, AnAccountMadeOnOneDeviceBringsItsProgressToAnother) {
    auto a = device("a");
    // A first run: the choice between a guest and the network.
    ASSERT_NE(a->find("LoginPanel"), nullptr);
    a->identity().Login();
    ASSERT_TRUE(a->runUntil([&] { return a->sheetOpen(); })) << "the network's sheet opens";
    a->click("SignInSheet/SignInPage/CreateAccountButton");
    a->type("SignInSheet/CreatePage/AccountField", "mara.k");
    a->type("SignInSheet/CreatePage/PasswordField", "a long secret");
    a->type("SignInSheet/CreatePage/FirstNameField", "Mara");
    a->click("SignInSheet/CreatePage/CreateButton");
    // The account, the restore (no record yet), the first name and the first record.
    ASSERT_TRUE(a->runUntil([&] { return !a->sheetOpen() && a->storedName() == "Mara"; }))
        << "signed in and named from the network; stored name: " << a->storedName();
    EXPECT_EQ(a->stored(PrefKey::AVATAR), -1) << "a signed-in player shows the network's picture";

    // Progress that goes to the record: XP, and a coin change that saves.
    auto* progression = LeaderBoardManager::getInstance(a->world);
    ASSERT_NE(progression, nullptr);
    progression->UpdatePlayerXp(300);
    changeCoins(a->world, 2500, CoinSave::ToLeaderboard);
    const std::int32_t xp = a->stored(PrefKey::XP);
    const std::int32_t coins = a->stored(PrefKey::COINS);
    ASSERT_EQ(xp, 300);
    ASSERT_GT(coins, 10000) << "more than a new player's balance";
    ASSERT_TRUE(a->runUntil([&] { return !progression->saveInFlight(); }));
    a->run(0.5f);
    ASSERT_TRUE(a->runUntil([&] { return !progression->saveInFlight(); }));

    // Another machine, nothing stored: the sign-in sheet with the same account.
    auto b = device("b");
    ASSERT_NE(b->stored(PrefKey::XP), xp);
    b->identity().Login();
    ASSERT_TRUE(b->runUntil([&] { return b->sheetOpen(); }));
    b->type("SignInSheet/SignInPage/AccountField", "mara.k");
    b->type("SignInSheet/SignInPage/PasswordField", "a long secret");
    b->click("SignInSheet/SignInPage/SignInButton");
    ASSERT_TRUE(b->runUntil([&] { return !b->sheetOpen() && b->stored(PrefKey::XP) == xp; }))
        << "restored XP: " << b->stored(PrefKey::XP) << " of " << xp;
    EXPECT_EQ(b->stored(PrefKey::COINS), coins);
    EXPECT_EQ(b->storedName(), "Mara");
    EXPECT_EQ(b->stored(PrefKey::LEVEL), a->stored(PrefKey::LEVEL));
}

TEST_F(SignInEndToEndTest, AWrongPasswordKeepsTheSheetOpenAndSignsNobodyIn) {
    auto a = device("a");
    a->identity().Login();
    ASSERT_TRUE(a->runUntil([&] { return a->sheetOpen(); }));
    a->type("SignInSheet/SignInPage/AccountField", "nobody.here");
    a->type("SignInSheet/SignInPage/PasswordField", "not the password");
    a->click("SignInSheet/SignInPage/SignInButton");
    GameObject* status = nullptr;
    ASSERT_TRUE(a->runUntil([&] {
        status = a->find("SignInSheet/SignInPage/Status");
        auto* text = status ? status->getComponent<ui::Text>() : nullptr;
        return text && !text->text.empty() && text->text.find("...") == std::string::npos;
    }));
    EXPECT_TRUE(a->sheetOpen()) << "the player may try again";
    EXPECT_FALSE(a->world.service<SocialNetwork>()->isLoggedIn());
    EXPECT_EQ(a->storedName(), "");
}

}  // namespace
}  // namespace zc
