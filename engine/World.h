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
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Screen.h"

namespace zc {

class Camera;
class ImageStore;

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
    // Takes effect at the end of the frame (at once when called outside a frame).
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
    // Inside a frame the load happens at its end; outside, at once. Unknown names are logged.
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

    // ---- device ----
    Random& random() { return random_; }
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
    void removeFramePoller(std::string_view name);

    // Non-owning service pointers by type (preference store, room service, ...).
    template <class T>
    void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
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
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The live single instance of a persistent class, per World.
    template <class T>
    T* instance() const { return static_cast<T*>(instanceOf(std::type_index(typeid(T)))); }
    template <class T>
    void setInstance(T* object) { instances_[std::type_index(typeid(T))] = object; }
    template <class T>
    void clearInstance(T* object) {
        auto it = instances_.find(std::type_index(typeid(T)));
        if (it != instances_.end() && it->second == object) instances_.erase(it);
    }

    // Every component, in creation order (destroyed ones excluded).
    std::vector<Component*> allComponents() const;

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
        double resumeAt = 0;      // Seconds waits
        long long resumeFrame = 0;  // Frames waits
        bool justStarted = true;
    };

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
    void runPosted();
    void runStarts();
    void runScheduled();
    void runRoutines();
    void flushDestroys();
    void destroyNow(GameObject* object);
    void doLoadScene(const std::string& name);
    void* instanceOf(std::type_index type) const;
    Component* componentById(std::uint64_t id) const;

    Random random_;
    Log log_;
    Input input_;
    Screen screen_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<ImageStore> images_;

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null after destroy until compaction
    std::unordered_map<std::uint64_t, Component*> componentsById_;
    std::vector<std::uint64_t> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> deferredAwake_;  // while a scene builder runs
    std::uint64_t nextId_ = 1;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    bool building_ = false;

    std::vector<ScheduledCall> scheduled_;
    std::uint64_t scheduleSequence_ = 0;
    std::vector<RunningRoutine> routines_;
    RoutineId nextRoutineId_ = 1;

    double time_ = 0;
    float deltaTime_ = 0;
    long long frame_ = 0;
    bool inFrame_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::pair<std::string, std::function<void()>>> pollers_;

    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> ownedServices_;
    std::unordered_map<std::type_index, void*> instances_;
};

template <class T>
T* World::findComponent(bool includeInactive) const {
    for (auto* c : components_)
        if (c && !c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c))
                if (includeInactive || c->gameObject().activeInHierarchy()) return t;
    return nullptr;
}

}  // namespace zc
