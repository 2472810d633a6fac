// Request bodies of the social network's routes, from JSON text to plain values, with every check of
// shape, type, UTF-8 and limit. Kept apart from the service so the JSON library stays in the two
// files that read and write it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf8.h"
#include "services/socialnet/SocialWire.h"

namespace zc::social {

// SocialError::None when the body was taken; otherwise the refusal and a message for the answer.
// The message never repeats the request's texts.
struct DecodeResult {
    SocialError error = SocialError::None;
    std::string message;

    bool ok() const { return error == SocialError::None; }
};

struct AccountBody {
    std::string account;
    std::string password;
    std::string firstName;
    std::string picture;  // the PNG's bytes, base64 already undone; empty for none
};

struct SignInBody {
    std::string account;
    std::string password;
};

struct RequestBody {
    std::string message;
    std::string title;
    std::string data;
    std::vector<std::string> to;  // user ids, each once, in the order first given
};

struct ShareBody {
    std::string link;
    std::string title;
    std::string description;
    std::string picture;
};

using zc::isStrictUtf8;
// 1 to kMaxFirstNameCodePoints code points of strict UTF-8, none a control character.
bool isFirstName(std::string_view text);

// Shapes and limits of names and passwords are checked here too, so a sign-in never hashes
// a password the network could not have stored.
DecodeResult decodeAccountBody(std::string_view body, AccountBody& out);
DecodeResult decodeSignInBody(std::string_view body, SignInBody& out);
DecodeResult decodeRequestBody(std::string_view body, RequestBody& out);
DecodeResult decodeShareBody(std::string_view body, ShareBody& out);

}  // namespace zc::social
