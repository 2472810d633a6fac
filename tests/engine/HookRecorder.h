// A component that writes every lifecycle hook it receives into a shared log, so a test can
// read the exact order in which the World called them and in which frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace zc::test {

struct HookEvent {
    std::string who;
    std::string hook;
    long long frame;
};

class HookLog {
public:
    void add(std::string who, std::string hook, long long frame) {
        events_.push_back({std::move(who), std::move(hook), frame});
    }
    // The hooks one recorder received, in order.
    std::vector<std::string> of(std::string_view who) const;
    // Every hook as "who.hook", in order.
    std::vector<std::string> all() const;
    int count(std::string_view who, std::string_view hook) const;
    std::optional<long long> firstFrame(std::string_view who, std::string_view hook) const;
    void clear() { events_.clear(); }

private:
    std::vector<HookEvent> events_;
};

class Recorder : public Component {
public:
    Recorder(HookLog& log, std::string who) : log_(log), who_(std::move(who)) {}

    // Extra behaviour for a test, run after the hook is logged.
    std::function<void(Recorder&)> onAwake, onUpdate, onDestroyed;
    // A scene reference a builder sets after addComponent; awake notes what it saw.
    void* reference = nullptr;
    void* referenceSeenInAwake = nullptr;

protected:
    void awake() override;
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override;
    void lateUpdate() override { note("lateUpdate"); }
    void onDestroy() override;

private:
    void note(const char* hook);
    HookLog& log_;
    std::string who_;
};

}  // namespace zc::test
