// The game's short sound effects, played by name.
//
// The scene gives one Sound record per effect; at start every record gets its own AudioSource
// on this object, so different effects overlap while playing one effect again restarts it. An
// id without a record is silent. The player's sound setting ("audio") silences every new
// effect but never cuts one that is already playing: callers stop loops such as "tick"
// themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "progression/PrefsOrDefaults.h"

namespace zc {

class AudioSource;

struct Sound {
    std::string name;  // the sound id
    std::string clip;  // clip name for the AudioOutput
    float volume = 1;
    bool loop = false;
    float pitch = 1;
    AudioSource* source = nullptr;  // made at start
};

class AudioManager : public Component {
public:
    // Scene data.
    std::vector<Sound> sounds;

    static constexpr std::string_view PLAY_PLACE_CARD = "place_card";
    static constexpr std::string_view PLAY_HIT_CARD = "hit";
    static constexpr std::string_view PLAY_ADD_CARD = "add_cards";
    static constexpr std::string_view PLAY_WIN = "win";
    static constexpr std::string_view PLAY_LOSE = "lost";
    static constexpr std::string_view PLAY_CLICK = "click";
    static constexpr std::string_view PLAY_PLAYER_JOINED = "player_joined";
    static constexpr std::string_view PLAY_PLAYER_TURN = "player_turn";
    static constexpr std::string_view PLAY_TICK = "tick";
    static constexpr std::string_view PLAY_CHAT = "chat";
    static constexpr std::string_view PLAY_COIN_COLLECT = "coin_collect";
    static constexpr std::string_view PLAYER_LEFT = "player_left";
    static constexpr std::string_view GAME_OVER = "gameover";
    static constexpr std::string_view SKIP = "skip";
    static constexpr std::string_view WILD_CARD = "wildcard";
    static constexpr std::string_view REVERSE = "reverse";
    static constexpr std::string_view DRAW_TWO = "draw_two";
    static constexpr std::string_view ZENTO = "zento";

    // The live AudioManager of this World, or null before a scene created one.
    static AudioManager* getInstance(World& world);

    // Starts the first record of that name from the beginning, unless sound is switched off.
    void PlaySound(std::string_view soundName);
    // Stops the first record of that name that is playing, whatever the sound setting.
    void StopSound(std::string_view soundName);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    PrefsOrDefaults prefs_{"AudioManager"};
};

}  // namespace zc
