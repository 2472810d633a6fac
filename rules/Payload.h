// The int list an announcement carries.
//
// Almost every event carries a handful of ints (a player, a card, a colour, the highlight's four words);
// only the deal and a rebuilt draw pile carry long lists. Rule steps build one of these for every event
// they announce, so keeping the short ones inline spares an allocation per event. It reads like a
// std::vector<std::int32_t> and converts to and from one, so callers treat it as such.
#pragma once

#include <cstdint>

#include "rules/SmallVector.h"

namespace zc {

// Enough inline room for every event but the deal, the draw pile and the longer penalties.
using Payload = SmallVector<std::int32_t, 8>;

}  // namespace zc
