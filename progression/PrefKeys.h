// The keys of everything the game keeps in the preference store between runs, and the
// defaults that are the same at every read of a key.
//
// Keys whose default depends on the reader ("name", "avatar") or is computed ("next_xp") have
// no shared default here: each reader names its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace zc::PrefKey {

// Text: the player's display name; empty or absent means no identity yet.
inline constexpr std::string_view NAME = "name";
// Integer: built-in avatar slot, or -1 for the social-network profile picture.
inline constexpr std::string_view AVATAR = "avatar";
// Integer: the coin balance.
inline constexpr std::string_view COINS = "coins";
// Integer: the XP total.
inline constexpr std::string_view XP = "xp";
// Integer: the level, 1 to 21.
inline constexpr std::string_view LEVEL = "level";
// Flag: a level-up waits to be shown by the menu.
inline constexpr std::string_view LEVEL_UP = "level_up";
// Integer: override of the next level-up threshold (never written by the game).
inline constexpr std::string_view NEXT_XP = "next_xp";
// Flag: adverts on (1) or bought off (0).
inline constexpr std::string_view NO_AD = "no_ad";
// Flag: sound effects on.
inline constexpr std::string_view AUDIO = "audio";
// Flag: vibrate when the player's turn begins.
inline constexpr std::string_view VIBRATE = "vibrate";
// Flag: the menu variant pointing at the tutorial is shown until the offline scene opened once.
inline constexpr std::string_view SHOW_HELP = "show_help";
// Flag: the rate-us prompt may still be armed; 0 once the player pressed the rate button.
inline constexpr std::string_view CAN_SHOW_RATE_US = "can_show_rate_us";
// Integer: day of the month (1-31) on which the rate-us prompt was last shown.
inline constexpr std::string_view LAST_DAY = "last_day";
// Flag: the trick game has never been opened outside the tutorial.
inline constexpr std::string_view FIRST_LAUNCH = "first_launch";
// Flag: the trick game's your-turn hint is still to be shown.
inline constexpr std::string_view USER_TURN = "user_turn";
// Flag: the trick game's hit hint is still to be shown.
inline constexpr std::string_view HIT_HELP = "hit_help";
// Flag: the trick game's opponent-hit hint is still to be shown.
inline constexpr std::string_view OPPONENT_HIT_HELP = "opponent_hit_help";

}  // namespace zc::PrefKey

namespace zc::PrefDefault {

// A fresh install starts rich enough for several staked matches.
inline constexpr std::int32_t COINS = 10000;
inline constexpr std::int32_t XP = 0;
inline constexpr std::int32_t LEVEL = 1;
inline constexpr std::int32_t LEVEL_UP = 0;
inline constexpr std::int32_t NO_AD = 1;
inline constexpr std::int32_t AUDIO = 1;
inline constexpr std::int32_t VIBRATE = 1;
inline constexpr std::int32_t SHOW_HELP = 1;
inline constexpr std::int32_t CAN_SHOW_RATE_US = 1;
// No day of the month is 100, so the first check after arming the prompt always passes.
inline constexpr std::int32_t LAST_DAY = 100;
inline constexpr std::int32_t FIRST_LAUNCH = 1;
inline constexpr std::int32_t USER_TURN = 1;
inline constexpr std::int32_t HIT_HELP = 1;
inline constexpr std::int32_t OPPONENT_HIT_HELP = 1;

}  // namespace zc::PrefDefault
