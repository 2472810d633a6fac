// The social network without its transport: one request in (method, path, query, bearer token,
// body, the client's address), one answer out (HTTP status, body, its type), shaped as SocialWire.h
// describes. Every request is treated as hostile: size, JSON shape, types, UTF-8, limits and the
// access token are checked before the store is touched, and no answer or log line ever holds a
// password, an access token or the private key. Thread-safe, as its store is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "services/identity/IdentityToken.h"
#include "services/socialnet/PasswordHash.h"
#include "services/socialnet/SocialStore.h"
#include "services/socialnet/SocialWire.h"

namespace zc::social {

// Whole seconds since 1970 UTC.
using SecondsClock = std::function<std::int64_t()>;

struct SocialRequest {
    std::string method;  // "GET", "POST", "DELETE", ...
    std::string path;    // without the query, percent-decoding undone
    std::vector<std::pair<std::string, std::string>> query;
    std::string authorization;  // the Authorization header's text; empty when missing
    std::string body;
    std::string address;  // the client's IP address, for the sign-in limit
    std::string peer;     // address and port, for log lines
};

struct SocialAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

struct SocialServiceConfig {
    identity::KeyPair identityKeys;
    // "http://HOST:PORT", which the pictures' addresses start with.
    std::string publicBase;
    PasswordCost passwordCost = interactivePasswordCost();
    SecondsClock clock;  // unset: the wall clock
    Log::Sink log;       // thread-safe; may be unset
};

class SocialService {
public:
    SocialService(SocialStore& store, SocialServiceConfig config);
    SocialAnswer handle(const SocialRequest& request) const;
    // For a service made before its port was known; call before the first request is served.
    void setPublicBase(std::string base) { config_.publicBase = std::move(base); }

private:
    std::int64_t now() const;
    SocialAnswer refused(const SocialRequest& request, SocialError error, std::string_view message) const;
    SocialAnswer storageFailed(const SocialRequest& request, const std::string& why) const;
    // The signed-in user's id, or empty after the refusal was written to `answer`.
    std::string signedInUser(const SocialRequest& request, SocialAnswer& answer) const;

    SocialAnswer createAccount(const SocialRequest& request) const;
    SocialAnswer signIn(const SocialRequest& request) const;
    SocialAnswer signOut(const SocialRequest& request) const;
    SocialAnswer graph(const SocialRequest& request, const std::string& user) const;
    SocialAnswer pictureFile(const SocialRequest& request) const;
    SocialAnswer sendRequest(const SocialRequest& request, const std::string& user) const;
    SocialAnswer appLink(const SocialRequest& request, const std::string& user) const;
    SocialAnswer share(const SocialRequest& request, const std::string& user) const;
    SocialAnswer friends(const SocialRequest& request, const std::string& user) const;
    SocialAnswer identityToken(const SocialRequest& request, const std::string& user) const;

    SocialStore& store_;
    SocialServiceConfig config_;
    // Verified against when the account does not exist, so a wrong name costs the same time as a
    // wrong password and the answer's delay does not tell which it was.
    std::string decoyHash_;
};

// "0123...ef": the SHA-256 of an access token, which is all the store keeps of it.
std::string accessTokenHash(std::string_view token);

}  // namespace zc::social
