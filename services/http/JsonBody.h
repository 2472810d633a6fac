// Reading a request's JSON body on a service: the refusals a decoder throws while it reads, the
// body as an object, its members, and the net that turns a refusal into the service's answer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace zc::http {

// Thrown by the readers below and by a service's own checks, and caught by guarded().
struct BodyRefusal {
    enum class Kind { Malformed, Invalid };
    Kind kind;
    std::string message;
};

// The body's shape is wrong (a missing key, a wrong type, not JSON).
[[noreturn]] void malformed(std::string message);
// The shape is right but a value is out of bounds.
[[noreturn]] void invalid(std::string message);

// The body as a JSON object; refuses anything else as malformed.
nlohmann::json parseObject(std::string_view body);

// The value at key, or null when the object has none.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

// Runs read(); answers a default Result when it returns, or {code, message} with the service's
// code for the refusal it threw. A JSON exception is the net under a check that was missed, and
// answers malformed "the body has the wrong shape".
template <class Result, class Code, class Read>
Result guarded(Code malformedCode, Code invalidCode, Read&& read) {
    try {
        std::forward<Read>(read)();
        return Result{};
    } catch (const BodyRefusal& refusal) {
        return Result{refusal.kind == BodyRefusal::Kind::Malformed ? malformedCode : invalidCode,
                      refusal.message};
    } catch (const nlohmann::json::exception&) {
        return Result{malformedCode, "the body has the wrong shape"};
    }
}

}  // namespace zc::http
