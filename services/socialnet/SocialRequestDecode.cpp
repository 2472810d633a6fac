/*
 * Turns a JSON body into a struct the service can use, or into a refusal. Each decode function
 * runs a lambda inside guarded: it parses the object, refuses unknown keys, reads the fields
 * through the small helpers, and moves the finished struct to out as its last step, so a refused
 * body leaves out untouched. Helpers report a wrong shape through malformed and a value outside
 * its limits through invalid; the code after either call relies on it not returning.
 */
#include "services/socialnet/SocialRequestDecode.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/http/JsonBody.h"
#include "services/socialnet/SocialStore.h"

namespace zc::social {
namespace {

using nlohmann::json;

using http::invalid;
using http::malformed;
using http::member;
using http::parseObject;

// Keys are compared exactly, so "Account" is refused where "account" is known. The message leaves
// the key out because it is the request's own text.
void refuseUnknownKeys(const json& object, std::initializer_list<std::string_view> known) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            malformed("the body has an unknown key");
    }
}

// A missing key gives nothing, while an empty text gives an empty text, so callers can tell the
// two apart. The limit counts bytes, not characters: "é" uses two of them.
std::optional<std::string> optionalText(const json& object, std::string_view key, std::size_t maxBytes) {
    const json* value = member(object, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) malformed("\"" + std::string(key) + "\" must be a text");
    const auto& text = value->get_ref<const std::string&>();
    // The parser already refuses ill-formed UTF-8; checked again so the store does not rest on it.
    if (!isStrictUtf8(text)) malformed("\"" + std::string(key) + "\" is not valid UTF-8");
    if (text.size() > maxBytes)
        invalid("\"" + std::string(key) + "\" is longer than " + std::to_string(maxBytes) + " bytes");
    return text;
}

// Type, UTF-8 and length are settled by optionalText first. A missing key then counts as a
// malformed body, an empty text as an invalid value.
std::string requiredText(const json& object, std::string_view key, std::size_t maxBytes) {
    auto text = optionalText(object, key, maxBytes);
    if (!text) malformed("\"" + std::string(key) + "\" is missing");
    if (text->empty()) invalid("\"" + std::string(key) + "\" must not be empty");
    return std::move(*text);
}

// The ranges are spelled out so the result does not hang on the locale, as it could with isalnum.
// Bytes of a multi-byte character fall outside all of them.
bool isAccountName(std::string_view text) {
    if (text.size() < kMinAccountBytes || text.size() > kMaxAccountBytes) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

std::string accountName(const json& object) {
    std::string account = requiredText(object, "account", kMaxAccountBytes);
    if (!isAccountName(account))
        invalid("the account name must be " + std::to_string(kMinAccountBytes) + " to " +
                std::to_string(kMaxAccountBytes) + " letters, digits, '.', '_' or '-'");
    return account;
}

std::string password(const json& object) {
    std::string text = requiredText(object, "password", kMaxPasswordBytes);
    if (text.size() < kMinPasswordBytes)
        invalid("the password must be at least " + std::to_string(kMinPasswordBytes) + " bytes");
    return text;
}

// Standard base64 with its padding, as browsers' btoa() writes it.
std::string pictureBytes(const std::string& base64) {
    // Three bytes for every four characters: a text that cannot fit the limit is refused unread.
    if (base64.size() / 4 * 3 > kMaxPictureBytes + 2) invalid("the picture is larger than the network takes");
    // The limit check above allows two bytes more because padding can make the last four
    // characters stand for a single byte. The buffer has three bytes beyond the whole groups: 8
    // characters get 2 * 3 + 3 = 9 bytes for at most 6 decoded ones, and resize then cuts it to
    // the real length.
    std::string bytes(base64.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium stops at the first character it cannot take and still reports
    // success, so end must be compared with the end of the text. No characters are named to be
    // ignored, so a line break inside the text is refused too.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), base64.data(),
                          base64.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != base64.data() + base64.size())
        invalid("the picture is not base64");
    bytes.resize(length);
    return bytes;
}

template <class Body>
DecodeResult guarded(Body&& body) {
    return http::guarded<DecodeResult>(SocialError::MalformedBody, SocialError::InvalidValue,
                                       std::forward<Body>(body));
}

}  // namespace

// Counts code points by skipping continuation bytes, which only works once the text is known to be
// strict UTF-8. "é" is C3 A9: C3 is counted, A9 is skipped, and the count is 1.
bool isFirstName(std::string_view text) {
    if (text.empty() || !isStrictUtf8(text)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((bytes[i] & 0xC0) == 0x80) continue;  // inside a sequence already counted
        ++codePoints;
        if (bytes[i] < 0x20 || bytes[i] == 0x7F) return false;
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F.
        if (bytes[i] == 0xC2 && i + 1 < text.size() && bytes[i + 1] < 0xA0) return false;
    }
    return codePoints <= kMaxFirstNameCodePoints;
}

