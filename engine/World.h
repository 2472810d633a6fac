// One device: its objects, scenes, clock, random generator, input, log and services.
//
// Nothing in the engine is process-wide, so a test can run several Worlds (devices) side by
// side in one process. Everything runs on the thread that calls tick(); other threads hand
// work over with post(), which tick() runs at the start of the next frame.
//
// One frame, tick(dt):
//   1. the frame counter and clock advance (dt times timeScale)
//   2. posted callbacks and frame pollers run (network and download answers)
//   3. pointer input is dispatched to the UI (buttons, fields, drop-downs, scroll views)
//   4. start() of components created before this frame
//   5. scheduled calls that are due, in order of due time
//   6. update() of every active component, in creation order
//   7. routines whose wait is over
//   8. lateUpdate()
//   9. destroys take effect; a requested scene load happens; input flags clear
//
// Destroys and scene loads never pull an object out from under running code. Inside a frame
// they wait for its end (step 9). Outside a frame they happen at once, except when asked for
// from inside a hook the World is running (awake of a component being added, onEnable of an
// object being activated, a routine's first steps, a scene builder, onDestroy during a
// teardown, ...): then they wait until that outermost hook has returned. A destroyed object or
// component is marked at once (isDestroyed) and skipped by lookups, updates, scheduled calls
// and routines from then on; its components hear onDisable and onDestroy when it takes effect.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TypeSlot.h"

namespace zc {

class Camera;
class ImageStore;

// How many steps of `step` seconds from the time `from` can pass, at most limit, before one of
// them reaches `at` (within a millisecond, so a sum that rounds the other way never lets a due
// moment slip by). The sums are those of a clock that adds `step` once a frame, so a driver
// that leaves frames out lands on the times they would have reached.
long long stepsBefore(double from, float step, double at, long long limit);

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    // seed: fixed for tests and --seed; absent means seeded from the operating system.
    explicit World(std::optional<std::uint64_t> seed = std::nullopt);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- objects ----
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // A copy of original and its descendants, with every cloneable component.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks the object and its descendants at once; takes effect at the end of the frame (see
    // the top of this file for outside a frame). Destroying twice is harmless.
    void destroy(GameObject* object);
    void destroy(Component* component);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // First object with that name, searching roots and their descendants depth first.
    GameObject* findObject(std::string_view name) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    // Survives scene loads (a root object only; a child is moved to the root).
    void dontDestroyOnLoad(GameObject* object);

    // ---- scenes ----
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Inside a frame (or a hook) the load happens at its end; outside, at once. Unknown names
    // are logged and change nothing.
    void loadScene(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }

    // ---- time ----
    void tick(float dtSeconds);
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long long frameCount() const { return frame_; }
    float timeScale = 1.0f;
    bool inFrame() const { return inFrame_; }
    // The World time of the earliest pending scheduled call or timed routine wait.
    std::optional<double> nextTimedEvent() const;

    // ---- leaving out idle frames (headless runs on virtual time) ----
    // True when the next frame would run nothing but pollers and idle per-frame hooks: nothing
    // posted, no pointer input, no component waiting to start, no routine waiting for frames
    // or a condition, every component with per-frame work idle (Component::idle), every
    // poller that says so idle, and the frame just run was such a frame too (what a busy
    // frame changed may still be acted upon in the next). Scheduled calls and timed waits are
    // not looked at: see nextWake. Pollers without an idle query are taken to be idle; whoever
    // leaves frames out answers for what they poll (the hub's deliveries, for instance).
    bool canSkipFrame() const;
    // The earliest World time at which something is due by itself: nextTimedEvent, and the
    // wake times of idle components and pollers.
    std::optional<double> nextWake() const;
    // How many ticks of dt can pass, at most limit, before one of them reaches `at`: stepsBefore
    // from the World's time, with dt as tick() scales it.
    long long framesBefore(double at, float dtSeconds, long long limit) const;
    // Counts `frames` ticks of dt exactly as tick() would (the same sums, so every later time
    // is what it would have been) without running any of them. For use when canSkipFrame and
    // nextWake say nothing happens in those frames.
    void skipFrames(long long frames, float dtSeconds);
    // Hooks run so far (posted callbacks, starts, scheduled calls, routine steps, created and
    // destroyed objects, scene loads); a poller that changes something calls noteActivity.
    long long activity() const { return activity_; }
    void noteActivity() { ++activity_; }

