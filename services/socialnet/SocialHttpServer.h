// The social network's HTTP routes: a thin cpp-httplib server in front of SocialService. Bodies are
// bounded before they are read whole; every refusal answers JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "services/socialnet/SocialService.h"

namespace httplib {
class Server;
}

namespace zc::social {

class SocialHttpServer {
public:
    SocialHttpServer(const SocialService& service, Log::Sink log);
    ~SocialHttpServer();  // stops
    SocialHttpServer(const SocialHttpServer&) = delete;
    SocialHttpServer& operator=(const SocialHttpServer&) = delete;

    // Port 0 takes any free port. False, with the reason, when the address cannot be bound.
    bool bind(const std::string& address, std::uint16_t port, std::string* error);
    std::uint16_t port() const { return port_; }
    // Serves on a thread of its own until stop().
    void start();
    // Stops taking connections, lets requests in flight finish, and joins the thread.
    void stop();

private:
    const SocialService& service_;
    Log::Sink log_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    bool stopped_ = false;
};

// "http://HOST:PORT" for a service bound to that address: an address that means every interface
// is reached on this machine through loopback, and IPv6 goes in brackets.
std::string publicBaseFor(const std::string& bindAddress, std::uint16_t port);

}  // namespace zc::social
