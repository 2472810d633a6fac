/*
 * Splits the text at whitespace, strips punctuation from both ends of each word and counts the
 * words left that are four-digit numbers without a leading zero.
 */
#include "services/sharesheet/ShareRequestData.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zc {

namespace {

bool isSpace(char c) {
    // std::isspace is undefined for a negative char, which a byte above 0x7f can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Punctuation a sentence puts round a word: "code 4821." or "(4821)".
bool isWordEdge(char c) {
    return std::string_view(".,;:!?()[]\"'").find(c) != std::string_view::npos;
}

}  // namespace

std::string shareRequestData(std::string_view text) {
    std::optional<std::string_view> code;
    int candidates = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end])) ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        while (!word.empty() && isWordEdge(word.front())) word.remove_prefix(1);
        while (!word.empty() && isWordEdge(word.back())) word.remove_suffix(1);
        const bool number = !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
        // "Join 4821." gives 4821, while "0821" and "room-4821" give nothing.
        if (number && word.size() == 4 && word.front() != '0') {
            code = word;
            ++candidates;
        }
    }
    // The same number standing twice also counts as two candidates and gives "share".
    return candidates == 1 ? std::string(*code) : std::string("share");
}

}  // namespace zc
