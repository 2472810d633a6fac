/*
 * Maps a refusal code to its stable text name and to the HTTP status it is answered with, each
 * through a switch that also gives an answer for values outside the enumeration.
 */
#include "services/socialnet/SocialWire.h"

namespace zc::social {

std::string_view socialErrorName(SocialError error) {
    switch (error) {
        case SocialError::None:
            return "None";
        case SocialError::MalformedBody:
            return "MalformedBody";
        case SocialError::BodyTooLarge:
            return "BodyTooLarge";
        case SocialError::InvalidValue:
            return "InvalidValue";
        case SocialError::AccountTaken:
            return "AccountTaken";
        case SocialError::WrongCredentials:
            return "WrongCredentials";
        case SocialError::TooManyAttempts:
            return "TooManyAttempts";
        case SocialError::NotSignedIn:
            return "NotSignedIn";
        case SocialError::NotFound:
            return "NotFound";
        case SocialError::StorageFailure:
            return "StorageFailure";
    }
    // A code from a newer peer, or a cast from an arbitrary integer.
    return "Unknown";
}

// Several codes share a status, so a status cannot be turned back into one code: MalformedBody and
// InvalidValue both give 400, WrongCredentials and NotSignedIn both give 401.
int httpStatusOf(SocialError error) {
    switch (error) {
        case SocialError::None:
            return 200;
        case SocialError::MalformedBody:
        case SocialError::InvalidValue:
            return 400;
        case SocialError::BodyTooLarge:
            return 413;
        case SocialError::AccountTaken:
            return 409;
        case SocialError::WrongCredentials:
        case SocialError::NotSignedIn:
            return 401;
        case SocialError::TooManyAttempts:
            return 429;
        case SocialError::NotFound:
            return 404;
        case SocialError::StorageFailure:
            return 503;
    }
    // No listed code gives 500, so this status means the value was outside the enumeration; a new
    // enumerator needs its own case above.
    return 500;
}

}  // namespace zc::social
