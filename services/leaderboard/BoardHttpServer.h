// The leaderboard service's HTTP routes: a thin cpp-httplib server in front of BoardService. Bodies
// are bounded before they are read whole; every route answers JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "services/leaderboard/BoardService.h"

namespace httplib {
class Server;
}

namespace zc::board {

class BoardHttpServer {
public:
    BoardHttpServer(const BoardService& service, Log::Sink log);
    ~BoardHttpServer();  // stops
    BoardHttpServer(const BoardHttpServer&) = delete;
    BoardHttpServer& operator=(const BoardHttpServer&) = delete;

    // Port 0 takes any free port. False, with the reason, when the address cannot be bound.
    bool bind(const std::string& address, std::uint16_t port, std::string* error);
    std::uint16_t port() const { return port_; }
    // Serves on a thread of its own until stop().
    void start();
    // Stops taking connections, lets requests in flight finish, and joins the thread.
    void stop();

private:
    const BoardService& service_;
    Log::Sink log_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    bool stopped_ = false;
};

}  // namespace zc::board
