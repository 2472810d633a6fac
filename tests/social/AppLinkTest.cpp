// The app link parser and the id checks: outside input, so every malformed shape is simply no
// request rather than a wrong one or a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social/AppLink.h"

namespace zc::social {
namespace {

using Ids = std::vector<std::string>;

// Two ids of the accepted shape, an r followed by twelve digits. They differ so that a result
// holding both also shows their order.
constexpr const char* kA = "r000000000001";
constexpr const char* kB = "r123456789012";

// One table drives the parser: a URL goes in, and the returned vector must equal the listed ids in
// number and in order. Cases with an empty list expect an empty result, not an exception.
TEST(AppLink, ReadsTheValidRequestIdsOfOurSchemeOnly) {
    struct Case {
        const char* name;
        std::string url;
        Ids ids;
    };
    // 10240 percent signs: each one starts an escape, and none is followed by two hex digits.
    const std::string junk(10 * 1024, '%');
    // The length cases sit one digit either side of twelve: r00000000001 has eleven digits and
    // r0000000000012 has thirteen. The '+' case must be decoded to a space before the check, which
    // then makes the id invalid. In the last case 10 KB of another parameter comes first, so a
    // good id far into the URL must still be found.
    const std::vector<Case> cases = {
        {"one id", "zento-corvels://open?request_ids=r000000000001&ref=notif", {kA}},
        {"the key after another", "zento-corvels://open?ref=notif&request_ids=r000000000001", {kA}},
        {"several ids, in order",
         "zento-corvels://open?request_ids=r123456789012,r000000000001&ref=notif",
         {kB, kA}},
        {"a repeated id counts once", "zento-corvels://open?request_ids=r000000000001,r000000000001", {kA}},
        {"URL-encoded comma",
         "zento-corvels://open?request_ids=r123456789012%2Cr000000000001&ref=notif",
         {kB, kA}},
        {"URL-encoded key", "zento-corvels://open?request%5Fids=r000000000001", {kA}},
        {"a fragment is not part of the value", "zento-corvels://open?request_ids=r000000000001#top", {kA}},
        {"bad ids beside a good one are dropped",
         "zento-corvels://open?request_ids=x,r000000000001,r1",
         {kA}},
        {"no query", "zento-corvels://open", {}},
        {"only a question mark", "zento-corvels://open?", {}},
        {"no key", "zento-corvels://open?ref=notif", {}},
        {"the key without '='", "zento-corvels://open?request_ids", {}},
        {"empty value", "zento-corvels://open?request_ids=&ref=notif", {}},
        {"only commas", "zento-corvels://open?request_ids=,,,", {}},
        {"a key that only starts like it", "zento-corvels://open?request_ids_x=r000000000001", {}},
        {"a key that only ends like it", "zento-corvels://open?xrequest_ids=r000000000001", {}},
        {"too short", "zento-corvels://open?request_ids=r00000000001", {}},
        {"too long", "zento-corvels://open?request_ids=r0000000000012", {}},
        {"a user id", "zento-corvels://open?request_ids=u000000000001", {}},
        {"upper-case prefix", "zento-corvels://open?request_ids=R000000000001", {}},
        {"a letter among the digits", "zento-corvels://open?request_ids=r00000000000a", {}},
        {"a recipient's request id", "zento-corvels://open?request_ids=r000000000001_u000000000007", {}},
        {"a decoded space", "zento-corvels://open?request_ids=r000000000001+", {}},
        {"a broken escape", "zento-corvels://open?request_ids=r000000000001%2", {}},
        {"a bad escape", "zento-corvels://open?request_ids=%zzr000000000001", {}},
        {"an encoded NUL", "zento-corvels://open?request_ids=r000000000001%00", {}},
        {"another scheme", "https://open?request_ids=r000000000001", {}},
        {"our scheme with another path", "zento-corvels://close?request_ids=r000000000001", {}},
        {"our scheme as a prefix only", "zento-corvels://openx?request_ids=r000000000001", {}},
        {"empty", "", {}},
        {"10 KB of junk", junk, {}},
        {"10 KB of junk as the value", "zento-corvels://open?request_ids=" + junk, {}},
        {"10 KB of junk beside the key",
         "zento-corvels://open?x=" + std::string(10 * 1024, 'x') + "&request_ids=r000000000001",
         {kA}},
    };
    // The case's name goes into the failure text because the cases share this one line. EXPECT
    // lets the rest of the table run after a failure.
    for (const Case& c : cases) EXPECT_EQ(requestIdsOfAppLink(c.url), c.ids) << c.name;
}

// The checks must match the whole string, so a valid id with something before or after it is
// refused.
TEST(AppLink, IdsAndRoomCodesHaveExactlyTheNetworksShapes) {
    EXPECT_TRUE(isUserId("u000000000007"));
    EXPECT_FALSE(isUserId("u-7"));
    EXPECT_FALSE(isUserId("r000000000007"));
    EXPECT_TRUE(isRecipientRequestId("r000000000001_u000000000007"));
    // These break the joined form in turn: a missing half, an empty half, a trailing underscore,
    // an r where the u belongs, a path in front, a query behind, and nothing at all.
    for (const char* bad : {"r000000000001", "r000000000001_", "_u000000000007",
                            "r000000000001_u000000000007_", "r000000000001_r000000000007",
                            "../r000000000001_u000000000007", "r000000000001_u000000000007?x=1", ""})
        EXPECT_FALSE(isRecipientRequestId(bad)) << bad;

    // 1000 and 9999 are the two ends of the accepted range; a leading zero makes 0999 invalid
    // although it has four digits.
    for (const char* good : {"1000", "4567", "9999"}) EXPECT_TRUE(isRoomCode(good)) << good;
    // A lenient number parser would take "+456" or "4567\n", so the check has to look at the
    // characters themselves. The last entry is four Arabic-Indic digits, which are eight bytes in
    // UTF-8 and no ASCII digits.
    for (const char* bad :
         {"0999", "999", "12345", "", "45 6", "+456", "4567\n", "<b>1</b>", "invite", "١٢٣٤"})
        EXPECT_FALSE(isRoomCode(bad)) << bad;
}

}  // namespace
}  // namespace zc::social