    // ---- device ----
    // The presentation's generator: tilts, delays, looks. Anything that changes a game draws from
    // a stream instead, so an animation added or removed never changes the game a seed names.
    Random& random() { return random_; }
    // The generator named by `tag`, seeded from the World's seed and the tag alone and kept for the
    // World's life: its draws depend on nothing but the earlier draws from the same stream.
    Random& stream(std::uint64_t tag);
    Log& log() { return log_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Platform& platform() { return *platform_; }
    void setPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }
    ImageStore& images() { return *images_; }
    // The camera tagged "MainCamera", else the first active camera.
    Camera* mainCamera() const;
    // The top-most object whose 2D box collider contains the world point.
    GameObject* hitTest(Vec2 worldPoint) const;

    // ---- threads and services ----
    // Thread-safe: fn runs on the World's thread at the start of the next frame.
    void post(std::function<void()> fn);
    // Runs every frame at step 2, e.g. to poll a network connection.
    void addFramePoller(std::string name, std::function<void()> poll);
    // Tells canSkipFrame whether the poller has work in the coming frames (when it answers
    // false, it may name a World time at which work begins by itself).
    struct PollerState {
        bool idle = false;
        std::optional<double> wakeAt;
    };
    void setFramePollerState(std::string_view name, std::function<PollerState()> state);
    void removeFramePoller(std::string_view name);

    // Non-owning service pointers by type (preference store, room service, ...).
    template <class T>
    void provide(T* service) {
        const std::size_t slot = detail::typeSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    // Like provide, but the World keeps the service alive as long as itself.
    template <class T>
    T& ownService(std::unique_ptr<T> service) {
        T* raw = service.get();
        ownedServices_.push_back(std::shared_ptr<void>(std::move(service)));
        provide<T>(raw);
        return *raw;
    }
    template <class T>
    T* service() const {
        const std::size_t slot = detail::typeSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // The live single instance of a persistent class, per World.
    // A component instance is cleared by itself when that component is destroyed.
    template <class T>
    T* instance() const {
        return static_cast<T*>(instanceOf(detail::typeSlot<T>()));
    }
    template <class T>
    void setInstance(T* object) {
        const Component* owner = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) owner = object;
        const std::size_t slot = detail::typeSlot<T>();
        if (instances_.size() <= slot) instances_.resize(slot + 1, InstanceEntry{nullptr, nullptr});
        instances_[slot] = {object, owner};
    }
    template <class T>
    void clearInstance(T* object) {
        const std::size_t slot = detail::typeSlot<T>();
        if (slot < instances_.size() && instances_[slot].object == object)
            instances_[slot] = {nullptr, nullptr};
    }

    // Every component, in creation order (destroyed ones excluded).
    std::vector<Component*> allComponents() const;
    // The components of type T (or derived from it), in creation order; destroyed ones stay
    // until their destroy takes effect, so a caller skips isDestroyed() ones. Kept up to date
    // from the first call on, so asking often costs no walk over every component.
    template <class T>
    const std::vector<Component*>& componentsOf() const;

private:
    friend class Component;
    friend class GameObject;

    struct ScheduledCall {
        double due;
        std::uint64_t sequence;
        std::uint64_t componentId;
        std::string name;
        float interval;  // < 0: once
        std::function<void()> fn;
    };
    struct RunningRoutine {
        RoutineId id;
        std::uint64_t componentId;
        Routine routine;
        double resumeAt = 0;        // Seconds waits
        long long resumeFrame = 0;  // Frames waits
        long long armedFrame = 0;   // the frame of the wait: it never ends in that same frame
        bool stopped = false;       // stopped while running: its frame goes when it next waits
    };
    struct InstanceEntry {
        void* object;
        const Component* owner;  // the component behind object, if it is one
    };

    // Held while the World runs a hook outside a frame; destroys and scene loads asked for
    // meanwhile wait until the outermost one ends.
    class HookScope {
    public:
        explicit HookScope(World& world) : world_(world) { ++world_.hookDepth_; }
        ~HookScope() {
            if (--world_.hookDepth_ == 0) world_.settle();
        }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        World& world_;
    };

    bool deferring() const { return inFrame_ || hookDepth_ > 0; }
    // Outside any frame and hook: carries out waiting destroys, then a waiting scene load.
    void settle();
    // Destroyed, or on an object that is: such a component runs nothing any more.
    static bool isGone(const Component* c);
    // onDisable, onDestroy, and the end of its calls, routines and instance.
    void tearDown(Component* c);
    void registerComponent(Component* c);
    void awakeAndEnable(Component* c);
    void callOnEnable(Component* c);
    void callOnDisable(Component* c);
    void schedule(Component* c, std::string name, float delay, float interval, std::function<void()> fn);
    void cancelScheduled(std::uint64_t componentId, std::string_view name);
    bool isScheduled(std::uint64_t componentId, std::string_view name) const;
    RoutineId startRoutine(Component* c, Routine routine);
    void stopRoutine(std::uint64_t componentId, RoutineId id);
    void stopRoutinesOf(std::uint64_t componentId);
    // Resumes a routine until its next wait and records when it is due again.
    void step(RunningRoutine& r);
    void arm(RunningRoutine& r);
    // Drops a routine's frame, or flags it when that routine is running right now.
    void drop(RunningRoutine& r);
    void runPosted();
    void runStarts();
    void runUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*isDefault);
    void runScheduled();
    void runRoutines();
    void flushDestroys();
    void destroyNow(GameObject* object);
    void doLoadScene(const std::string& name);
    void* instanceOf(std::size_t slot) const;
    Component* componentById(std::uint64_t id) const;

