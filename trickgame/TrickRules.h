// The trick game's rules as plain functions: dealing, what the player may select, how a trick
// ends, and when the game is over. The controller (GameManager) calls these and does the
// showing; the computer's choices are in ComputerOpponent.h.
#pragma once

#include <optional>
#include <string>

#include "rules/RandomSource.h"
#include "trickgame/TrickDeck.h"

namespace zc::trick {

inline constexpr int TOTAL_CARDS_LOW = 39;
inline constexpr int TOTAL_CARDS_HIGH = 46;  // exclusive

struct TrickDeal {
    Hand usercards;
    Hand comcards;
};

// Deals totalCards distinct random ids alternately, the player first. In the tutorial the
// player gets the ace of spades first (it counts as one of the total) and the dealing goes on
// with the computer. When neither hand got the ace of spades, it goes to one side at random, so
// it is always in play. Both hands come back sorted.
TrickDeal dealTrickHands(int totalCards, bool tutorial, RandomSource& random);

// What the player may select. ledCard is the card the next play must answer (none: any card);
// at the opening it is the player's own ace of spades with turnOne set.
struct SelectionState {
    bool hitRunning = false;       // a hit flight is moving cards
    bool dealButtonShown = false;  // the player is to play
    std::optional<std::int32_t> ledCard;
    bool turnOne = false;  // the next play must be the ace of spades
};
bool isInteractable(const SelectionState& state, const Hand& usercards, std::int32_t touched);

// The help line of the deal button pressed with nothing selected.
std::string dealHelpMessage(std::optional<std::int32_t> ledCard, const Hand& usercards);

enum class TrickOutcome {
    LEADER_WINS,    // followed suit, the led card is higher
    ANSWERER_WINS,  // followed suit, the answer is higher
    HIT,            // the answer is of another suit: the leader picks both up and leads again
};
TrickOutcome resolveTrick(std::int32_t led, std::int32_t answer);

enum class GameResult { PLAYING, PLAYER_WON, COMPUTER_WON };
// Tested after every resolved trick: the player wins when its hand is empty, also when both
// are; the computer when only its hand is.
GameResult gameResult(const Hand& usercards, const Hand& comcards);

}  // namespace zc::trick
