/*
 * Copies at most maxBytes, masking ASCII control bytes, and marks a shortened text with dots.
 */
#include "services/http/LogText.h"

namespace zc::http {

std::string forLog(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (char c : text.substr(0, maxBytes)) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7f ? '?' : c);
    }
    // Do not end inside a UTF-8 sequence.
    if (text.size() > maxBytes) {
        std::size_t end = out.size();
        while (end > 0 && (static_cast<unsigned char>(out[end - 1]) & 0xC0) == 0x80) --end;
        // The lead byte goes too, even when its character was whole: "abcéx" cut at 5 gives
        // "abc...".
        if (end > 0 && (static_cast<unsigned char>(out[end - 1]) & 0x80) != 0) --end;
        out.resize(end);
        out += "...";
    }
    return out;
}

}  // namespace zc::http
