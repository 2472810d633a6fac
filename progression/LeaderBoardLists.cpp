// The leaderboard panel: tabs, the list of best players, the player's own row and the avatar
// pictures of both.
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ImageStore.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "progression/ShownName.h"
#include "services/socialnet/PictureFetch.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc {

namespace {

constexpr const char* kTable = "highscores";
constexpr const char* kSource = "zento-corvels";

void show(GameObject* object, bool on = true) {
    if (object) object->setActive(on);
}

// A text that shows what it is given, mark-up and all.
void setPlain(ui::Text* text, const std::string& value) {
    if (!text) return;
    text->richText = false;
    text->text = value;
}

// An id that can stand in a graph path as one segment.
bool isPathSafeId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
              c == '-' || c == '.'))
            return false;
    return id != "." && id != "..";
}

// The picture of a row: its child "Avatar", that one's first child, and its first child.
ui::Image* rowPicture(GameObject* row) {
    GameObject* avatar = row->find("Avatar");
    GameObject* frame = avatar ? avatar->child(0) : nullptr;
    GameObject* picture = frame ? frame->child(0) : nullptr;
    return picture ? picture->getComponent<ui::Image>() : nullptr;
}

ui::Text* rowText(GameObject* row, const char* name) {
    GameObject* child = row->find(name);
    return child ? child->getComponent<ui::Text>() : nullptr;
}

