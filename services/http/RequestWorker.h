// The worker thread behind the game's HTTP clients: requests wait in a bounded queue and go out
// one at a time over a kept-alive connection, each answer read in pieces so a huge one is cut off
// instead of filling the memory. Stopping drops what waits and cuts the request in flight short
// instead of waiting out its read time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Client;
struct Request;
}  // namespace httplib

namespace zc::http {

struct WorkerLimits {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t maxQueued = 32;             // requests waiting behind the one in flight
    std::size_t maxAnswerBytes = 1u << 20;  // a longer answer is a failed one
};

// What one request came to.
struct Reply {
    bool answered = false;  // an HTTP answer arrived; else problem says why not
    int status = 0;
    std::string body;
    std::string problem;
};

class RequestWorker {
public:
    // Fills in the request on the worker just before it is sent (a signature's time stamp is
    // taken then); answers why instead when it cannot be sent.
    using Prepare = std::function<std::optional<std::string>(httplib::Request&)>;
    // Runs on the worker with the reply; never once stop() has begun.
    using Finish = std::function<void(Reply)>;

    explicit RequestWorker(WorkerLimits limits);
    ~RequestWorker();  // stops
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    // Queues a request to host:port; false, with nothing queued, when maxQueued already wait.
    bool submit(std::string host, std::uint16_t port, Prepare prepare, Finish finish);
    // Drops what waits, cuts the request in flight short and joins the worker.
    void stop();

private:
    struct Job {
        std::string host;
        std::uint16_t port = 0;
        Prepare prepare;
        Finish finish;
    };

    void run();
    Reply send(Job& job);

    const WorkerLimits limits_;
    std::mutex mutex_;  // guards queue_, stopping_ and http_ (the pointer, for stop())
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;
    bool stopping_ = false;
    std::unique_ptr<httplib::Client> http_;  // the worker's; replaced when the target changes
    std::string httpHost_;                   // where http_ talks to
    std::uint16_t httpPort_ = 0;
    std::thread worker_;
};

}  // namespace zc::http
