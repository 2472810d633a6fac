// The HTTP server in front of a service of this project: cpp-httplib on a thread of its own with a
// bounded pool of workers, bodies bounded before they are read whole, and every answer JSON, the
// refusals httplib makes itself included. The service's own handler gets every method and path,
// so an unknown route gets the service's JSON 404, never httplib's HTML.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zc::http {

// The service's JSON bodies for the refusals httplib makes while reading a request.
struct Refusals {
    std::string tooLarge;   // 413, also to a client that waits for "100 Continue" on too long a body
    std::string notFound;   // 404
    std::string failed;     // 5xx
    std::string malformed;  // any other
};

class JsonHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    JsonHttpServer(std::size_t maxBodyBytes, Refusals refusals, Handler handler);
    ~JsonHttpServer();  // stops
    JsonHttpServer(const JsonHttpServer&) = delete;
    JsonHttpServer& operator=(const JsonHttpServer&) = delete;

    // Port 0 takes any free port. False, with the reason, when the address cannot be bound.
    bool bind(const std::string& address, std::uint16_t port, std::string* error);
    std::uint16_t port() const { return port_; }
    // Serves on a thread of its own until stop().
    void start();
    // Stops taking connections, lets requests in flight finish, and joins the thread.
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    bool stopped_ = false;
};

// "ADDRESS:PORT" of the client that sent the request, for log lines.
std::string peerOf(const httplib::Request& request);

}  // namespace zc::http