std::optional<std::int32_t> parseInt32(const std::string& text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (...) {
        return std::nullopt;
    }
    if (used != text.size() || text[0] == '+' || text[0] == ' ' || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string LeaderBoardManager::signedInUser() {
    auto* network = world().service<SocialNetwork>();
    if (!network || !network->isLoggedIn()) return {};
    return network->userId();
}

void LeaderBoardManager::logMessage(const std::string& message) {
    world().log().info(message);
    if (board.logView) {
        board.logView->richText = false;
        board.logView->text += message + "\n";
    }
}

void LeaderBoardManager::LoadData() {
    if (dataLoaded) return;
    setPlain(board.playerName, shownName(storedName(""), NAME_SHOWN_BYTES));
    LeaderboardRecord own;
    own.playerId = signedInUser();
    loadAvatar(board.playerImage, storedInt(PrefKey::AVATAR, -1), own);
    // Also after a failed list on the highlighted tab: opening the panel again must ask again.
    // The menu's button that opened the panel has played the click already.
    switchTab(0, "alltime", true);
}

void LeaderBoardManager::GetAllTimeLeaderBoard() {
    switchTab(0, "alltime", false);
}
void LeaderBoardManager::GetTodaysLeaderBoard() {
    switchTab(1, "today", false);
}
void LeaderBoardManager::GetWeeklyLeaderBoard() {
    switchTab(2, "last7days", false);
}

void LeaderBoardManager::ResetLoaderFlag() {
    selectedText = nullptr;
    selectedTab_ = -1;
    dataLoaded = false;
    ++listGeneration_;
}

void LeaderBoardManager::switchTab(int tab, const char* mode, bool reload) {
    if (!reload && selectedTab_ == tab) return;
    if (!reload && playClick) playClick();
    selectedTab_ = tab;
    selectedText = board.titles[static_cast<std::size_t>(tab)];
    // Every title, not only the one highlighted before: a reset forgets which one that was,
    // and its colour would stay behind.
    for (ui::Text* title : board.titles)
        if (title) title->color = states[title == selectedText ? 0 : 1];
    for (std::size_t i = 0; i < board.tabBackgrounds.size(); ++i) {
        if (board.tabBackgrounds[i])
            board.tabBackgrounds[i]->color = board.tabColors[i == std::size_t(tab) ? 0 : 1];
    }
    // Whatever the previous tab still has out is for rows no longer shown.
    ++listGeneration_;
    clearList();
    GetPlayerRank(mode);
    loadList(mode);
}

void LeaderBoardManager::clearList() {
    setPlain(board.playerPoint, "-");
    setPlain(board.playerRank, "-");
    if (board.parentContainer) {
        // A copy: outside a frame a destroy takes effect at once and shortens the children.
        const std::vector<GameObject*> rows = board.parentContainer->children();
        for (GameObject* row : rows) world().destroy(row);
        if (auto* rect = board.parentContainer->getComponent<ui::UiRect>()) rect->sizeDelta.y = 0;
    }
    if (board.scrollRect) board.scrollRect->scrollToTop();
    show(board.emptyState, false);
    show(board.loader);
}

void LeaderBoardManager::GetPlayerRank(const std::string& mode) {
    const std::string user = signedInUser();
    if (user.empty()) {
        show(board.fb);
        show(board.playerItem, false);
        return;
    }
    show(board.fb, false);
    show(board.playerItem);
    auto* client = world().service<LeaderboardClient>();
    if (!client) {
        world().log().error("leaderboard: no service client for the player's rank");
        return;
    }
    LeaderboardQuery query;
    query.table = kTable;
    query.playerId = user;
    query.mode = mode;
    query.source = kSource;
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = listGeneration_;
    client->playerRank(query, [this, alive, generation, user](const LeaderboardRank& answer) {
        if (alive.expired() || generation != listGeneration_) return;
        // The player signed out or another one signed in meanwhile: not this row's rank.
        if (signedInUser() != user) return;
        PlayerRankResponse(answer);
    });
}

void LeaderBoardManager::PlayerRankResponse(const LeaderboardRank& answer) {
    if (!answer.response.success) {
        world().log().error("leaderboard rank failed " + std::to_string(answer.response.errorCode) + ":" +
                            answer.response.errorMessage);
        setPlain(board.playerRank, "-");
        setPlain(board.playerPoint, "-");
        return;
    }
    const LeaderboardRecord& record = answer.record;
    const std::string user = signedInUser();
    if (record.rank < 0 || record.rank >= INT32_MAX || record.points < 0 ||
        (!record.playerId.empty() && record.playerId != user)) {
        world().log().error("leaderboard rank answer refused: rank " + std::to_string(record.rank) +
                            ", points " + std::to_string(record.points));
        setPlain(board.playerRank, "-");
        setPlain(board.playerPoint, "-");
        return;
    }
    // The service counts the players ahead; the row shows the place.
    setPlain(board.playerRank, std::to_string(record.rank + 1));
    setPlain(board.playerPoint, std::to_string(record.points));
}

void LeaderBoardManager::loadList(const std::string& mode) {
    auto* client = world().service<LeaderboardClient>();
    if (!client) {
        world().log().error("leaderboard: no service client for the list");
        show(board.loader, false);
        dataLoaded = false;
        return;
    }
    LeaderboardQuery query;
    query.table = kTable;
    query.page = 1;
    query.perPage = LEADER_BOARD_PAGE_SIZE;
    query.mode = mode;
    query.highest = true;
    query.source = kSource;
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = listGeneration_;
    client->list(query, [this, alive, generation](const LeaderboardList& answer) {
        if (alive.expired() || generation != listGeneration_) return;
        ListResponseCallback(answer);
    });
}

void LeaderBoardManager::ListResponseCallback(const LeaderboardList& list) {
    show(board.loader, false);
    if (!list.response.success) {
        dataLoaded = false;
        world().log().error("leaderboard list failed " + std::to_string(list.response.errorCode) + ":" +
                            list.response.errorMessage);
        return;
    }
    dataLoaded = true;
    std::size_t received = list.records.size();
    const auto pageSize = static_cast<std::size_t>(std::max(0, LEADER_BOARD_PAGE_SIZE));
    if (received > pageSize) {
        world().log().warn("leaderboard list holds " + std::to_string(received) + " records; the first " +
                           std::to_string(pageSize) + " are shown");
        received = pageSize;
    }
    const std::string user = signedInUser();
    int shown = 0;
    for (std::size_t i = 0; i < received; ++i) {
        const LeaderboardRecord& record = list.records[i];
        // The own row below the list shows the player.
        if (!user.empty() && record.playerId == user) continue;
        if (!board.listItem || !board.parentContainer) continue;
        GameObject* row = world().instantiate(*board.listItem, board.parentContainer);
        row->setActive(true);
        placeRow(row, record, shown++);
    }
    // The scrolled length holds the rows made, not the records received: the own one is not.
    if (board.parentContainer)
        if (auto* rect = board.parentContainer->getComponent<ui::UiRect>())
            rect->sizeDelta.y = ROW_HEIGHT * float(shown);
    show(board.emptyState, shown == 0);
}

void LeaderBoardManager::placeRow(GameObject* row, const LeaderboardRecord& record, int position) {
    if (auto* rect = row->getComponent<ui::UiRect>()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, ROW_HEIGHT * (float(position) + 0.5f)};
    }
    setPlain(rowText(row, "Rank"), record.rank >= 0 ? std::to_string(record.rank) : "-");
    setPlain(rowText(row, "Name"), shownName(record.playerName, NAME_SHOWN_BYTES));
    setPlain(rowText(row, "Points"), std::to_string(record.points));
    ui::Image* picture = rowPicture(row);
    const auto avatar = record.fields.find("avatar");
    if (avatar == record.fields.end()) {
        if (picture) picture->sprite = defaultAvatar;
        return;
    }
    if (const auto number = parseInt32(avatar->second)) {
        loadAvatar(picture, *number, record);
    } else {
        world().log().warn("leaderboard: avatar \"" + shownName(avatar->second, 16) + "\" is no number");
        if (picture) picture->sprite = defaultAvatar;
    }
}

void LeaderBoardManager::loadAvatar(ui::Image* view, std::int32_t avatarId, const LeaderboardRecord& record) {
    if (!view) return;
    if (avatarId != -1) {
        if (avatarId >= 0 && static_cast<std::size_t>(avatarId) < avatars.size()) {
            view->sprite = avatars[static_cast<std::size_t>(avatarId)];
        } else {
            world().log().warn("leaderboard: avatar " + std::to_string(avatarId) +
                               " is no picture; the default shows");
            view->sprite = defaultAvatar;
        }
        return;
    }
    auto* network = world().service<SocialNetwork>();
    if (!network || !isPathSafeId(record.playerId)) {
        // Nobody to ask for: the own row of a guest, or an id that is no id.
        if (!record.playerId.empty())
            world().log().warn("leaderboard: no picture can be asked for this player id");
        view->sprite = defaultAvatar;
        return;
    }
    // The default until the network's picture arrives, and for good when it does not.
    view->sprite = defaultAvatar;
    // The own row's picture lives as long as the visit; a row's only until the list changes.
    const bool ownRow = view == board.playerImage;
    const std::uint64_t stamp = ownRow ? visit_ : listGeneration_;
    std::weak_ptr<bool> alive = alive_;
    auto current = [this, alive, ownRow, stamp] {
        return !alive.expired() && stamp == (ownRow ? visit_ : listGeneration_);
    };
    const std::string path =
        "/" + record.playerId + "/picture?type=square&width=100&height=100&redirect=false";
    PictureFetch fetch;
    fetch.wanted = current;
    fetch.shown = [view](const std::string& sprite) {
        view->sprite = sprite;
        view->gameObject().setActive(true);
    };
    fetch.failed = [this](PictureFailure why, const std::string&) {
        if (why != PictureFailure::DOWNLOAD) logMessage("ProfiilePicCallBack Error");
    };
    fetchPicture(*network, world().images(), path, std::move(fetch));
}

void LeaderBoardManager::ShowScores() {
    auto* client = world().service<LeaderboardClient>();
    if (!client) return;
    LeaderboardQuery query;
    query.table = kTable;
    query.page = 1;
    query.perPage = 10;
    query.highest = true;
    std::weak_ptr<bool> alive = alive_;
    client->list(query, [this, alive](const LeaderboardList& answer) {
        if (alive.expired()) return;
        if (!answer.response.success) {
            logMessage("Scores Failed! " + std::to_string(answer.response.errorCode) + ":" +
                       answer.response.errorMessage);
            return;
        }
        // The service may answer more than was asked for.
        const std::size_t shown = std::min<std::size_t>(answer.records.size(), 10);
        for (std::size_t i = 0; i < shown; ++i) {
            const LeaderboardRecord& r = answer.records[i];
            logMessage(std::to_string(r.rank) + " " + shownName(r.playerName, 64) + " " +
                       std::to_string(r.points));
        }
    });
}

}  // namespace zc
