// The records of who sits where: waiting-room slots, the scene's per-seat views, the table's
// per-seat bundle, and the bot identities.
//
// A view is what the scene gives for one place on screen; a GamePlayerInfo is built from a view
// at the deal for the player shown there. Pointers are scene references: not owned, set by the
// scene builder, null where a scene leaves a part out.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace zc {

class Animator;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

// A waiting-room slot. ID -1: empty.
struct GamePlayer {
    std::int32_t ID = -1;
    GamePlayer() = default;
    explicit GamePlayer(std::int32_t id) : ID(id) {}
    bool empty() const { return ID == -1; }
};

// One seat's user-interface references, in the scene.
struct GamePlayerView {
    GameObject* view = nullptr;  // the seat's root object
    ui::Text* name = nullptr;
    ui::Image* loader = nullptr;  // turn-timer ring
    ui::Image* pic = nullptr;
    Vec2 playerLocation;  // screen point (canvas pixels) of the seat
    Vec2 playeriPadLocation;
    Vec2 playerCardLocation;
    GameObject* disconnectUI = nullptr;
    GameObject* chatMessageUI = nullptr;
    GameObject* medalUI = nullptr;
    GameObject* cardHolderUI = nullptr;
    Animator* profileAnim = nullptr;  // the searching animation on an empty seat
    GameObject* container = nullptr;  // parent of the seat's card objects, in world space
    GameObject* highlighter = nullptr;
    Animator* anim = nullptr;  // skip animation
};

// The table record of one seat, built at the deal.
struct GamePlayerInfo {
    ui::Image* playerLoader = nullptr;
    ui::Image* playerPic = nullptr;
    Vec3 playerLocation;  // world position of the seat
    Vec2 playerCardLocation;
    GameObject* disconnectUI = nullptr;
    GameObject* chatMessageUI = nullptr;
    GameObject* medalUI = nullptr;
    GameObject* zentoCardContainer = nullptr;
    GameObject* highlighter = nullptr;
    GameObject* view = nullptr;
    Animator* skipAnim = nullptr;
    std::string playerName;
    int rank = 0;
};

// Shows a player's name on a label as typed: names come from other players, so mark-up in them
// is never interpreted.
void showName(ui::Text* label, const std::string& name);

// One place of the final ranking.
struct PlayerRank {
    std::int32_t playerId = 0;
    int place = 0;
    int cards = 0;
    int points = 0;
};

// One bot identity: the name shown and the picture avatars[avatarId + 1].
struct OfflinePlayer {
    std::string name;
    std::int32_t avatarId = 0;
};

}  // namespace zc
