// The social network's HTTP routes: a thin cpp-httplib server in front of SocialService. Bodies are
// bounded before they are read whole; every refusal answers JSON.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "services/http/JsonHttpServer.h"
#include "services/socialnet/SocialService.h"

namespace zc::social {

class SocialHttpServer {
public:
    SocialHttpServer(const SocialService& service, Log::Sink log);
    SocialHttpServer(const SocialHttpServer&) = delete;
    SocialHttpServer& operator=(const SocialHttpServer&) = delete;

    // Port 0 takes any free port. False, with the reason, when the address cannot be bound.
    bool bind(const std::string& address, std::uint16_t port, std::string* error) {
        return server_.bind(address, port, error);
    }
    std::uint16_t port() const { return server_.port(); }
    // Serves on a thread of its own until stop().
    void start() { server_.start(); }
    // Stops taking connections, lets requests in flight finish, and joins the thread. The
    // destructor stops too.
    void stop() { server_.stop(); }

private:
    void route(const httplib::Request& request, httplib::Response& response) const;

    const SocialService& service_;
    Log::Sink log_;
    // Last, so it stops before what its handler uses goes away.
    http::JsonHttpServer server_;
};

// "http://HOST:PORT" for a service bound to that address: an address that means every interface
// is reached on this machine through loopback, and IPv6 goes in brackets.
std::string publicBaseFor(const std::string& bindAddress, std::uint16_t port);

}  // namespace zc::social
