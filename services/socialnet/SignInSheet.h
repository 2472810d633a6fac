// The social network's own sign-in sheet, drawn over the current scene with the engine's UI kit
// as a platform's dialog would be: sign in with an account name and a password, or make an
// account (name, password, first name, one of a few generated pictures). It hands what the
// player typed to the client and shows the client's refusal ("wrong name or password", "too
// many attempts") without closing.
#pragma once

#include <functional>

#include "services/socialnet/SocialSignIn.h"

namespace zc {

class World;

// done runs exactly once: with the successful answer, or cancelled when the player closes the
// sheet. The sheet is gone (destroyed) before done runs. Nothing happens if the World has no
// current scene to draw on (done is then answered as an error on the next tick).
void showSignInSheet(World& world, SocialAccountSession& session,
                     std::function<void(const SignInResult&)> done);

}  // namespace zc
