// Seat views: which view shows which player, before and after the deal, with names and
// pictures. The local player is always at the bottom (view 0); the others follow in seat order.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ImageStore.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "progression/PrefKeys.h"
#include "services/prefs/PreferenceStore.h"
#include "services/socialnet/PictureFetch.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc {

// A name comes from another player: it is shown as typed, never read as mark-up.
void showName(ui::Text* label, const std::string& name) {
    if (!label) return;
    label->richText = false;
    label->text = name;
}

namespace {

void setSearching(Animator* anim, bool on) {
    if (anim) anim->setBool("searching", on);
}
void showObject(ui::Image* image, bool on) {
    if (image) image->gameObject().setActive(on);
}

}  // namespace

void PhotonManager::arrangeViews() {
    // Four seats use views 0, 1, 2 and 4 of the five; view 3 is the alternative top seat.
    views_.clear();
    const auto& all = scene.playerViews;
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}})
        if (i < all.size()) views_.push_back(all[i]);
    if (all.size() > 3 && all[3].view) all[3].view->setActive(false);
}

int PhotonManager::rotatedView(int position, int local) const {
    const int n = maxPlayers > 0 ? maxPlayers : 1;
    return ((position - local) % n + n) % n;
}

void PhotonManager::showPlayerInView(int viewIndex, const rooms::PlayerRecord& player) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    showObject(view.pic, true);
    setSearching(view.profileAnim, false);
    showName(view.name, player.nickname);
    setProfilePicture(player, view.pic);
}

void PhotonManager::showEmptyView(int viewIndex) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views_.size())) return;
    auto& view = views_[static_cast<std::size_t>(viewIndex)];
    showObject(view.pic, false);
    setSearching(view.profileAnim, true);
    if (view.name) view.name->text.clear();
}

int PhotonManager::localWaitingSlot() const {
    for (std::size_t i = 0; i < gamePlayers.size(); ++i)
        if (gamePlayers[i].ID == thisPlayerId_) return static_cast<int>(i);
    return 0;
}

void PhotonManager::showWaitingSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(gamePlayers.size())) return;
    const int v = rotatedView(slot, localWaitingSlot());
    const auto& entry = gamePlayers[static_cast<std::size_t>(slot)];
    const auto player = entry.empty() ? std::nullopt : roomPlayer(entry.ID);
    if (player)
        showPlayerInView(v, *player);
    else
        showEmptyView(v);
}

void PhotonManager::redrawWaitingSlots() {
    const int local = localWaitingSlot();
    for (std::size_t s = 0; s < gamePlayers.size(); ++s) {
        const auto& entry = gamePlayers[s];
        const int v = rotatedView(static_cast<int>(s), local);
        if (entry.empty()) {
            showEmptyView(v);
        } else if (entry.ID != thisPlayerId_) {
            if (const auto player = roomPlayer(entry.ID)) showPlayerInView(v, *player);
        }
    }
}

void PhotonManager::showPlayersOnEntry() {
    auto* service = rooms();
    if (!service) return;
    const auto players = service->players();
    const int n = static_cast<int>(players.size());
    const int viewCount = static_cast<int>(views_.size());
    for (int i = 0; i < n - 1; ++i) {
        const int v = viewCount - (n - 1) + i;
        if (v > 0 && v < viewCount) showPlayerInView(v, players[static_cast<std::size_t>(i)]);
    }
}

GamePlayerInfo PhotonManager::infoFromView(const GamePlayerView& view, std::int32_t playerId) {
    GamePlayerInfo info;
    info.playerLoader = view.loader;
    info.playerPic = view.pic;
    info.playerLocation = canvasToWorld(view.playerLocation);
    info.playerCardLocation = view.playerCardLocation;
    info.disconnectUI = view.disconnectUI;
    info.chatMessageUI = view.chatMessageUI;
    info.medalUI = view.medalUI;
    info.zentoCardContainer = view.container;
    info.highlighter = view.highlighter;
    info.view = view.view;
    info.skipAnim = view.anim;
    info.playerName = getPlayerName(playerId);
    return info;
}

void PhotonManager::assignPlayerViews() {
    const int l = localPosition();
    if (l < 0 || views_.empty()) return;
    gamePlayerInfos.clear();

    GamePlayerInfo local = infoFromView(views_[0], thisPlayerId_);
    local.zentoCardContainer = scene.zentoCardContainer ? scene.zentoCardContainer : views_[0].container;
    if (views_[0].chatMessageUI)
        if (auto* bubble = views_[0].chatMessageUI->getComponent<Animator>()) bubble->setEnabled(true);
    gamePlayerInfos[thisPlayerId_] = local;

    const auto& seats = table_.zentoPlayers;
    for (int j = 0; j < maxPlayers; ++j) {
        if (j == l) continue;
        const int v = rotatedView(j, l);
        if (v >= static_cast<int>(views_.size())) continue;
        auto& view = views_[static_cast<std::size_t>(v)];
        if (j >= static_cast<int>(seats.size())) {
            if (view.view) view.view->setActive(false);
            continue;
        }
        const std::int32_t id = seats[static_cast<std::size_t>(j)];
        GamePlayerInfo info = infoFromView(view, id);
        if (info.zentoCardContainer) {
            const float z = info.zentoCardContainer->transform().position().z;
            info.zentoCardContainer->transform().setPosition({info.playerLocation.x, info.playerLocation.y, z});
        }
        if (!info.playerName.empty()) showName(view.name, info.playerName);
        setSearching(view.profileAnim, false);
        showObject(view.pic, true);
        setProfilePicture(roomPlayer(id), view.pic);
        gamePlayerInfos[id] = info;
    }
}

