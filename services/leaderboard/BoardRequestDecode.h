// Request bodies of the leaderboard routes, from JSON text to the store's queries, with every check
// of shape, type, UTF-8 and limit. Kept apart from the service so the JSON library stays in one
// source file and the fuzzer can reach the decoding directly.
#pragma once

#include <string>
#include <string_view>

#include "engine/Utf8.h"
#include "services/leaderboard/BoardStore.h"
#include "services/leaderboard/BoardWire.h"

namespace zc::board {

// BoardError::None when the body was taken; otherwise the refusal and a message for the answer.
// The message never repeats the request's texts.
struct DecodeResult {
    BoardError error = BoardError::None;
    std::string message;

    bool ok() const { return error == BoardError::None; }
};

struct SaveRequest {
    RecordToSave record;
    std::string identity;  // empty when the body carries none
};

using zc::isStrictUtf8;

// `game` is the game the request was signed for; it becomes the query's or the record's game.
DecodeResult decodeListBody(std::string_view body, const std::string& game, ListQuery& out);
DecodeResult decodeRankBody(std::string_view body, const std::string& game, RankQuery& out);
DecodeResult decodeSaveBody(std::string_view body, const std::string& game, SaveRequest& out);

}  // namespace zc::board
