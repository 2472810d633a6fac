// Whole trick games without an engine: the computer's rules play both sides, each side with
// its own memory of the other, through the same deal, trick and game-over rules the table
// uses. For tests and benchmarks: every game must end, and no card may appear, vanish or be
// held twice on the way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/RandomSource.h"
#include "trickgame/TrickRules.h"

namespace zc::trick {

struct TrickRefereeOptions {
    int totalCards = 42;
    bool tutorial = false;
    // A game still running after this many tricks counts as stuck.
    int maxTricks = 10000;
};

struct TrickRefereeGame {
    GameResult result = GameResult::PLAYING;
    int tricks = 0;
    int hits = 0;
    int cardsInPlay = 0;  // after the deal, the ace of spades included
    // The first broken rule or lost card, with the trick it happened in; none for a sound game.
    std::optional<std::string> violation;
};

TrickRefereeGame playTrickRefereeGame(RandomSource& random, const TrickRefereeOptions& options = {});

}  // namespace zc::trick
