// The shuffle of the main game's draw pile, and taking a shuffled pile from the master.
//
// The shuffle is deliberately not a full permutation: for n ids it makes exactly n/2 (integer division)
// random transpositions, drawing a then b from [0, n) for each. Only the master's order counts: every
// device replaces its pile with the one SEND_DRAW_PILE carries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/Announcements.h"
#include "rules/RandomSource.h"
#include "rules/ZentoTable.h"

namespace zc {

// The n/2 transpositions alone.
void shuffleInPlace(std::vector<std::int32_t>& ids, RandomSource& random);

// Shuffles deck in place; the master then sends it as the new draw pile (SEND_DRAW_PILE, even when
// empty or a single id).
StepResult shuffleZentoCards(std::vector<std::int32_t>& deck, RandomSource& random);

// Receipt of SEND_DRAW_PILE: the draw pile becomes the ids in the received order, the discard pile empty.
void onSendDrawPile(ZentoTable& table, std::span<const std::int32_t> ids);

}  // namespace zc
