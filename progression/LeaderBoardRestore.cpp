// The restore at sign-in: a signed-in player's coins, XP, level, name and avatar come back
// from the service record on a new device.
//
// Only an answer the service gave successfully is acted on. A failed (or malformed) answer
// leaves both the device and the record as they are: saves are held back, because a save
// now would overwrite a record that may hold more progress than this device, and the restore
// is tried again at the next sign-in or menu visit. Only a successful answer without a record
// lets the first record be saved.
#include <limits>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "progression/ShownName.h"
#include "services/prefs/PreferenceStore.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc {

namespace {

SignInScreen* signInScreen(World& world) {
    GameObject* object = world.findObject("FacebookLogin");
    return object ? object->getComponent<SignInScreen>() : nullptr;
}

// A decimal field, when it is one and lies within [low, high].
std::optional<std::int64_t> numberIn(const std::string& text, std::int64_t low, std::int64_t high) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (...) {
        return std::nullopt;
    }
    if (used != text.size() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t LeaderBoardManager::restoredLevel(const std::vector<std::int32_t>& thresholds,
                                               std::int64_t points) {
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (thresholds[i] >= points) return static_cast<std::int32_t>(i) + 1;
    return static_cast<std::int32_t>(thresholds.size()) + 1;
}

void LeaderBoardManager::GetUserScore() {
    const std::string user = signedInUser();
    if (user.empty()) {
        logMessage("Not loggedIn");
        if (SignInScreen* screen = signInScreen(world())) screen->HideLoader();
        return;
    }
    // From now until a successful answer, the record is not to be written.
    restorePending_ = true;
    auto* client = world().service<LeaderboardClient>();
    if (!client) {
        world().log().error("leaderboard: no service client for the restore; tried again later");
        return;
    }
    LeaderboardQuery query;
    query.table = "highscores";
    query.playerId = user;
    query.perPage = 1;
    query.highest = true;
    query.source = "zento-corvels";
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = ++restoreGeneration_;
    client->list(query, [this, alive, generation, user](const LeaderboardList& answer) {
        if (alive.expired() || generation != restoreGeneration_) return;
        GetUserDataCallback(answer, user);
    });
}

void LeaderBoardManager::GetUserDataCallback(const LeaderboardList& list, const std::string& userId) {
    if (signedInUser() != userId) {
        world().log().warn("leaderboard restore answered after the player changed; dropped");
        return;
    }
    SignInScreen* screen = signInScreen(world());
    const bool found = list.response.success && !list.records.empty();
    const bool theirs = found && list.records.front().playerId == userId;
    if (!list.response.success || (found && !theirs)) {
        if (list.response.success)
            world().log().error("leaderboard restore answered another player's record; tried again later");
        else
            world().log().error("leaderboard restore failed " + std::to_string(list.response.errorCode) +
                                ":" + list.response.errorMessage + "; tried again later");
        // The name and picture still come from the social network; the record is untouched.
        if (screen) screen->getUserFacebookData();
        return;
    }
    restorePending_ = false;
    if (found) {
        // The device now holds the record's values: a save held back from before is stale.
        pendingSave_.reset();
        restoreFrom(list.records.front());
        setLevelAndXP();
        if (screen) {
            screen->loadProfilePhoto();
            if (board.anim) board.anim->setTrigger("fade");
            screen->showHomeScreen();
        }
        return;
    }
    // New to the service: the device's values become the first record.
    sendPendingSave();
    const std::string name = storedName("");
    if (screen) screen->getUserFacebookData();
    // With a name stored, the social name path asks nothing and saves nothing: save here.
    if (!screen || !name.empty())
        UpdatePlayerDetail(name.empty() ? "Guest" : name, storedInt(PrefKey::AVATAR, -1));
}

void LeaderBoardManager::restoreFrom(const LeaderboardRecord& record) {
    auto* prefs = world().service<PreferenceStore>();
    if (!prefs) return;
    auto refuse = [this](const std::string& what) {
        world().log().error("leaderboard restore: " + what + " is ignored");
    };
    if (!record.playerName.empty() && isValidUtf8(record.playerName))
        prefs->setString(PrefKey::NAME, record.playerName);
    else
        refuse("the name");
    if (record.points >= 0 && record.points <= kInt32Max) {
        prefs->setInt(PrefKey::XP, static_cast<std::int32_t>(record.points));
        if (!levels_ || levels_->size() == 1) fillLevels();
        if (levels_)
            prefs->setInt(PrefKey::LEVEL, restoredLevel(*levels_, record.points));
        else
            refuse("the level (no thresholds loaded)");
    } else {
        refuse("points " + std::to_string(record.points));
    }
    if (auto it = record.fields.find("avatar"); it != record.fields.end()) {
        const auto avatar = numberIn(it->second, -1, std::int64_t(avatars.size()) - 1);
        if (avatar)
            prefs->setInt(PrefKey::AVATAR, static_cast<std::int32_t>(*avatar));
        else
            refuse("avatar \"" + shownName(it->second, 16) + "\"");
    }
    if (auto it = record.fields.find("coins"); it != record.fields.end()) {
        const auto coins = numberIn(it->second, 0, kInt32Max);
        if (coins)
            prefs->setInt(PrefKey::COINS, static_cast<std::int32_t>(*coins));
        else
            refuse("coins \"" + shownName(it->second, 16) + "\"");
    }
}

}  // namespace zc
