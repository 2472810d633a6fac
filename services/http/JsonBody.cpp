/*
 * Turns a request body into a JSON object or throws a BodyRefusal, which guarded() makes into the
 * service's answer.
 */
#include "services/http/JsonBody.h"

namespace zc::http {

using nlohmann::json;

void malformed(std::string message) {
    throw BodyRefusal{BodyRefusal::Kind::Malformed, std::move(message)};
}

void invalid(std::string message) {
    throw BodyRefusal{BodyRefusal::Kind::Invalid, std::move(message)};
}

json parseObject(std::string_view body) {
    // No exceptions from the parser: a failed parse is a discarded value.
    json parsed = json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) malformed("the body is not JSON");
    if (!parsed.is_object()) malformed("the body is not a JSON object");
    return parsed;
}

const json* member(const json& object, std::string_view key) {
    // A key whose value is JSON null gives a pointer to that null, not nullptr, so callers can
    // tell it from a missing key.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace zc::http
