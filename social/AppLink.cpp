/*
 * Takes request ids out of an app link and tests ids and room codes by length, prefix and digits.
 * requestIdsOfAppLink cuts the query into pairs, decodes key and value, cuts the value at commas
 * and keeps the pieces that pass isRequestId. The functions share no state, and a pair that does
 * not decode leaves the others untouched.
 */
#include "social/AppLink.h"

#include <algorithm>

#include "services/socialnet/SocialWire.h"

namespace zc::social {

namespace {

constexpr std::size_t kIdDigits = 12;
constexpr std::string_view kRequestIdsKey = "request_ids";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNetworkId(std::string_view text, char prefix) {
    // The length is compared first, so front() is not reached for empty text; a match is 13
    // characters long.
    return text.size() == 1 + kIdDigits && text.front() == prefix &&
           std::all_of(text.begin() + 1, text.end(), isDigit);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Calls each(piece) for the pieces of text between separators, empty ones included.
template <class Each>
void splitAt(std::string_view text, char separator, Each each) {
    while (true) {
        const std::size_t end = text.find(separator);
        // With no separator left, end is npos and the piece is the whole rest, so empty text still
        // gives one empty piece.
        each(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

bool isRequestId(std::string_view text) {
    return isNetworkId(text, 'r');
}

bool isUserId(std::string_view text) {
    return isNetworkId(text, 'u');
}

bool isRecipientRequestId(std::string_view text) {
    const std::size_t cut = text.find('_');
    return cut != std::string_view::npos && isRequestId(text.substr(0, cut)) &&
           isUserId(text.substr(cut + 1));
}

bool isRoomCode(std::string_view text) {
    return text.size() == 4 && std::all_of(text.begin(), text.end(), isDigit) && text.front() != '0';
}

bool urlDecode(std::string_view encoded, std::string& decoded) {
    decoded.clear();
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            if (i + 2 >= encoded.size()) return false;  // the escape needs two more characters
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            // On false, decoded keeps what was written before the broken escape, so a caller must
            // not use it.
            if (high < 0 || low < 0) return false;
            // "%2C" gives 2 * 16 + 12 = 44, the comma.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += c;
        }
    }
    return true;
}

std::vector<std::string> requestIdsOfAppLink(std::string_view url) {
    std::vector<std::string> ids;
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos || url.substr(0, question) != kAppLinkScheme) return ids;
    std::string_view query = url.substr(question + 1);
    query = query.substr(0, query.find('#'));

    std::string key;
    std::string value;
    splitAt(query, '&', [&](std::string_view pair) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return;
        if (!urlDecode(pair.substr(0, equals), key) || key != kRequestIdsKey) return;
        // Decoded after the cut at '&' but before the cut at ',': an escaped '&' stays inside its
        // value, while ids joined by %2C are still separated.
        if (!urlDecode(pair.substr(equals + 1), value)) return;
        splitAt(value, ',', [&](std::string_view id) {
            if (isRequestId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
        });
    });
    return ids;
}

}  // namespace zc::social