std::string PhotonManager::getPlayerName(std::int32_t id) const {
    if (const auto it = zentoOfflinePlayers.find(id); it != zentoOfflinePlayers.end()) return it->second.name;
    if (const auto player = roomPlayer(id)) return player->nickname;
    return {};
}

void PhotonManager::showAvatar(ui::Image* image, int index) {
    if (!image) return;
    if (index >= 0 && index < static_cast<int>(scene.avatars.size()))
        image->sprite = scene.avatars[static_cast<std::size_t>(index)];
}

void PhotonManager::fetchProfilePic(const std::string& path, ui::Image* image) {
    auto* social = world().service<SocialNetwork>();
    if (!social || !image) {
        logLine("ProfiilePicCallBack Error");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    PictureFetch fetch;
    fetch.wanted = [alive] { return !alive.expired(); };
    fetch.shown = [image](const std::string& sprite) {
        image->gameObject().setActive(true);
        image->sprite = sprite;
    };
    // A failed download leaves the seat's picture as it was, without a word.
    fetch.failed = [this](PictureFailure why, const std::string&) {
        if (why != PictureFailure::DOWNLOAD) logLine("ProfiilePicCallBack Error");
    };
    fetchPicture(*social, world().images(), path, std::move(fetch));
}

void PhotonManager::setProfilePicture(const std::optional<rooms::PlayerRecord>& player, ui::Image* image) {
    if (!player || !image) return;
    const auto it = player->properties.find("pic");
    if (it == player->properties.end() || it->second.empty()) return;
    const std::string& pic = it->second;
    if (pic.find("Empty") != std::string::npos) {
        const auto colon = pic.find(':');
        if (colon == std::string::npos) return;
        const std::string number = pic.substr(colon + 1);
        int n = 0;
        try {
            std::size_t used = 0;
            n = std::stoi(number, &used);
            if (used != number.size()) return;
        } catch (...) {
            return;  // not a number: the picture stays as it was
        }
        if (n >= 0 && n < static_cast<int>(scene.avatars.size())) showAvatar(image, n);
        return;
    }
    // The rest is a social-network user id, which is a number. The value comes from a peer, so
    // anything else could steer the request elsewhere on the network with this player's sign-in.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool userId = pic.size() <= 32 && std::all_of(pic.begin(), pic.end(), digit);
    if (!userId) {
        warnLine("Ignored picture of " + std::to_string(player->actorNumber) + ": not a user id");
        return;
    }
    fetchProfilePic("/" + pic + "/picture?type=square&width=100&height=100&redirect=false", image);
}

void PhotonManager::loadFacebookProfile() {
    ui::Image* bottom = views_.empty() ? nullptr : views_[0].pic;
    if (!bottom) return;
    auto* prefs = world().service<PreferenceStore>();
    const std::int32_t a = prefs ? prefs->getInt(PrefKey::AVATAR, 0) : 0;
    auto* social = world().service<SocialNetwork>();
    const bool loggedIn = social && social->isLoggedIn();
    if (a != -1 || !loggedIn) {
        // Slot -1 means the network's picture; with nobody signed in there is none, so the
        // default picture stands in.
        if (a >= 0 && a < static_cast<int>(scene.avatars.size()))
            showAvatar(bottom, a);
        else
            bottom->sprite = scene.defaultAvatar;
        return;
    }
    fetchProfilePic("me/picture?type=square&width=200&height=200&redirect=false", bottom);
}

void PhotonManager::showBotInView(std::int32_t botId) {
    const int i = localPosition();
    const int b = static_cast<int>(table_.zentoPlayers.size()) - 1;
    const int v = rotatedView(b, i < 0 ? 0 : i);
    if (v < 0 || v >= static_cast<int>(views_.size())) return;
    auto& view = views_[static_cast<std::size_t>(v)];
    const auto it = zentoOfflinePlayers.find(botId);
    if (it == zentoOfflinePlayers.end()) return;
    showObject(view.pic, true);
    setSearching(view.profileAnim, false);
    showName(view.name, it->second.name);
    showAvatar(view.pic, it->second.avatarId + 1);
}

}  // namespace zc
