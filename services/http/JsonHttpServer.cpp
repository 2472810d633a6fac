#include "services/http/JsonHttpServer.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "services/http/HttpWorkerPool.h"

namespace zc::http {

namespace {

// Enough workers for many games at once on one machine; a request is a few milliseconds of
// database work (a sign-in's password hash a tenth of a second and 64 MiB), so more threads
// would only contend for the store's lock or spend more memory on a burst.
constexpr std::size_t kWorkers = 8;
// Connections accepted but not yet served. Beyond this the accept loop waits, and further clients
// queue in the kernel's backlog instead of in our memory.
constexpr std::size_t kMaxWaitingConnections = 64;
// A client that stalls mid-request or mid-answer is dropped after this long.
constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 5;
// An idle kept-alive connection is closed after this long; it also bounds how long stop() waits
// for a worker that sits on an idle connection.
constexpr time_t kKeepAliveSeconds = 2;
constexpr std::size_t kKeepAliveRequests = 100;

}  // namespace

std::string peerOf(const httplib::Request& request) {
    return request.remote_addr + ":" + std::to_string(request.remote_port);
}

JsonHttpServer::JsonHttpServer(std::size_t maxBodyBytes, Refusals refusals, Handler handler)
    : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    s.new_task_queue = [] { return new BoundedHttpPool(kWorkers, kMaxWaitingConnections); };
    s.set_tcp_nodelay(true);
    s.set_read_timeout(kReadTimeoutSeconds, 0);
    s.set_write_timeout(kWriteTimeoutSeconds, 0);
    s.set_keep_alive_timeout(kKeepAliveSeconds);
    s.set_keep_alive_max_count(kKeepAliveRequests);
    // httplib's default is SO_REUSEPORT, which lets a second server bind the same port and take
    // a share of its connections: two boards would each see part of the players' records, and a
    // game could not tell a port held by a service from a free one. SO_REUSEADDR alone keeps the
    // port ours while still allowing a restart over connections in TIME_WAIT.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // httplib refuses a longer body with 413 while reading it, without keeping it.
    s.set_payload_max_length(maxBodyBytes);

    // A client that announces too long a body and waits for "100 Continue" is refused before it sends.
    s.set_expect_100_continue_handler([maxBodyBytes, tooLarge = refusals.tooLarge](
                                          const httplib::Request& request, httplib::Response& response) {
        if (request.get_header_value<std::uint64_t>("Content-Length") > maxBodyBytes) {
            response.status = 413;
            response.set_content(tooLarge, "application/json");
            return 413;
        }
        return 100;
    });

    const std::string anything = ".*";
    s.Get(anything, handler);
    s.Post(anything, handler);
    s.Put(anything, handler);
    s.Patch(anything, handler);
    s.Delete(anything, handler);
    s.Options(anything, handler);

    // The refusals httplib makes itself (too long, unreadable request) answer JSON too.
    s.set_error_handler(httplib::Server::HandlerWithResponse(
        [refusals = std::move(refusals)](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 413)
                response.set_content(refusals.tooLarge, "application/json");
            else if (response.status == 404)
                response.set_content(refusals.notFound, "application/json");
            else if (response.status >= 500)
                response.set_content(refusals.failed, "application/json");
            else
                response.set_content(refusals.malformed, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
}

JsonHttpServer::~JsonHttpServer() {
    stop();
}

bool JsonHttpServer::bind(const std::string& address, std::uint16_t port, std::string* error) {
    errno = 0;
    int bound = -1;
    if (port == 0)
        bound = server_->bind_to_any_port(address);
    else if (server_->bind_to_port(address, port))
        bound = port;
    if (bound <= 0) {
        if (error) {
            *error = "cannot listen on " + address + ":" + std::to_string(port);
            if (errno != 0) *error += ": " + std::string(std::strerror(errno));
        }
        return false;
    }
    port_ = std::uint16_t(bound);
    return true;
}

void JsonHttpServer::start() {
    if (thread_.joinable() || port_ == 0 || stopped_) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // httplib's stop() does nothing until its loop runs; waiting here means a stop() right after
    // start() cannot miss it and leave the thread listening forever.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void JsonHttpServer::stop() {
    if (stopped_) return;
    // A bound socket is only closed by httplib's loop, so a server bound and never started runs
    // its loop for the moment it takes to close it.
    if (!thread_.joinable() && port_ != 0) start();
    stopped_ = true;
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace zc::http
