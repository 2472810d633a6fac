// Runs a bound cpp-httplib server on a thread of its own, for tests that stand up a small service.
// httplib's stop() does nothing until the listening loop runs, so a test that stops the server
// right after starting it would join a thread that never ends: this waits (a generous bound) for
// the loop before handing the thread back.
#pragma once

#include <httplib.h>

#include <chrono>
#include <thread>

namespace zc::testing {

inline std::thread serveInBackground(httplib::Server& server) {
    std::thread serving([&server] { server.listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return serving;
}

}  // namespace zc::testing
