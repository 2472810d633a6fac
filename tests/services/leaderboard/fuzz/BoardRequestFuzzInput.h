// How the request fuzzer reads its input, kept readable so seed files can be written by hand:
//
//   FLAGS METHOD "\n" PATH "\n" GAME "\n" TIMESTAMP "\n" NONCE "\n" SIGNATURE "\n" BODY
//
// FLAGS is one byte: bits 0-1 the route (0 METHOD and PATH as given, 1 list, 2 rank, 3 save, each
// a POST), bit 2 the harness signs the request with the game's key (then GAME and SIGNATURE are
// ignored), bit 3 a signed request keeps the fuzzed TIMESTAMP, bit 4 it keeps the fuzzed NONCE, and
// bit 5 the request is sent twice. Printable bytes 0x20-0x3f cover every combination with bit 5
// set, e.g. '%' (list, signed, twice) or '\'' (save, signed, twice). Missing parts are empty; the
// body is everything after the sixth newline, newlines included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zc::board::fuzz {

enum class Route { AsGiven, List, Rank, Save };

struct FuzzInput {
    Route route = Route::AsGiven;
    bool sign = false;
    bool fuzzedTimestamp = false;
    bool fuzzedNonce = false;
    bool twice = false;
    std::string method, path, game, timestamp, nonce, signature, body;
};

inline FuzzInput splitFuzzInput(std::string_view data) {
    FuzzInput input;
    if (data.empty()) return input;
    const auto flags = static_cast<std::uint8_t>(data.front());
    data.remove_prefix(1);
    input.route = static_cast<Route>(flags & 3);
    input.sign = (flags & 4) != 0;
    input.fuzzedTimestamp = (flags & 8) != 0;
    input.fuzzedNonce = (flags & 16) != 0;
    input.twice = (flags & 32) != 0;
    for (std::string* part :
         {&input.method, &input.path, &input.game, &input.timestamp, &input.nonce, &input.signature}) {
        const auto end = data.find('\n');
        if (end == std::string_view::npos) {
            *part = std::string(data);
            return input;
        }
        *part = std::string(data.substr(0, end));
        data.remove_prefix(end + 1);
    }
    input.body = std::string(data);
    return input;
}

}  // namespace zc::board::fuzz
