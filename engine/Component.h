// Components: the behaviour attached to game objects.
//
// Hook order, as an engine user expects it:
//   awake      once, when the component is added to an object that is active in the
//              hierarchy (or, for an inactive object, when it first becomes active). While a
//              scene builder runs, awake and onEnable wait until the builder has returned, so
//              a builder can set every scene reference before any component looks at them.
//   onEnable   right after awake, and whenever the component or its object becomes active
//              and enabled again.
//   start      once, before the component's first update, in the first frame after the one
//              in which it was created (objects created during a frame start on the next).
//   update     every frame while active and enabled; lateUpdate after every update and routine.
//   onDisable  when the component or its object stops being active and enabled, and before
//              onDestroy.
//   onDestroy  once, when the destroy takes effect (at the end of the frame; see World.h for
//              a destroy outside a frame). A component that never woke hears neither
//              onDisable nor onDestroy.
//
// Scheduled calls are named: invoke("checkBots", 2.0f, [this] { checkBots(); }).
// cancelInvoke("checkBots") cancels every pending call of that name on this component, and
// a pending call of a destroyed component (or of one on a destroyed object) vanishes instead
// of firing, from the moment of the destroy call. Calls keep firing while the component is
// disabled or its object inactive; routines do not (see Routine.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace zc {

class GameObject;
class Transform;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy. Inline (GameObject.h):
    // the frame passes and the idle checks ask it of every component every frame.
    inline bool isActiveAndEnabled() const;
    // True from the destroy call on (the component itself, not its object; see GameObject).
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Schedules fn after delaySeconds of World time, under the given name.
    void invoke(std::string name, float delaySeconds, std::function<void()> fn);
    // Schedules fn after delaySeconds and then every intervalSeconds until cancelled.
    void invokeRepeating(std::string name, float delaySeconds, float intervalSeconds,
                         std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Copies for World::instantiate; components that can be cloned derive from Cloneable<T>.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

protected:
    // A copy starts detached: not awake, not started, on no object.
    Component(const Component& other) : enabled_(other.enabled_), alwaysIdle_(other.alwaysIdle_) {}
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // The defaults note that they are not overridden, and the World stops calling them.
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onDestroy() {}

    // For headless runs on virtual time, which leave out frames in which nothing can happen
    // (World::canSkipFrame). A component whose update() or lateUpdate() does work answers
    // true when those would change nothing in the coming frames, as long as nothing else in
    // the World changes: state they follow is the World's to watch, time is theirs. The
    // default is false: an unknown per-frame hook may be doing anything.
    virtual bool idle() const { return false; }
    // While idle: the World time at which per-frame work begins again by itself (a countdown
    // running out), if any.
    virtual std::optional<double> wakeAt() const { return std::nullopt; }
    // A component whose per-frame work depends on nothing but itself, what it moves and the
    // clock, and so counts as idle, does that work for frames the World leaves out:
    // stepSkippedFrame once for each of them (update's work before lateUpdate's, as in a
    // frame), then framesSkipped once with their number, the clock having moved on.
    virtual void stepSkippedFrame() {}
    virtual void framesSkipped(long long /*frames*/) {}
    // For a component whose idle() is always true and whose wakeAt() is always empty: the
    // idle checks pass it by instead of asking it every frame. Called from its constructor.
    void markAlwaysIdle() { alwaysIdle_ = true; }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;      // marked: the destroy was asked for
    bool tornDown_ = false;       // onDisable/onDestroy have run
    bool noUpdate_ = false;       // update() is the default: nothing to call every frame
    bool noLateUpdate_ = false;
    bool alwaysIdle_ = false;
    bool told_ = false;  // already on the list of a skipFrames
    long long createdFrame_ = 0;
    std::uint64_t id_ = 0;
};

// Gives a copyable component a clone() for World::instantiate.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

}  // namespace zc

// isActiveAndEnabled and getComponent are defined there, once GameObject is complete.
#include "engine/GameObject.h"
