// What the social network hands the game from outside, checked before anything is done with
// it: the request ids an app link carries, the shapes of the network's ids, and the room code
// an incoming request's data may hold. Pure functions; a link or a value that does not parse is
// simply none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zc::social {

// "r" and 12 decimal digits.
bool isRequestId(std::string_view text);
// "u" and 12 decimal digits.
bool isUserId(std::string_view text);
// A request as its recipient addresses it: request id, "_", user id.
bool isRecipientRequestId(std::string_view text);
// A private match's code: exactly four digits, 1000 to 9999.
bool isRoomCode(std::string_view text);

// The text of a URL query component with %XX and '+' decoded; none for a broken escape.
bool urlDecode(std::string_view encoded, std::string& decoded);

// The valid request ids of "zento-corvels://open?request_ids=ID,ID&ref=notif", in order and
// without repeats. Empty for a link of another scheme, a link without that key, and for ids not
// in the network's form (each is checked on its own: the valid ones of a list still count).
std::vector<std::string> requestIdsOfAppLink(std::string_view url);

}  // namespace zc::social