    std::uint64_t seed_;
    Random random_;
    std::map<std::uint64_t, Random> streams_;
    Log log_;
    Input input_;
    Screen screen_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<ImageStore> images_;

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; torn-down ones go at the next flush
    // Not started, and active and enabled when last heard of (onEnable), so the start pass
    // visits these alone.
    std::vector<Component*> toStart_;
    // Subsequences of components_ in the same order, so each pass visits only what it may call:
    std::vector<Component*> updaters_;      // started, update() not known to be the default
    std::vector<Component*> lateUpdaters_;  // started, lateUpdate() not known to be the default
    // Objects taken out by the flush that is running, freed at its end once no list holds
    // their components.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::unordered_map<std::uint64_t, Component*> componentsById_;
    std::vector<std::uint64_t> pendingDestroy_;           // object ids
    std::vector<std::uint64_t> pendingComponentDestroy_;  // component ids
    std::vector<Component*> deferredAwake_;               // while a scene builder runs
    std::uint64_t nextId_ = 1;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    bool building_ = false;
    int hookDepth_ = 0;

    std::vector<ScheduledCall> scheduled_;
    std::uint64_t scheduleSequence_ = 0;
    // Boxed so a routine stays put while the ones it starts are appended.
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<RoutineId> runningRoutines_;  // resumed and not yet suspended, innermost last
    RoutineId nextRoutineId_ = 1;

    double time_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    bool inFrame_ = false;

    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    struct Poller {
        std::string name;
        std::function<void()> poll;
        std::function<PollerState()> state;
    };
    std::vector<Poller> pollers_;
    // While the pollers run: the list as it was when the pass began, taken over by the first
    // poller added or removed meanwhile, so the pass runs exactly the pollers it began with.
    bool polling_ = false;
    std::optional<std::vector<Poller>> pollPass_;
    void changePollers();
    long long activity_ = 0;
    // Moves whenever what findComponent answers may change (components added or destroyed,
    // objects activated, deactivated or moved); the answers it has given, by type slot.
    long long lookupVersion_ = 0;
    struct Found {
        long long version;
        void* component;
    };
    mutable std::vector<Found> found_;
    // componentsOf's lists by type slot, each with the test that picks its members.
    struct Tracked {
        bool (*matches)(const Component*) = nullptr;
        std::vector<Component*> list;
    };
    mutable std::vector<Tracked> tracked_;
    bool lastFrameQuiet_ = false;

    std::vector<void*> services_;  // by type slot
    std::vector<std::shared_ptr<void>> ownedServices_;
    std::vector<InstanceEntry> instances_;  // by type slot; a null object is none
};

template <class T>
const std::vector<Component*>& World::componentsOf() const {
    const std::size_t slot = detail::typeSlot<T>();
    if (tracked_.size() <= slot) tracked_.resize(slot + 1);
    Tracked& t = tracked_[slot];
    if (!t.matches) {
        t.matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        for (Component* c : components_)
            if (t.matches(c)) t.list.push_back(c);
    }
    return t.list;
}

template <class T>
T* World::findComponent(bool includeInactive) const {
    // The answer stands until a component is added or destroyed or an object's activity
    // changes; a controller looked up every frame costs one walk per such change.
    const std::size_t slot = 2 * detail::typeSlot<T>() + (includeInactive ? 1 : 0);
    if (found_.size() <= slot) found_.resize(slot + 1, Found{-1, nullptr});
    if (found_[slot].version == lookupVersion_) return static_cast<T*>(found_[slot].component);
    T* answer = nullptr;
    for (auto* c : components_)
        if (!isGone(c))
            if (auto* t = dynamic_cast<T*>(c))
                if (includeInactive || c->gameObject().activeInHierarchy()) {
                    answer = t;
                    break;
                }
    found_[slot] = {lookupVersion_, answer};
    return answer;
}

}  // namespace zc
