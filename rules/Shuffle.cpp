#include "rules/Shuffle.h"

#include <utility>

namespace zc {

void shuffleInPlace(std::vector<std::int32_t>& ids, RandomSource& random) {
    const int n = static_cast<int>(ids.size());
    for (int swap = 0; swap < n / 2; ++swap) {
        // a is drawn before b: replays depend on the order of the draws.
        const int a = random.range(0, n);
        const int b = random.range(0, n);
        if (a < 0 || a >= n || b < 0 || b >= n) continue;  // a misbehaving source must not index out of range
        std::swap(ids[static_cast<std::size_t>(a)], ids[static_cast<std::size_t>(b)]);
    }
}

StepResult shuffleZentoCards(std::vector<std::int32_t>& deck, RandomSource& random) {
    shuffleInPlace(deck, random);
    StepResult r;
    r.sends.push_back({EventCode::SEND_DRAW_PILE, deck, Sender::MASTER});
    return r;
}

void onSendDrawPile(ZentoTable& table, std::span<const std::int32_t> ids) {
    table.zentoCards.assign(ids.begin(), ids.end());
    table.zentoDiscardPile.clear();
}

}  // namespace zc
