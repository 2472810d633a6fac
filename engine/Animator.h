// Named animation triggers and flags.
//
// The game fires triggers ("move", "show") and sets flags; the scene decides what they look
// like by registering a handler per name (a tween, a particle burst). Every trigger and flag
// change is recorded, even while the animator is disabled (then no handler runs), so tests
// can read what the game asked for.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zc {

class Animator : public Cloneable<Animator> {
public:
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void play(const std::string& state) { setTrigger(state); }

    void onTrigger(const std::string& name, std::function<void()> handler) {
        triggerHandlers_[name] = std::move(handler);
    }
    void onBool(const std::string& name, std::function<void(bool)> handler) {
        boolHandlers_[name] = std::move(handler);
    }

    // --- what was asked, for tests ---
    const std::vector<std::string>& firedTriggers() const { return fired_; }
    int triggerCount(const std::string& name) const;
    void clearRecord() { fired_.clear(); }

private:
    std::vector<std::string> fired_;
    std::map<std::string, bool> bools_;
    std::map<std::string, std::function<void()>> triggerHandlers_;
    std::map<std::string, std::function<void(bool)>> boolHandlers_;
};

}  // namespace zc
