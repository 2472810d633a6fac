// The stable user identity of one installation.
//
// The room server decides who created a room by this id (a creator coming back after a lost
// connection may take the master role back), so it must survive restarts: it is made once,
// from the device's random generator, and kept in the preference store.
#pragma once

#include <string>
#include <string_view>

namespace zc {
class PreferenceStore;
class Random;
}  // namespace zc

namespace zc::rooms {

inline constexpr std::string_view kUserIdPrefKey = "room_user_id";

// The stored id, or a new random 128-bit id in 32 lower-case hex digits that is stored at
// once. A stored value that is not such an id is replaced. Without a store the id lasts only
// as long as the caller keeps it.
std::string userIdentity(PreferenceStore* prefs, Random& random);

}  // namespace zc::rooms
