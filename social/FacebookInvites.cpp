// FacebookLogin's invites, shares and incoming requests: the app request that invites friends
// for coins, the shared post, and the request a launch's app link points at (a friend's invite,
// or a private match's room code). Every answer comes from outside and is checked before it
// pays coins, opens a screen or names a request to delete.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/ShareUrl.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSharing.h"
#include "social/AppLink.h"
#include "social/FacebookLogin.h"
#include "social/SocialMenu.h"

namespace zc {

const std::string FacebookLogin::SHARE_URL{kShareUrl};
const std::string FacebookLogin::SHARE_PICTURE_URL = "https://zentocorvels.example/share.png";

namespace {

// Serves both as the limit given to the invite dialog and as the cap on the friends paid for, so
// the two cannot drift apart.
constexpr int kInviteRecipients = 2;
// Outside text is logged this long at most: an app link can be any size.
constexpr std::size_t kLoggedUrlBytes = 200;

// Callbacks hold a weak copy of alive_, which onDestroy resets. They must ask this before
// isDestroyed() or any other use of the captured this, which may be gone by the time an answer
// comes.
bool stillHere(const std::weak_ptr<bool>& alive) {
    const std::shared_ptr<bool> flag = alive.lock();
    return flag && *flag;
}

// Looked up afresh when an answer arrives, as the menu may have changed since the request went
// out. Null when the object or its component is missing, so callers check it.
SocialMenu* menuController(World& world) {
    GameObject* menu = world.findObject("MenuManager");
    return menu ? menu->getComponent<SocialMenu>() : nullptr;
}

// The distinct, non-empty recipients of a "to" list, at most limit of them: a repeated or empty
// entry is not another friend invited.
int invitedFriends(const std::string& to, int limit) {
    std::vector<std::string> seen;
    std::size_t start = 0;
    // "<=" lets empty text and a trailing comma give one last empty piece, which is dropped. The
    // loop still ends, because the last piece has end == to.size() and start then moves one past
    // it.
    while (start <= to.size()) {
        const std::size_t end = std::min(to.find(',', start), to.size());
        std::string id = to.substr(start, end - start);
        if (!id.empty() && std::find(seen.begin(), seen.end(), id) == seen.end())
            seen.push_back(std::move(id));
        start = end + 1;
    }
    // With a limit of 2, "a,,b,a" leaves a and b and counts 2; "a,b,c" also counts 2.
    return std::min(static_cast<int>(seen.size()), limit);
}

std::string shortened(const std::string& text) {
    return text.size() <= kLoggedUrlBytes ? text : text.substr(0, kLoggedUrlBytes) + "...";
}

}  // namespace

// ---------------------------------------------------------------- invites

void FacebookLogin::Challenge() {
    auto* sharing = world().service<SocialSharing>();
    if (!sharing) {
        logMessage("No social network for invites\n");
        return;
    }
    AppRequestContent content;
    content.message = "Download Zento & Players";
    content.maxRecipients = kInviteRecipients;
    // RequestCallBack looks for this word in an incoming request and then opens no room.
    content.data = "invite";
    content.title = "Invite & Get Coins";
    sharing->appRequest(content, [alive = std::weak_ptr<bool>(alive_), this](const AppRequestResult& result) {
        if (stillHere(alive) && !isDestroyed()) RequestResponse(result);
    });
}

void FacebookLogin::RequestResponse(const AppRequestResult& result) {
    if (result.cancelled) {
        logMessage("Request Cancelled\n");
        return;
    }
    if (result.error) {
        logMessage("Request Error:" + result.errorText + "\n");
        return;
    }
    // Counted from the answer's own list and not from what the dialog was asked for, so an answer
    // naming nobody counts 0 and pays nothing.
    const int invited = invitedFriends(result.to, kInviteRecipients);
    logMessage(result.rawJson);
    logMessage(std::to_string(invited) + " coins");
    SocialMenu* menu = menuController(world());
    // Checked before the balance changes: without a menu to show the reward, neither coins nor XP
    // are given.
    if (!menu || invited == 0) return;

    const std::int32_t reward = INVITE_COINS * invited;
    // The record is saved once, after the XP, with the new balance.
    const std::int32_t balance = changeCoins(world(), reward, CoinSave::LocalOnly);
    // The coins are already changed here, so a missing manager costs the player the XP but not the
    // coins.
    if (LeaderBoardManager* progression = LeaderBoardManager::getInstance(world()))
        progression->UpdatePlayerXp(progression->INVITE_FRIEND_XP);
    // Must follow the XP update and take the balance returned by changeCoins, since that call was
    // told to save locally only.
    LeaderBoardManager::synchPlayerCoins(world(), balance);
    menu->showCoinRewardPanel(reward,
                              LeaderBoardManager::xpSetting(world(), &LeaderBoardManager::INVITE_FRIEND_XP));
}

// ---------------------------------------------------------------- shares

void FacebookLogin::ShareFacebook() {
    auto* sharing = world().service<SocialSharing>();
    if (!sharing) {
        logMessage("No social network for sharing\n");
        return;
    }
    ShareLinkContent content;
    content.link = SHARE_URL;
    content.title = "Zento & Players";
    content.description = "Download Now!";
    content.pictureLink = SHARE_PICTURE_URL;
    sharing->shareLink(content, [alive = std::weak_ptr<bool>(alive_), this](const ShareLinkResult& result) {
        // The order matters: stillHere needs nothing of this object, while isDestroyed() reads it.
        if (!stillHere(alive) || isDestroyed()) return;
        logMessage("Request success:" + result.rawJson + "\n");
        if (result.error) return;
        SocialMenu* menu = menuController(world());
        // An answer without an error is not enough: the post must also be reported as made before
        // anything is paid.
        if (!result.posted || !menu) return;
        // Same order as for an invite: coins locally, then XP, then the synch with the new
        // balance. The amount is fixed per post.
        const std::int32_t balance = changeCoins(world(), SHARE_COINS, CoinSave::LocalOnly);
        if (LeaderBoardManager* progression = LeaderBoardManager::getInstance(world()))
            progression->UpdatePlayerXp(progression->FACEBOOK_SHARE_XP);
        LeaderBoardManager::synchPlayerCoins(world(), balance);
        menu->showCoinRewardPanel(
            SHARE_COINS, LeaderBoardManager::xpSetting(world(), &LeaderBoardManager::FACEBOOK_SHARE_XP));
    });
}

// ---------------------------------------------------------------- incoming requests

void FacebookLogin::checkRequestIDPresent() {
    auto* sharing = world().service<SocialSharing>();
    if (!sharing) return;
    // Reached both when a start finds the player signed in and after a fresh sign-in, as reading a
    // request needs a user id. An empty url means there was no link and ends quietly.
    sharing->appLink([alive = std::weak_ptr<bool>(alive_), this](const std::string& url) {
        if (!stillHere(alive) || isDestroyed() || url.empty()) return;
        const std::size_t question = url.find('?');
        const std::size_t key =
            question == std::string::npos ? std::string::npos : url.find("request_ids", question + 1);
        logMessage("request_ids at " +
                   (key == std::string::npos ? std::string("-1") : std::to_string(key - question - 1)) +
                   "\n");
        logMessage(shortened(url) + "\n");

        const std::vector<std::string> ids = social::requestIdsOfAppLink(url);
        if (ids.empty()) {
            logMessage("No request in the app link\n");
            return;
        }
        auto* network = world().service<SocialNetwork>();
        const std::string user = network ? network->userId() : std::string();
        // An empty user stands for a missing network service as well as for nobody signed in, so
        // network is not null below this check.
        if (user.empty()) {
            logMessage("Nobody signed in to read the request\n");
            return;
        }
        // Only the first valid id of the link is read. Joined with the user id it makes the form
        // isRecipientRequestId describes, request id, "_", user id.
        network->graphRequest("/" + ids.front() + "_" + user, "GET",
                              [alive, this](const GraphResult& result) {
                                  if (stillHere(alive) && !isDestroyed()) RequestCallBack(result);
                              });
    });
}

void FacebookLogin::RequestCallBack(const GraphResult& result) {
    if (result.error || result.cancelled) {
        logMessage("Eror in request");
        logMessage(result.errorText);
        return;
    }
    logMessage("Req Result:\n" + result.rawJson);
    // Parsing with exceptions off turns broken JSON into a discarded value, which is not an
    // object, so the next check drops it together with arrays and plain values.
    const nlohmann::json answer = nlohmann::json::parse(result.rawJson, nullptr, false);
    if (!answer.is_object()) {
        logMessage("The request is not an object: dropped\n");
        return;
    }

    if (auto data = answer.find("data"); data != answer.end()) {
        // Data that is not a string becomes empty text, which fails the room code test and is
        // ignored like other unknown data.
        const std::string text = data->is_string() ? data->get<std::string>() : std::string();
        if (text.find("invite") != std::string::npos) {
            // A friend's invite: there is nothing to open.
        } else if (!social::isRoomCode(text)) {
            logMessage("The request's data is no room code: ignored\n");
        } else if (SocialMenu* menu = menuController(world())) {
            // "4821" gets here, while "0482" and "48215" were turned away by isRoomCode.
            menu->OpenGameRoom(text);
        } else {
            logMessage("No menu to open room " + text + "\n");
        }
    }

    // Runs whatever became of the data above, so an invite or a request with unusable data is
    // deleted too, not just one that opened a room.
    if (auto id = answer.find("id"); id != answer.end()) {
        const std::string request = id->is_string() ? id->get<std::string>() : std::string();
        // The id comes from the answer and goes into the path of a DELETE, so its whole form is
        // checked first: 13 + 1 + 13 = 27 characters. Anything else could name some other object
        // to delete.
        if (!social::isRecipientRequestId(request)) {
            logMessage("The request's id is not a request: not deleted\n");
            return;
        }
        auto* network = world().service<SocialNetwork>();
        if (!network) return;
        // Read once is enough: the deleted request is not offered by the next launch again.
        network->graphRequest("/" + request, "DELETE",
                              [alive = std::weak_ptr<bool>(alive_), this](const GraphResult& done) {
                                  if (!stillHere(alive) || isDestroyed()) return;
                                  // A failed deletion is logged and not tried again here; the
                                  // room, if one was opened, is not affected.
                                  if (done.error || done.cancelled)
                                      logMessage("Request not deleted: " + done.errorText + "\n");
                              });
    }
}

}  // namespace zc
