// The play settings that travel from the menu into the next scene: the game mode, the stake
// and two fixed coin amounts. All are 32-bit integers so they can be stored and compared with
// coin amounts as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zc {

enum class GameMode : std::int32_t {
    MULTIPLAYER = 0,   // random online match with a stake; bots fill the empty seats
    JOIN_ROOM = 1,     // join the private match whose code the player typed
    CREATE_ROOM = 2,   // create a private match under a generated code
    HELP_MODE = 3,     // the trick game's tutorial
    OFFLINE_MODE = 4,  // the trick game against the computer
};

// The value is the stake in coins.
enum class Bet : std::int32_t {
    NO_BET = 0,
    BET_250 = 250,
    BET_500 = 500,
    BET_1000 = 1000,
    // The top stake the menu offers is 2500; the member keeps its historical name.
    BET_1500 = 2500,
};

// Every stake a match can be played for, lowest first (no stake, then the menu's four).
inline constexpr Bet kAllBets[] = {Bet::NO_BET, Bet::BET_250, Bet::BET_500, Bet::BET_1000, Bet::BET_1500};

enum class Reward : std::int32_t {
    OFFLINE_WIN_COINS = 250,  // a won trick game
    WATCH_VIDEO_COINS = 500,  // a watched rewarded video
};

constexpr std::int32_t coinsOf(Bet bet) {
    return static_cast<std::int32_t>(bet);
}
constexpr std::int32_t coinsOf(Reward reward) {
    return static_cast<std::int32_t>(reward);
}

// "MULTIPLAYER" for GameMode::MULTIPLAYER, and so on; "" for a value outside the enumeration.
std::string_view gameModeName(GameMode mode);
// The mode named exactly as gameModeName writes it; nothing for any other text.
std::optional<GameMode> parseGameMode(std::string_view name);

}  // namespace zc
