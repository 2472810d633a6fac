// Decoding cost of the match events a device receives in play: one item is one event checked
// against its row of the event table and turned into its typed value.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "match/EventCodec.h"

namespace {

using namespace zc;

struct WireEvent {
    std::uint8_t code;
    rooms::Payload payload;
    std::int32_t sender;
};

// A turn's worth of traffic, plus one shuffled pile and one chat line.
std::vector<WireEvent> sampleTraffic() {
    std::vector<WireEvent> events;
    const auto add = [&](const MatchEvent& e, std::int32_t sender) {
        EncodedEvent wire = encode(e);
        events.push_back({static_cast<std::uint8_t>(wire.code), std::move(wire.payload), sender});
    };
    std::vector<std::int32_t> pile(108);
    std::iota(pile.begin(), pile.end(), 0);
    add(PlayerTurn{2}, 1);
    add(HighlightCard{2, Card::ZentoCardColor::GREEN, Card::CONSIDER_COLOR, 7}, 1);
    add(PushedZentoCard{2, 57}, 2);
    add(PlayerTurn{40}, 1);
    add(HighlightCard{40, Card::ZentoCardColor::GREEN, Card::CONSIDER_COLOR, 7}, 1);
    add(FromDeckToPlayer{40, 12}, 1);
    add(DrawTwoCard{50, {3, 4}, {true, true}}, 1);
    add(SendDrawPile{pile}, 1);
    add(SendZentoMessage{"ZENTO", 2}, 2);
    add(SendMessage{"Good game!"}, 3);
    return events;
}

void BM_DecodeEvent(benchmark::State& state) {
    const std::vector<WireEvent> events = sampleTraffic();
    const std::vector<std::int32_t> players = {1, 2, 3, 40, 50};
    const DecodeContext context{players, 1};
    std::size_t next = 0;
    for (auto _ : state) {
        const WireEvent& e = events[next];
        next = next + 1 == events.size() ? 0 : next + 1;
        DecodeResult result = decode(e.code, e.payload, e.sender, context);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeEvent);

}  // namespace
