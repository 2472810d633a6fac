// A player's record travelling between two devices: two headless Worlds in one process, each with
// the progression object and its own HTTP client, both talking to one embedded leaderboard
// service over loopback (a SQLite file in a scratch folder, identity tokens signed with a key
// pair made for the test). What one device saves, the other restores at sign-in; a device whose
// token names another player cannot write the record.
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/EmbeddedBoard.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/socialnet/SocialNetwork.h"
#include "tests/progression/FakeLeaderboard.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ScratchFolder.h"

namespace zc {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kPlayer = "u-mara";

struct ScratchFolder : ::zc::testing::ScratchFolder {
    ScratchFolder() : ::zc::testing::ScratchFolder("zc-two-devices") {}
};

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Signed in as one user, with identity tokens the test's issuer signed for tokenUser (the same
// user, unless a test wants a device that lies about who it is).
class SignedInNetwork : public SocialNetwork {
public:
    SignedInNetwork(World& world, std::string user, std::string tokenUser, const std::string& issuerPem)
        : world_(world), user_(std::move(user)) {
        token_ =
            identity::signIdentityToken(issuerPem, tokenUser, nowSeconds(), nowSeconds() + 600).value_or("");
    }
    bool isLoggedIn() const override { return true; }
    std::string userId() const override { return user_; }
    std::string identityToken() const override { return token_; }
    void graphRequest(const std::string&, const std::string&,
                      std::function<void(const GraphResult&)> callback) override {
        world_.post([callback = std::move(callback)] { callback(GraphResult{true, false, "offline", ""}); });
    }

private:
    World& world_;
    std::string user_;
    std::string token_;
};

// One device: its preferences, its World with the menu's progression object and sign-in screen,
// and its own client of the shared service.
struct Device {
    Device(std::uint64_t seed, std::uint16_t boardPort, const std::string& user, const std::string& tokenUser,
           const std::string& issuerPem)
        : world(seed), network(world, user, tokenUser, issuerPem) {
        world.provide<PreferenceStore>(&prefs);
        world.provide<SocialNetwork>(&network);
        world.ownService<LeaderboardClient>(std::make_unique<board::HttpLeaderboardClient>(
            world, board::BoardClientConfig{std::string(board::kDefaultGamePublicKey),
                                            std::string(board::kDefaultGamePrivateKey),
                                            "127.0.0.1:" + std::to_string(boardPort)}));
        world.registerScene("menu", [this](World& w) {
            auto* manager = w.createObject("LeaderBoardManager")->addComponent<LeaderBoardManager>();
            for (int i = 0; i < 12; ++i) manager->avatars.push_back("avatar/" + std::to_string(i));
            screen = w.createObject("FacebookLogin")->addComponent<testing::FakeSignInScreen>();
        });
        world.loadScene("menu");
        // The thresholds are parsed a second after the object starts.
        for (float t = 0; t < 1.1f; t += kFrame) world.tick(kFrame);
    }
    LeaderBoardManager& manager() { return *LeaderBoardManager::getInstance(world); }
    std::int32_t stored(std::string_view key) const { return prefs.getInt(key, -99); }

    MemoryPreferenceStore prefs;
    World world;
    SignedInNetwork network;
    testing::FakeSignInScreen* screen = nullptr;
};

class LeaderBoardTwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = identity::makeKeyPair();
        ASSERT_TRUE(keys);
        const auto pem = folder.path() / "identity-public.pem";
        std::ofstream(pem) << keys->publicPem;
        std::string why;
        service =
            board::EmbeddedBoard::start({folder.path() / "board.sqlite", "127.0.0.1", 0, pem, {}}, &why);
        ASSERT_NE(service, nullptr) << why;
        observer.ownService<LeaderboardClient>(std::make_unique<board::HttpLeaderboardClient>(
            observer, board::BoardClientConfig{std::string(board::kDefaultGamePublicKey),
                                               std::string(board::kDefaultGamePrivateKey),
                                               "127.0.0.1:" + std::to_string(service->port())}));
    }

    std::unique_ptr<Device> device(std::uint64_t seed, const std::string& user,
                                   const std::string& tokenUser) {
        return std::make_unique<Device>(seed, service->port(), user, tokenUser, keys->privatePem);
    }

    // Ticks every World given (and the observer) with a fixed frame until done() or a generous
    // deadline; false (with a failure) when it never happened.
    bool tickUntil(std::initializer_list<World*> worlds, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "not reached in time";
                return false;
            }
            for (World* w : worlds) w->tick(kFrame);
            observer.tick(kFrame);
            std::this_thread::yield();
        }
        return true;
    }

    // The service's record of the player as a third party reads it, or nothing when it has none.
    std::optional<LeaderboardRecord> recordOf(const std::string& user) {
        std::optional<LeaderboardList> got;
        LeaderboardQuery query;
        query.table = "highscores";
        query.playerId = user;
        query.perPage = 1;
        query.source = "zento-corvels";
        observer.service<LeaderboardClient>()->list(query, [&](const LeaderboardList& list) { got = list; });
        if (!tickUntil({}, [&] { return got.has_value(); })) return std::nullopt;
        EXPECT_TRUE(got->response.success) << got->response.errorMessage;
        if (got->records.empty() || got->records.front().playerId != user) return std::nullopt;
        return got->records.front();
    }

    // Ticks the devices until the service holds a record of the player that passes check.
    bool waitForRecord(std::initializer_list<World*> devices,
                       const std::function<bool(const LeaderboardRecord&)>& check) {
        return tickUntil(devices, [&] {
            const auto record = recordOf(kPlayer);
            return record && check(*record);
        });
    }

    ScratchFolder folder;
    std::optional<identity::KeyPair> keys;
    std::unique_ptr<board::EmbeddedBoard> service;
    World observer{99};
};

