// Routines: functions that run over several frames.
//
// A routine is a C++20 coroutine returning `Routine`. It starts running at once when a
// component starts it and runs up to its first wait; it then resumes after the per-frame
// updates of the first frame in which its wait is over. A wait never ends in the frame in
// which it began, so a zero wait (or a condition already true) always gives up the frame:
//
//     Routine Dealer::deal() {
//         for (int i = 0; i < 7; ++i) {
//             giveCard(i);
//             co_await WaitSeconds{0.2f};
//         }
//         co_await NextFrame{};
//     }
//     ...  startRoutine(deal());
//
// A routine belongs to the component that started it: it is dropped (its frame destroyed,
// never resumed) when that component is destroyed, when the component's object is
// deactivated, or by stopRoutine / stopAllRoutines. A routine dropped while it is itself
// running (it hides its own object, say) carries on to its next wait and ends there. Write
// routines as member functions (not capturing lambdas) so everything they touch lives as
// long as they do.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace zc {

struct RoutineWait {
    enum class Kind { None, Seconds, Frames, Until } kind = Kind::None;
    float seconds = 0;            // Seconds: how long, measured from the moment of the wait
    int frames = 0;               // Frames: how many frame ends to let pass
    std::function<bool()> until;  // Until: resume in the first frame in which it answers true
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    RoutineWait& wait() { return handle_.promise().wait; }
    void resume() { handle_.resume(); }
    explicit operator bool() const { return bool(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given number of seconds of the World's (scaled) clock.
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Seconds, seconds, 0, {}}}; }
};

// Waits until `frames` more frames have run (1 = resume next frame).
struct WaitFrames {
    int frames;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Frames, 0, frames, {}}}; }
};

struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Frames, 0, 1, {}}}; }
};

// Waits until the condition holds, checked once a frame.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Until, 0, 0, condition}}; }
};

using RoutineId = std::uint64_t;

}  // namespace zc
