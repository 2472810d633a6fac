// The bot's decisions. Bots have no device: the master decides for every bot and sends the same events a
// person's device would, so nothing else can tell a bot's play from a person's but its id.
//
// A turn (OnBotsTurn) is two passes over the hand, in hand order. The first gathers the cards matching
// the colour or value to match, counting them per colour; the bot plays a random one of the most common
// colour among them. Only when that finds nothing does the second pass take the wild cards, counting the
// whole hand per colour (wilds as BLACK); a wild is then played naming the most common coloured entry.
// With no candidate at all the bot draws. Both scratch tables keep insertion order, which decides the
// pick inside a colour and every tie between colours.
//
// Delays are returned as seconds for the controller to schedule; nothing here waits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Announcements.h"
#include "rules/CardTable.h"
#include "rules/InsertionOrderedMap.h"
#include "rules/Legality.h"
#include "rules/RandomSource.h"
#include "rules/ZentoTable.h"

namespace zc {

inline constexpr std::int32_t BOT_PLAYER_1_ID = 30;
inline constexpr std::int32_t BOT_PLAYER_2_ID = 40;
inline constexpr std::int32_t BOT_PLAYER_3_ID = 50;
inline constexpr std::int32_t BOT_PLAYER_4_ID = 60;

// A player is a bot exactly when its id is one of the four bot ids.
constexpr bool IsPlayerBot(std::int32_t playerId) {
    return playerId == BOT_PLAYER_1_ID || playerId == BOT_PLAYER_2_ID || playerId == BOT_PLAYER_3_ID ||
           playerId == BOT_PLAYER_4_ID;
}

// The thinking time, a whole number of seconds in [BOT_DELAY_MIN, BOT_DELAY_MAX). Per-scene settings.
struct BotDelays {
    int BOT_DELAY_MIN = 5;
    int BOT_DELAY_MAX = 10;
};
float botThinkingDelay(RandomSource& random, const BotDelays& delays = {});
// HIGHLIGHT_CARD named the bot: 1 s when its single card can be played, else the thinking time.
float botTurnDelay(const ZentoTable& table, const CardTable& cards, std::int32_t botId, RandomSource& random,
                   const BotDelays& delays = {});
// The bot's challenge of a draw four succeeded and it plays against `target`: 2 s when its single card
// can be played, else the thinking time.
float botTurnDelayAfterChallenge(const ZentoTable& table, const CardTable& cards, std::int32_t botId,
                                 MatchTarget target, RandomSource& random, const BotDelays& delays = {});

// The player holds exactly one card and it passes the play test against `highlights` (or `target`).
bool isLastMoveableCards(const ZentoTable& table, const CardTable& cards, std::int32_t playerId);
bool isLastMoveableCards(const ZentoTable& table, const CardTable& cards, std::int32_t playerId,
                         MatchTarget target);

using BotCandidates = InsertionOrderedMap<std::int32_t, Card>;
using BotColorCounts = InsertionOrderedMap<Card::ZentoCardColor, int, 8>;  // five colours at most

// What the bot did, for the controller and for tests; the events are in `result.sends`.
struct BotMove {
    enum class Kind : std::uint8_t { NONE, PLAY, PLAY_WILD, DRAW };
    Kind kind = Kind::NONE;
    std::int32_t cardId = -1;       // the card played (PLAY, PLAY_WILD)
    std::int32_t chosenColor = -1;  // the colour named (PLAY_WILD)
    bool saidZento = false;
    StepResult result;
};

// OnBotsTurn for the player named in `highlights`, matching its colour and value.
BotMove onBotsTurn(ZentoTable& table, const CardTable& cards, RandomSource& random);
// The same for an explicit player and target: after a successful draw-four challenge the bot plays against
// the top card without a new HIGHLIGHT_CARD, and the other devices' `highlights` must not change.
BotMove onBotsTurn(ZentoTable& table, const CardTable& cards, RandomSource& random, std::int32_t playerId,
                   MatchTarget target);

// setBotCard: a random candidate of `cardColor` (position r in [0, maxColor) among them, or the last),
// saying ZENTO first from a two-card hand; a wild names the colour with the highest count in colorCount.
// The play is sent for the player at zentoGamePlayerIndex.
BotMove setBotCard(ZentoTable& table, const CardTable& cards, RandomSource& random,
                   const std::vector<std::int32_t>& hand, Card::ZentoCardColor cardColor, int maxColor,
                   const BotCandidates& playableCards, const BotColorCounts& colorCount);

// The colour named with a wild: the coloured entry of colorCount with the highest count, the first entered
// on a tie, RED when there is none.
Card::ZentoCardColor mostCommonColor(const BotColorCounts& colorCount);

// makeBotChooseColor's choice for a first-card wild: the colour whose running count over the hand's
// coloured cards first exceeds every other (RED for a hand of wilds only).
Card::ZentoCardColor botColorChoice(const CardTable& cards, const std::vector<std::int32_t>& hand);
// makeBotChooseColor: COLOR_CHOOSEN [player at zentoGamePlayerIndex, botColorChoice of the bot's hand].
StepResult makeBotChooseColor(const ZentoTable& table, const CardTable& cards, std::int32_t playerId);

// letBotChallengePlayer: the bot's answer to a draw four played by `playerId`. It always challenges a
// player left holding more than 9 cards, otherwise it tosses a coin.
enum class BotDrawFourAnswer : std::uint8_t { ACCEPT, CHALLENGE };
BotDrawFourAnswer letBotChallengePlayer(const ZentoTable& table, std::int32_t playerId, RandomSource& random);

}  // namespace zc
