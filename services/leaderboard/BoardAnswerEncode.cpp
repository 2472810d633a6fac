/*
 * Builds the JSON text of the leaderboard's answers. Each encoder starts from the same envelope of
 * success flag, error code and message, adds its own members and serialises through text().
 * Records share one layout wherever they appear; only the source of the rank differs.
 */
#include "services/leaderboard/BoardAnswerEncode.h"

#include <nlohmann/json.hpp>

namespace zc::board {
namespace {

using nlohmann::json;

std::string text(const json& answer) {
    // -1 gives compact output on one line. The replace handler puts U+FFFD in place of bad bytes,
    // where the default one would throw.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json envelope(BoardError error, std::string_view message) {
    // The flag is derived from the code, so the two cannot disagree.
    return json{{"success", error == BoardError::None},
                {"errorcode", static_cast<int>(error)},
                {"errormessage", std::string(message)}};
}

// The rank is passed separately because encodeRank reports a count that is not entry.rank.
json record(const BoardEntry& entry, std::int64_t rank) {
    // Starts as an object so that a record without fields encodes as {} and not null.
    json fields = json::object();
    for (const auto& [key, value] : entry.fields) fields[key] = value;
    return json{{"playername", entry.playerName},
                {"playerid", entry.key.playerId},
                {"points", entry.points},
                {"table", entry.key.table},
                {"source", entry.key.source},
                {"fields", std::move(fields)},
                {"rank", rank},
                {"savedat", entry.savedAtMs}};
}

}  // namespace

int httpStatusOf(BoardError error) {
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a new BoardError.
    switch (error) {
        case BoardError::None:
            return 200;
        case BoardError::MalformedBody:
            return 400;
        case BoardError::BodyTooLarge:
            return 413;
        case BoardError::UnknownGame:
        case BoardError::BadSignature:
        case BoardError::StaleTimestamp:
        case BoardError::ReplayedNonce:
        case BoardError::IdentityMissing:
        case BoardError::IdentityInvalid:
        case BoardError::IdentityExpired:
            return 401;
        case BoardError::InvalidValue:
            return 400;
        case BoardError::IdentityMismatch:
            return 403;
        case BoardError::NotFound:
            return 404;
        case BoardError::StorageFailure:
            return 503;
        case BoardError::Transport:
            return 500;  // never the server's own; a server fault if it shows up here
    }
    // Reached only by a value outside the enumerators.
    return 500;
}

std::string encodeHealth() {
    json answer = envelope(BoardError::None, "");
    answer["status"] = "ok";
    return text(answer);
}

std::string encodeRefusal(BoardError error, std::string_view message) {
    return text(envelope(error, message));
}

std::string encodeList(const ListAnswer& answer) {
    json out = envelope(BoardError::None, "");
    // An explicit array, so an empty list is sent as [] and not null.
    json scores = json::array();
    for (const auto& entry : answer.records) scores.push_back(record(entry, entry.rank));
    out["total"] = answer.total;
    out["scores"] = std::move(scores);
    return text(out);
}

std::string encodeRank(const RankAnswer& answer) {
    json out = envelope(BoardError::None, "");
    // With three records ahead the rank sent is 3, so the leader gets 0.
    out["score"] = record(answer.record, answer.ahead);
    return text(out);
}

std::string encodeSaved(const BoardEntry& stored) {
    json out = envelope(BoardError::None, "");
    // Uses the rank carried by the stored entry, which the caller must have filled in.
    out["score"] = record(stored, stored.rank);
    return text(out);
}

}  // namespace zc::board
