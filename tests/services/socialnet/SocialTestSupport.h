// What the social network's tests share: a scratch folder, PNG bytes made on the spot, base64, and
// plain HTTP calls that answer the status and the parsed JSON.
#pragma once

#include <stdlib.h>

#include <httplib.h>
#include <png.h>
#include <sodium.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include "tests/support/ScratchFolder.h"

namespace zc::social::testing {

struct TempDir : ::zc::testing::ScratchFolder {
    TempDir() : ::zc::testing::ScratchFolder("zc-social") {}
};

// A PNG of that size, filled with one colour.
inline std::string pngOf(int width, int height) {
    // Zeroing the struct also leaves its opaque pointer null, which libpng's simplified API needs
    // before a write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    std::string pixels;
    // The four bytes are one opaque RGBA pixel. The image takes width * height * 4 bytes without
    // row padding, so 2 x 3 gives 24, and the row stride of 0 below tells libpng the rows are
    // packed that way.
    for (int i = 0; i < width * height; ++i) pixels += "\xc8\x28\x5a\xff";
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports the size needed; the second call
    // then fills a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot size the PNG");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write the PNG");
    // The second call sets size to the bytes really written, so anything beyond them is cut off.
    bytes.resize(size);
    return bytes;
}

inline std::string base64(const std::string& bytes) {
    // The length sodium gives includes a terminating NUL: 3 bytes encode to 4 characters, so out
    // starts with 5.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminator
    return out;
}

struct Answer {
    int status = 0;  // 0: no answer
    nlohmann::json body;
    std::string raw;
    std::string contentType;

    // The refusal's code, or -1 when the answer is no refusal.
    int code() const {
        // A default Answer has a null body and unparsable text a discarded one; neither is an
        // object, so both give -1.
        if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) return -1;
        const auto& c = body["error"]["code"];
        return c.is_number_integer() ? c.get<int>() : -1;
    }
};

class Http {
public:
    explicit Http(std::uint16_t port) : client_("127.0.0.1", port) {
        client_.set_connection_timeout(5);
        client_.set_read_timeout(10);
    }

    Answer call(const std::string& method, const std::string& path, const std::string& body = {},
                const std::string& token = {}) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        // GET sends no body, so one passed in is dropped. A method name not matched here goes out
        // as POST.
        httplib::Result res = method == "GET"      ? client_.Get(path, headers)
                              : method == "DELETE" ? client_.Delete(path, headers, body, "application/json")
                              : method == "PUT"    ? client_.Put(path, headers, body, "application/json")
                                                   : client_.Post(path, headers, body, "application/json");
        if (!res) return {};
        // Exceptions are off in this parse: a reply that isn't JSON gives a discarded body, while
        // raw still holds its text.
        return {res->status, nlohmann::json::parse(res->body, nullptr, false), res->body,
                res->get_header_value("Content-Type")};
    }

private:
    httplib::Client client_;
};

}  // namespace zc::social::testing
