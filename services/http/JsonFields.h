// Reading the fields of a service's JSON answer: the game's HTTP clients take numbers and texts out
// of untrusted bodies the same way, whatever the service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zc::http {

// A whole number that fits in 64 signed bits; nothing for any other value.
std::optional<std::int64_t> asInt64(const nlohmann::json& value);

// The whole number at key of an object; nothing when value is no object, the key is missing or
// what is there is no such number.
std::optional<std::int64_t> int64At(const nlohmann::json& object, const char* key);

// The text at key, when there is text there of at most maxBytes.
std::optional<std::string> textAt(const nlohmann::json& object, const char* key, std::size_t maxBytes);

// A body for a log line or a request: compact, and with malformed UTF-8 replaced rather than thrown.
std::string dumpBody(const nlohmann::json& body);

}  // namespace zc::http
