// What the social client's and connector's tests share: a scratch folder, ticking a World until
// something happened, a free loopback port, and a scripted social service on loopback that answers
// each route as a test says (well or badly) and records what it was sent.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ServeInBackground.h"

namespace zc::social::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

struct TempDir : ::zc::testing::ScratchFolder {
    TempDir() : ::zc::testing::ScratchFolder("zc-social") {}
};

// Ticks until done() or a generous deadline; false (with a failure) when it never happened.
inline bool tickUntil(World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "not in time";
            return false;
        }
        world.tick(kFrame);
        std::this_thread::yield();
    }
    return true;
}

// A loopback port nobody listens on (bound once to learn it, then let go).
inline std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A scripted social service: every route answers what answer() set for "METHOD /path" (404 with
// a NotFound refusal otherwise); hold() keeps a route's answers back until release().
class ScriptedSocial {
public:
    struct Seen {
        std::string method;
        std::string path;  // with the query, as the client sent it
        std::string authorization;
        std::string body;
    };

    // port 0: any free one; false from bound() when the port could not be had.
    explicit ScriptedSocial(std::uint16_t port = 0) {
        // An answer written to a client that is gone (the tests cut requests off on purpose) must
        // fail that write, not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        server_.set_tcp_nodelay(true);
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            handle(req, res);
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Delete(".*", handler);
        if (port == 0) {
            port_ = server_.bind_to_any_port("127.0.0.1");
        } else if (server_.bind_to_port("127.0.0.1", port)) {
            port_ = port;
        }
        if (port_ > 0) thread_ = zc::testing::serveInBackground(server_);
    }
    ~ScriptedSocial() {
        release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    bool bound() const { return port_ > 0; }
    std::uint16_t port() const { return static_cast<std::uint16_t>(port_); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    void answer(const std::string& route, int status, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[route] = {status, std::move(body)};
    }
    void hold(const std::string& route) {
        std::lock_guard lock(mutex_);
        held_ = route;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        wake_.notify_all();
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // The requests seen for one route ("METHOD /path", without the query).
    std::vector<Seen> seen(const std::string& route) const {
        std::vector<Seen> out;
        for (const Seen& s : seen()) {
            const std::string path = s.path.substr(0, s.path.find('?'));
            if (s.method + " " + path == route) out.push_back(s);
        }
        return out;
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        const std::string route = req.method + " " + req.path;
        std::string path = req.path;
        if (!req.params.empty()) {
            path += '?';
            bool first = true;
            for (const auto& [key, value] : req.params) {
                if (!first) path += '&';
                path += key + "=" + value;
                first = false;
            }
        }
        std::unique_lock lock(mutex_);
        seen_.push_back({req.method, path, req.get_header_value("Authorization"), req.body});
        wake_.wait(lock, [&] { return held_ != route; });
        const auto it = answers_.find(route);
        if (it == answers_.end()) {
            res.status = 404;
            res.set_content(R"({"error":{"code":8,"type":"NotFound","message":"no such route"}})",
                            "application/json");
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/json");
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::string held_;
    std::vector<Seen> seen_;
};

}  // namespace zc::social::testing