DecodeResult decodeAccountBody(std::string_view body, AccountBody& out) {
    return guarded([&] {
        const json object = parseObject(body);
        refuseUnknownKeys(object, {"account", "password", "first_name", "picture"});
        AccountBody account;
        account.account = accountName(object);
        account.password = password(object);
        // A code point takes at most four bytes in UTF-8, so this byte cap cannot refuse a name
        // whose count is within the limit; isFirstName makes the exact count.
        account.firstName = requiredText(object, "first_name", kMaxFirstNameCodePoints * 4);
        if (!isFirstName(account.firstName))
            invalid("the first name must be 1 to " + std::to_string(kMaxFirstNameCodePoints) +
                    " characters, none a control character");
        // The base64 text is held only to the body's limit here, since pictureBytes applies the
        // picture's own. An empty text counts as no picture.
        if (auto picture = optionalText(object, "picture", kMaxBodyBytes); picture && !picture->empty())
            account.picture = pictureBytes(*picture);
        out = std::move(account);
    });
}

DecodeResult decodeSignInBody(std::string_view body, SignInBody& out) {
    return guarded([&] {
        const json object = parseObject(body);
        refuseUnknownKeys(object, {"account", "password"});
        SignInBody signIn;
        signIn.account = accountName(object);
        signIn.password = password(object);
        out = std::move(signIn);
    });
}

DecodeResult decodeRequestBody(std::string_view body, RequestBody& out) {
    return guarded([&] {
        const json object = parseObject(body);
        refuseUnknownKeys(object, {"message", "title", "data", "max_recipients", "to"});
        RequestBody request;
        request.message = requiredText(object, "message", kMaxMessageBytes);
        request.title = optionalText(object, "title", kMaxMessageBytes).value_or("");
        request.data = optionalText(object, "data", kMaxMessageBytes).value_or("");

        int limit = kMaxRecipients;
        if (const json* max = member(object, "max_recipients")) {
            if (!max->is_number_integer()) malformed("\"max_recipients\" must be a whole number");
            // Compared as 64 bits and narrowed to int only after the range check, so a huge number
            // cannot wrap into the range. 2.0 is refused earlier as no whole number, 0 here as out
            // of range.
            const auto wanted = max->get<std::int64_t>();
            if (wanted < 1 || wanted > kMaxRecipients)
                invalid("\"max_recipients\" must be from 1 to " + std::to_string(kMaxRecipients));
            limit = int(wanted);
        }
        const json* to = member(object, "to");
        if (to == nullptr) malformed("\"to\" is missing");
        if (!to->is_array()) malformed("\"to\" must be a list of user ids");
        // Bounded before the loop, so a list of a hundred thousand repeats is not walked.
        if (to->size() > std::size_t(kMaxRecipients) * 4)
            invalid("\"to\" names more recipients than a request takes");
        for (const json& item : *to) {
            if (!item.is_string()) malformed("\"to\" must be a list of user ids");
            const auto& id = item.get_ref<const std::string&>();
            if (!isIdOf(id, 'u')) invalid("\"to\" holds something that is no user id");
            // A repeated id is dropped, so the limit below counts different users: with a limit of
            // 2, the list A, B, A passes as A, B. The size check before the loop keeps this linear
            // search short.
            if (std::find(request.to.begin(), request.to.end(), id) == request.to.end())
                request.to.push_back(id);
        }
        if (request.to.empty()) invalid("\"to\" names nobody");
        if (request.to.size() > std::size_t(limit))
            invalid("\"to\" names more than " + std::to_string(limit) + " recipients");
        out = std::move(request);
    });
}

DecodeResult decodeShareBody(std::string_view body, ShareBody& out) {
    return guarded([&] {
        const json object = parseObject(body);
        refuseUnknownKeys(object, {"link", "title", "description", "picture"});
        ShareBody share;
        share.link = requiredText(object, "link", kMaxLinkBytes);
        // Only link is required. The other texts become empty when absent, so the service need not
        // tell absent from empty.
        share.title = optionalText(object, "title", kMaxMessageBytes).value_or("");
        share.description = optionalText(object, "description", kMaxMessageBytes).value_or("");
        share.picture = optionalText(object, "picture", kMaxLinkBytes).value_or("");
        out = std::move(share);
    });
}

}  // namespace zc::social
