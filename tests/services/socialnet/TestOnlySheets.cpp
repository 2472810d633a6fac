/*
 * Answers the sign-in sheet and the friend picker from one shared script instead of drawing them.
 * Each call counts itself at once and posts its answer to the World. The script is read only when
 * that posted work runs, so a test can still change it after the call.
 */
#include "tests/services/socialnet/TestOnlySheets.h"

#include "engine/World.h"

namespace zc {

// Answered on the next tick, as the real sheets answer after the player acted.
void showSignInSheet(World& world, SocialAccountSession& session,
                     std::function<void(const SignInResult&)> done) {
    auto& sheets = social::testing::testOnlySheets();
    ++sheets.signInSheetsShown;
    // session is held by reference and must still exist when this runs; sheets is a static.
    world.post([&sheets, &session, done = std::move(done)] {
        if (sheets.onSignInSheet) {
            sheets.onSignInSheet(session, done);
            return;
        }
        SignInResult cancelled;
        cancelled.cancelled = true;
        done(cancelled);
    });
}

void showFriendPicker(World& world, std::vector<Friend> friends, int maxRecipients,
                      std::function<void(std::optional<std::vector<std::string>> chosen)> done) {
    auto& sheets = social::testing::testOnlySheets();
    ++sheets.pickersShown;
    sheets.pickerFriends = std::move(friends);
    sheets.pickerMaxRecipients = maxRecipients;
    world.post([&sheets, done = std::move(done)] { done(sheets.picked); });
}

}  // namespace zc

namespace zc::social::testing {

TestOnlySheets& testOnlySheets() {
    static TestOnlySheets sheets;
    return sheets;
}

}  // namespace zc::social::testing
