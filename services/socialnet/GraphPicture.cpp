/*
 * Checks the size, the JSON shape and the address in turn and gives up at the first that does not
 * fit; pictureUrlOf() passes on an address only when isWebAddress() accepts it.
 */
#include "services/socialnet/GraphPicture.h"

#include <nlohmann/json.hpp>

namespace zc {

// The scheme is matched in lower case alone, and bytes above 0x7f are let through.
bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::optional<std::string> pictureUrlOf(std::string_view graphAnswer) {
    if (graphAnswer.size() > kMaxGraphAnswerBytes) return std::nullopt;
    // Parsing with exceptions off turns bad JSON into a discarded value, which is_object() then
    // refuses.
    const auto answer = nlohmann::json::parse(graphAnswer, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) return std::nullopt;
    const auto url = data->find("url");
    if (url == data->end() || !url->is_string()) return std::nullopt;
    std::string text = url->get<std::string>();
    if (!isWebAddress(text)) return std::nullopt;
    return text;
}

}  // namespace zc