TEST_F(LeaderBoardTwoDevicesTest, WhatOneDeviceSavesTheOtherRestoresAtSignIn) {
    auto a = device(1, kPlayer, kPlayer);
    ASSERT_EQ(a->manager().UpdatePlayerXp(300), 300);
    changeCoins(a->world, 2500, CoinSave::ToLeaderboard);
    a->manager().UpdatePlayerDetail("Mara", 4);
    const std::int32_t xp = a->stored(PrefKey::XP), coins = a->stored(PrefKey::COINS);
    ASSERT_EQ(a->stored(PrefKey::LEVEL), 2);
    ASSERT_EQ(coins, PrefDefault::COINS + 2500);

    // Three saves asked for, one out at a time: the service ends with the latest values.
    ASSERT_TRUE(waitForRecord({&a->world}, [&](const LeaderboardRecord& r) {
        return r.playerName == "Mara" && r.fields.count("avatar") && r.fields.at("avatar") == "4";
    }));
    const auto saved = recordOf(kPlayer);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->points, xp);
    EXPECT_EQ(saved->fields.at("coins"), std::to_string(coins));
    EXPECT_EQ(saved->fields.at("levels"), "2");

    auto b = device(2, kPlayer, kPlayer);
    ASSERT_EQ(b->stored(PrefKey::XP), -99) << "a new device starts with nothing stored";
    b->manager().GetUserScore();
    ASSERT_TRUE(tickUntil({&a->world, &b->world}, [&] { return !b->manager().restorePending(); }));
    EXPECT_EQ(b->stored(PrefKey::XP), xp);
    EXPECT_EQ(b->stored(PrefKey::COINS), coins);
    EXPECT_EQ(b->stored(PrefKey::LEVEL), 2);
    EXPECT_EQ(b->stored(PrefKey::AVATAR), 4);
    EXPECT_EQ(b->prefs.getString(PrefKey::NAME, ""), "Mara");
    EXPECT_EQ(b->manager().displayedLevel(), a->manager().displayedLevel());
    EXPECT_EQ(b->screen->calls, (std::vector<std::string>{"loadProfilePhoto", "showHomeScreen"}));
}

TEST_F(LeaderBoardTwoDevicesTest, ADeviceWithAnotherPlayersTokenCannotOverwriteTheRecord) {
    auto a = device(1, kPlayer, kPlayer);
    a->manager().UpdatePlayerDetail("Mara", 4);
    ASSERT_TRUE(
        waitForRecord({&a->world}, [](const LeaderboardRecord& r) { return r.playerName == "Mara"; }));
    const auto before = recordOf(kPlayer);
    ASSERT_TRUE(before);

    // Claims to be Mara, holds a token the issuer gave Eve.
    auto intruder = device(3, kPlayer, "u-eve");
    intruder->manager().UpdatePlayerDetail("Eve", 7);
    ASSERT_TRUE(tickUntil({&intruder->world}, [&] { return !intruder->manager().saveInFlight(); }));
    EXPECT_TRUE(intruder->world.log().contains(
        "Name Failed! " + std::to_string(static_cast<int>(board::BoardError::IdentityMismatch)) + ":"));

    const auto after = recordOf(kPlayer);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerName, "Mara");
    EXPECT_EQ(after->points, before->points);
    EXPECT_EQ(after->fields, before->fields);
}

}  // namespace
}  // namespace zc
