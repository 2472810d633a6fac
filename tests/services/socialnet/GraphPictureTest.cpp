// The picture address in a graph answer: only an object of the documented shape with an http(s)
// address is a picture; everything else, hostile or broken, is none.
#include <gtest/gtest.h>

#include "services/socialnet/GraphPicture.h"

namespace zc {
namespace {

TEST(GraphPicture, OnlyAWebAddressInTheDocumentedShapeIsAPicture) {
    EXPECT_EQ(pictureUrlOf(R"({"data":{"url":"http://127.0.0.1:47720/v1/pictures/u000000000001.png"}})"),
              "http://127.0.0.1:47720/v1/pictures/u000000000001.png");
    EXPECT_EQ(pictureUrlOf(R"({"data":{"url":"https://example.org/p.png","width":100}})"),
              "https://example.org/p.png");
    const char* none[] = {
        "",
        "not json",
        "[]",
        R"({"data":[]})",
        R"({"data":{"url":7}})",
        R"({"data":{}})",
        R"({"url":"https://example.org/p.png"})",
        R"({"data":{"url":"file:///home/player/.ssh/id_rsa"}})",
        R"({"data":{"url":"/etc/passwd"}})",
        R"({"data":{"url":"https://"}})",
        R"({"data":{"url":"https:///p.png"}})",
        R"({"data":{"url":"https://exa mple.org/p.png"}})",
        "{\"data\":{\"url\":\"https://example.org/\\np.png\"}}",
        R"({"data":{"url":"HTTPS://example.org/p.png"}})",
    };
    for (const char* answer : none) EXPECT_EQ(pictureUrlOf(answer), std::nullopt) << answer;
    EXPECT_EQ(pictureUrlOf(std::string(kMaxGraphAnswerBytes + 1, ' ')), std::nullopt) << "too long to read";
}

}  // namespace
}  // namespace zc
