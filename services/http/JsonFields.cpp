#include "services/http/JsonFields.h"

#include <limits>

namespace zc::http {

using json = nlohmann::json;

std::optional<std::int64_t> asInt64(const json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// Out of line, and one early return a case: written as a conditional around asInt64() at each
// call, GCC lost track of the optional's initialisation and warned.
std::optional<std::int64_t> int64At(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return asInt64(*it);
}

std::optional<std::string> textAt(const json& object, const char* key, std::size_t maxBytes) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

std::string dumpBody(const json& body) {
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace zc::http
