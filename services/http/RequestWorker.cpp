/*
 * Runs queued HTTP requests on one thread and hands each reply to its job's finish callback.
 * submit() appends under the mutex and wakes run(), which takes the oldest job, lets send() do the
 * exchange and then calls finish. The mutex is never held during network traffic or callbacks, so
 * submit() and stop() need not wait for a slow service. stopping_ is set once and never cleared,
 * so a stopped worker stays stopped.
 */
#include "services/http/RequestWorker.h"

#include <httplib.h>

#include <utility>

namespace zc::http {

RequestWorker::RequestWorker(WorkerLimits limits) : limits_(limits) {
    worker_ = std::thread([this] { run(); });
}

RequestWorker::~RequestWorker() {
    stop();
}

void RequestWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        // Makes a repeated stop harmless, such as the destructor's after an explicit one.
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        // Waiting jobs are destroyed without their finish being called.
        queue_.clear();
        // Cuts a request in flight short instead of waiting out its read time-out.
        if (http_) http_->stop();
    }
    wake_.notify_all();
    // Joined without the mutex, which the worker needs in order to see stopping_ and leave.
    if (worker_.joinable()) worker_.join();
}

bool RequestWorker::submit(std::string host, std::uint16_t port, Prepare prepare, Finish finish) {
    auto job = std::make_unique<Job>();
    job->host = std::move(host);
    job->port = port;
    job->prepare = std::move(prepare);
    job->finish = std::move(finish);
    {
        std::lock_guard lock(mutex_);
        // The job in flight has already left the queue and does not count towards the limit.
        if (stopping_ || queue_.size() >= limits_.maxQueued) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void RequestWorker::run() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Checked before the queue, so stopping wins over waiting jobs.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        Reply reply;
        try {
            reply = send(*job);
        } catch (...) {
            // Also reached when prepare throws; the job still gets a reply and the thread lives
            // on.
            reply = Reply{};
            reply.problem = "the HTTP client failed";
        }
        {
            std::lock_guard lock(mutex_);
            // A stop() that began during the exchange suppresses the callback.
            if (stopping_) return;
        }
        job->finish(std::move(reply));
    }
}

Reply RequestWorker::send(Job& job) {
    Reply out;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return out;
        // Consecutive jobs for the same host and port share one client, and so its open
        // connection.
        if (!http_ || httpHost_ != job.host || httpPort_ != job.port) {
            auto client = std::make_unique<httplib::Client>(job.host, job.port);
            // 2500 ms splits into 2 s and 500000 µs.
            const auto seconds = [](std::chrono::milliseconds ms) { return ms.count() / 1000; };
            const auto micros = [](std::chrono::milliseconds ms) { return (ms.count() % 1000) * 1000; };
            client->set_connection_timeout(seconds(limits_.connectTimeout), micros(limits_.connectTimeout));
            client->set_read_timeout(seconds(limits_.readTimeout), micros(limits_.readTimeout));
            client->set_write_timeout(seconds(limits_.writeTimeout), micros(limits_.writeTimeout));
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            // Swapped under the mutex because stop() may be using the old client through this
            // pointer.
            http_ = std::move(client);
            httpHost_ = job.host;
            httpPort_ = job.port;
        }
    }

    httplib::Request request;
    if (auto problem = job.prepare(request)) {
        out.problem = std::move(*problem);
        return out;
    }
    // Read the answer in pieces so a huge one is cut off instead of filling the memory.
    std::string body;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (body.size() + length > limits_.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    };

    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    // Only this thread sends; stop() is the one call made from elsewhere.
    const bool sent = http_->send(request, response, error);
    // Tested before sent, since a receiver that returns false makes the send itself fail and would
    // hide the real reason.
    if (tooLarge) {
        out.problem = "the answer is larger than " + std::to_string(limits_.maxAnswerBytes) + " bytes";
        return out;
    }
    if (!sent) {
        out.problem = "no answer (" + httplib::to_string(error) + ")";
        return out;
    }
    // Any HTTP status counts as answered, 404 or 500 included; judging it is left to finish.
    out.answered = true;
    out.status = response.status;
    out.body = std::move(body);
    return out;
}

}  // namespace zc::http
