#include "services/leaderboard/BoardWire.h"

namespace zc::board {

std::string_view boardErrorName(BoardError error) {
    switch (error) {
        case BoardError::None:
            return "None";
        case BoardError::MalformedBody:
            return "MalformedBody";
        case BoardError::BodyTooLarge:
            return "BodyTooLarge";
        case BoardError::UnknownGame:
            return "UnknownGame";
        case BoardError::BadSignature:
            return "BadSignature";
        case BoardError::StaleTimestamp:
            return "StaleTimestamp";
        case BoardError::ReplayedNonce:
            return "ReplayedNonce";
        case BoardError::InvalidValue:
            return "InvalidValue";
        case BoardError::IdentityMissing:
            return "IdentityMissing";
        case BoardError::IdentityInvalid:
            return "IdentityInvalid";
        case BoardError::IdentityExpired:
            return "IdentityExpired";
        case BoardError::IdentityMismatch:
            return "IdentityMismatch";
        case BoardError::NotFound:
            return "NotFound";
        case BoardError::StorageFailure:
            return "StorageFailure";
        case BoardError::Transport:
            return "Transport";
    }
    // A code from a newer peer, or a cast from an arbitrary integer.
    return "Unknown";
}

std::string loggableText(std::string_view text, std::size_t maxBytes) {
    std::string out(text.substr(0, maxBytes));
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    if (text.size() > maxBytes) out += "...";
    return out;
}

}  // namespace zc::board
