// Test-only stand-ins for the social network's sign-in sheet and recipient picker, so the client's
// tests link and can script what the "player" does. Not the sheets: those are drawn by the engine's
// UI kit in their own library.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/socialnet/FriendPicker.h"
#include "services/socialnet/SignInSheet.h"

namespace zc::social::testing {

struct TestOnlySheets {
    // What the sign-in sheet does when shown: by default it answers cancelled.
    std::function<void(SocialAccountSession&, std::function<void(const SignInResult&)>)> onSignInSheet;
    int signInSheetsShown = 0;

    // What the picker was shown, and what the player picks (nothing: cancelled).
    std::vector<Friend> pickerFriends;
    int pickerMaxRecipients = -1;
    int pickersShown = 0;
    std::optional<std::vector<std::string>> picked;
};

// The one set of stand-ins of the test executable; reset by each test that uses it.
TestOnlySheets& testOnlySheets();

}  // namespace zc::social::testing
