// Signing in to the social network, as the game sees it: the network's own sign-in sheet (an
// account name and a password, or a new account with a first name and a picture), and signing
// out.
//
// Every answer arrives later, on the World's thread during tick, never inside the call. After a
// successful sign-in SocialNetwork::isLoggedIn, userId and identityToken answer for that user.
// The same object usually also serves SocialNetwork and SocialSharing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zc {

struct SignInResult {
    bool error = false;
    bool cancelled = false;
    std::string errorText;  // for the log and the sheet: "wrong name or password", "too many attempts", ...
};

struct Credentials {
    std::string account;   // the name to sign in with
    std::string password;  // never logged, never stored by the game
};

struct NewAccount {
    std::string account;
    std::string password;
    std::string firstName;                 // what the graph's "first_name" answers
    std::vector<std::uint8_t> picturePng;  // the profile picture; empty: the network's default
};

class SocialSignIn {
public:
    virtual ~SocialSignIn() = default;
    // True once init's work is done (the service was found).
    virtual bool isInitialized() const = 0;
    // Finds the service; done runs on the World's thread either way (isInitialized tells).
    virtual void init(std::function<void()> done) = 0;
    // Shows the network's own sign-in sheet over the current scene (sign in, or make an account),
    // as a platform SDK shows its dialog; done runs once with the outcome, cancelled when the
    // player closes the sheet.
    virtual void logIn(std::function<void(const SignInResult&)> done) = 0;
    // Revokes the session at once; nobody is signed in afterwards.
    virtual void signOut() = 0;
};

// What the network's sheets ask of its client once the player has typed.
class SocialAccountSession {
public:
    virtual ~SocialAccountSession() = default;
    virtual void signIn(const Credentials& credentials, std::function<void(const SignInResult&)> done) = 0;
    // Makes the account and signs in as it.
    virtual void createAccount(const NewAccount& account, std::function<void(const SignInResult&)> done) = 0;
};

}  // namespace zc
