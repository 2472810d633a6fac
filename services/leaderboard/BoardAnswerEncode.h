// Answers of the leaderboard routes as JSON text, and the HTTP status of each error code. Every
// text is written with ill-formed UTF-8 replaced, so an odd record in the database can never make
// an answer fail to encode.
#pragma once

#include <string>
#include <string_view>

#include "services/leaderboard/BoardStore.h"
#include "services/leaderboard/BoardWire.h"

namespace zc::board {

int httpStatusOf(BoardError error);

std::string encodeHealth();
std::string encodeRefusal(BoardError error, std::string_view message);
std::string encodeList(const ListAnswer& answer);
// The record's "rank" is the number of records ranked ahead of the player.
std::string encodeRank(const RankAnswer& answer);
std::string encodeSaved(const BoardEntry& stored);

}  // namespace zc::board
