// The leaderboard service's HTTP routes: a thin cpp-httplib server in front of BoardService. Bodies
// are bounded before they are read whole; every route answers JSON.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "services/http/JsonHttpServer.h"
#include "services/leaderboard/BoardService.h"

namespace zc::board {

class BoardHttpServer {
public:
    BoardHttpServer(const BoardService& service, Log::Sink log);
    BoardHttpServer(const BoardHttpServer&) = delete;
    BoardHttpServer& operator=(const BoardHttpServer&) = delete;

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

    const BoardService& service_;
    Log::Sink log_;
    // Last, so it stops before what its handler uses goes away.
    http::JsonHttpServer server_;
};

}  // namespace zc::board
