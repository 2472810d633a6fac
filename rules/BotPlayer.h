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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Announcements.h"
#include "rules/CardTable.h"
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

// The bot's scratch for one turn, on the stack: a turn looks at each card of the hand once and never
// reaches the heap.
//
// The candidates: ids in the order they were added. A repeated id (never in a sound hand) is stored again
// but stands for its first place alone: readers skip it (setBotCard), which spares the pass over the hand
// a look-up per card.
struct BotCandidates {
    // Adds the id when `yes`, without a branch on it: whether a card of the hand matches is a coin toss
    // to the branch predictor.
    void addIf(std::int32_t id, bool yes) {
        ids_[size_] = id;
        // A sound hand holds each of the 108 ids once at most; past that, only repeats are left out.
        size_ += static_cast<std::size_t>(yes & (size_ < TOTAL_ZENTO_CARDS));
    }
    void add(std::int32_t id) { addIf(id, true); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const std::int32_t* begin() const { return ids_.data(); }
    const std::int32_t* end() const { return ids_.data() + size_; }

private:
    std::size_t size_ = 0;
    // Left uninitialised past size_: zeroing 432 bytes a turn would cost more than the turn's lookups.
    // One spare slot, for an id written but not added.
    std::array<std::int32_t, TOTAL_ZENTO_CARDS + 1> ids_;
};

// Cards counted per colour, and the order the colours were first counted in, which settles every tie.
// The five colours of Card::ZentoCardColor; a card of any other is no card of this game and counts for
// nothing.
struct BotColorCounts {
    static constexpr std::size_t kColors = 5;
    static bool counts(Card::ZentoCardColor color) {
        return static_cast<std::uint32_t>(toInt(color)) < kColors;
    }
    // Counts one card when `yes`, without a branch on it; its colour's count.
    int addIf(Card::ZentoCardColor color, bool yes) {
        int& n = count_[static_cast<std::size_t>(toInt(color))];
        order_[colors_] = color;
        colors_ += static_cast<std::size_t>(n == 0 && yes);
        n += static_cast<int>(yes);
        return n;
    }
    int add(Card::ZentoCardColor color) { return addIf(color, true); }
    int of(Card::ZentoCardColor color) const {
        return counts(color) ? count_[static_cast<std::size_t>(toInt(color))] : 0;
    }
    void clear() { *this = BotColorCounts{}; }
    // The colours counted, first counted first.
    const Card::ZentoCardColor* begin() const { return order_.data(); }
    const Card::ZentoCardColor* end() const { return order_.data() + colors_; }

private:
    std::array<int, kColors> count_{};
    // One spare slot, for the colour written but not counted once all five are in.
    std::array<Card::ZentoCardColor, kColors + 1> order_{};
    std::size_t colors_ = 0;
};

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
