// One event of an advert and who listens to it. Each listener is held by the Subscription it
// was given: dropping that (the game object that listened is gone) ends the listening, so an
// event never reaches a listener that no longer exists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zc::ads {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class AdSignal {
public:
    // The listener hears every emit until the answered Subscription is dropped.
    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> listener) {
        const std::uint64_t id = slots_->next++;
        slots_->listeners.emplace(id, std::move(listener));
        return Subscription([weak = std::weak_ptr<Slots>(slots_), id] {
            if (auto slots = weak.lock()) slots->listeners.erase(id);
        });
    }

    // A listener may unsubscribe itself or another one while it runs; one that is gone by
    // its turn is skipped.
    void emit(Args... args) const {
        const std::shared_ptr<Slots> keep = slots_;
        std::vector<std::uint64_t> ids;
        for (const auto& [id, fn] : keep->listeners) ids.push_back(id);
        for (std::uint64_t id : ids) {
            auto it = keep->listeners.find(id);
            if (it == keep->listeners.end()) continue;
            auto fn = it->second;
            fn(args...);
        }
    }

    std::size_t listenerCount() const { return slots_->listeners.size(); }

private:
    struct Slots {
        std::map<std::uint64_t, std::function<void(Args...)>> listeners;
        std::uint64_t next = 1;
    };
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace zc::ads
