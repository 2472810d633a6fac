#include "engine/World.h"

#include <algorithm>
#include <atomic>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ImageStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace zc {

World::World(std::optional<std::uint64_t> seed)
    : seed_(seed ? *seed : Random::osSeed()),
      random_(seed_),
      platform_(std::make_unique<Platform>()),
      images_(std::make_unique<ImageStore>(*this)) {}

World::~World() {
    // Tear down as a scene unload would, so components see onDisable/onDestroy. The depth is
    // never given back: whatever those hooks destroy joins this flush, and nothing loads.
    ++hookDepth_;
    for (GameObject* root : std::vector<GameObject*>(roots_)) destroy(root);
    flushDestroys();
    pendingScene_.reset();
    routines_.clear();
    // Members are destroyed in reverse order of declaration, which would keep images_ alive after
    // objects_ and the others declared below it; resetting it here makes it go before them.
    images_.reset();
}

Random& World::stream(std::uint64_t tag) {
    auto it = streams_.find(tag);
    if (it == streams_.end()) it = streams_.emplace(tag, Random(Random::streamSeed(seed_, tag))).first;
    return it->second;
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), nextId_++);
    GameObject* raw = object.get();
    objects_.emplace(raw->id(), std::move(object));
    ++activity_;
    raw->parent_ = parent;
    raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    (parent ? parent->children_ : roots_).push_back(raw);
    return raw;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    // Taken first: the copy may be placed under the original itself.
    const std::vector<GameObject*> children = original.children_;
    GameObject* copy = createObject(original.name(), parent);
    copy->tag = original.tag;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localRotation = original.transform_.localRotation;
    copy->transform_.localScale = original.transform_.localScale;
    // Build inactive so every component is in place before any of them wakes.
    copy->active_ = false;
    copy->activeInHierarchy_ = false;
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        auto cloned = c->clone();
        if (!cloned) {
            log_.warn("instantiate: a component of " + original.name() + " cannot be cloned");
            continue;
        }
        Component* raw = cloned.get();
        raw->owner_ = copy;
        copy->components_.push_back(std::move(cloned));
        copy->componentsChanged();
        registerComponent(raw);
    }
    for (const GameObject* child : children)
        if (!child->destroyed_) instantiate(*child, copy);
    copy->setActive(original.active_);
    return copy;
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // Mark the subtree now so lookups, updates, calls and routines skip it from here on.
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyed_ = true;
        for (GameObject* c : o->children_) mark(c);
    };
    mark(object);
    ++lookupVersion_;
    pendingDestroy_.push_back(object->id());
    settle();
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    if (component->owner_) component->owner_->componentsChanged();
    ++lookupVersion_;
    pendingComponentDestroy_.push_back(component->id_);
    settle();
}

bool World::isGone(const Component* c) {
    return c->destroyed_ || !c->owner_ || c->owner_->destroyed_;
}

void World::tearDown(Component* c) {
    if (c->tornDown_) return;
    c->tornDown_ = true;
    c->destroyed_ = true;
    if (c->owner_) c->owner_->componentsChanged();
    callOnDisable(c);
    if (c->awoken_) c->onDestroy();
    cancelScheduled(c->id_, {});
    stopRoutinesOf(c->id_);
    for (InstanceEntry& entry : instances_)
        if (entry.owner == c) entry = {nullptr, nullptr};
}

void World::settle() {
    if (deferring()) return;
    // Hooks run by the flush defer what they destroy into this same flush.
    ++hookDepth_;
    flushDestroys();
    --hookDepth_;
    if (pendingScene_) {
        // The name is taken out before loading, because the load's own HookScope calls settle
        // again when it ends. If an awake in scene A asks for scene B, that request is in
        // pendingScene_ by then and the inner settle loads B.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        doLoadScene(name);
    }
}

void World::destroyNow(GameObject* object) {
    object->destroyed_ = true;
    // Children first, so a parent's onDestroy can still rely on nothing below it firing later.
    for (GameObject* child : std::vector<GameObject*>(object->children_)) destroyNow(child);
    // By index: an onDestroy may add a component, which is then torn down too.
    for (std::size_t i = 0; i < object->components_.size(); ++i) tearDown(object->components_[i].get());
    // Every one is torn down now; the flush drops them from the lists before they are freed.
    for (auto& c : object->components_) componentsById_.erase(c->id_);
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    deferredAwake_.erase(std::remove_if(deferredAwake_.begin(), deferredAwake_.end(),
                                        [&](Component* c) { return &c->gameObject() == object; }),
                         deferredAwake_.end());
    auto owned = objects_.find(object->id());
    graveyard_.push_back(std::move(owned->second));
    objects_.erase(owned);
}

void World::flushDestroys() {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
    ++activity_;
    ++lookupVersion_;
    // Ids, not pointers: an earlier destroy in the same flush may already have taken one.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        const auto components = std::exchange(pendingComponentDestroy_, {});
        for (std::uint64_t id : components)
            if (Component* c = componentById(id)) tearDown(c);
        const auto objects = std::exchange(pendingDestroy_, {});
        for (std::uint64_t id : objects) {
            // Already gone when a destroyed ancestor took it along.
            auto alive = objects_.find(id);
            if (alive != objects_.end()) destroyNow(alive->second.get());
        }
    }
    const auto tornDown = [](const Component* c) { return c->tornDown_; };
    std::erase_if(components_, tornDown);
    std::erase_if(toStart_, tornDown);
    std::erase_if(updaters_, tornDown);
    std::erase_if(lateUpdaters_, tornDown);
    for (Tracked& t : tracked_) std::erase_if(t.list, tornDown);
    graveyard_.clear();
    // A hook of this flush may have looked up a component that went later in it.
    ++lookupVersion_;
}

GameObject* World::findObject(std::string_view name) const {
    std::function<GameObject*(GameObject*)> search = [&](GameObject* o) -> GameObject* {
        if (o->destroyed_) return nullptr;
        if (o->name() == name) return o;
        for (GameObject* c : o->children_)
            if (GameObject* f = search(c)) return f;
        return nullptr;
    };
    for (GameObject* r : roots_)
        if (GameObject* f = search(r)) return f;
    return nullptr;
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->destroyed_) return;
        if (o->tag == tag) out.push_back(o);
        for (GameObject* c : o->children_) walk(c);
    };
    for (GameObject* r : roots_) walk(r);
    return out;
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // doLoadScene reads the persistent flag on roots only, so a child has to leave its parent
    // before the flag has an effect.
    if (object->parent_) object->setParent(nullptr, true);
    object->persistent_ = true;
}

std::vector<Component*> World::allComponents() const {
    std::vector<Component*> out;
    for (Component* c : components_)
        if (!c->destroyed_) out.push_back(c);
    return out;
}

Component* World::componentById(std::uint64_t id) const {
    auto it = componentsById_.find(id);
    return it == componentsById_.end() ? nullptr : it->second;
}

void* World::instanceOf(std::size_t slot) const {
    return slot < instances_.size() ? instances_[slot].object : nullptr;
}

std::size_t detail::nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------- component hooks

void World::registerComponent(Component* c) {
    c->id_ = nextId_++;
    c->createdFrame_ = frame_;
    components_.push_back(c);
    for (Tracked& t : tracked_)
        if (t.matches && t.matches(c)) t.list.push_back(c);
    ++activity_;
    componentsById_[c->id_] = c;
    ++lookupVersion_;
}

void World::awakeAndEnable(Component* c) {
    if (c->awoken_ || isGone(c)) return;
    // While a builder runs, waking is only queued, once per component, and awoken_ stays false;
    // doLoadScene calls back here when building_ is off again.
    if (building_) {
        if (std::find(deferredAwake_.begin(), deferredAwake_.end(), c) == deferredAwake_.end())
            deferredAwake_.push_back(c);
        return;
    }
    HookScope scope(*this);
    c->awoken_ = true;
    c->awake();
    // awake may have destroyed or hidden its own object (a duplicate single instance does).
    if (c->enabled_ && !isGone(c) && c->gameObject().activeInHierarchy()) callOnEnable(c);
}

void World::callOnEnable(Component* c) {
    if (c->enabledCalled_ || isGone(c) || !c->awoken_) return;
    c->enabledCalled_ = true;
    // Active and enabled from here on: the start pass is to look at it.
    if (!c->started_) toStart_.push_back(c);
    c->onEnable();
}

// There is no isGone check, unlike in callOnEnable: tearDown marks the component destroyed first
// and still needs onDisable to run. enabledCalled_ keeps the two hooks paired.
void World::callOnDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->onDisable();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log_.error("loadScene: no scene named " + std::string(name));
        return;
    }
    // pendingScene_ holds one name, so of several requests in the same frame the last one wins.
    if (deferring())
        pendingScene_ = std::string(name);
    else
        doLoadScene(std::string(name));
}

void World::doLoadScene(const std::string& name) {
    // Held to the end, so what the new scene's awake destroys or loads waits for the wake-up.
    HookScope scope(*this);
    ++activity_;
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->persistent_) destroy(root);
    flushDestroys();
    activeScene_ = name;
    building_ = true;
    scenes_.at(name)(*this);
    building_ = false;
    // Wake what the builder made, in creation order, now that every reference is set.
    while (!deferredAwake_.empty()) {
        auto batch = std::move(deferredAwake_);
        deferredAwake_.clear();
        for (Component* c : batch)
            if (componentsById_.count(c->id_) && c->gameObject().activeInHierarchy()) awakeAndEnable(c);
    }
}

// ---------------------------------------------------------------- scheduled calls

void World::schedule(Component* c, std::string name, float delay, float interval, std::function<void()> fn) {
    ++activity_;
    scheduled_.push_back({time_ + std::max(0.0f, delay), scheduleSequence_++, c->id_, std::move(name),
                          interval, std::move(fn)});
}

void World::cancelScheduled(std::uint64_t componentId, std::string_view name) {
    std::erase_if(scheduled_, [&](const ScheduledCall& s) {
        return s.componentId == componentId && (name.empty() || s.name == name);
    });
}

bool World::isScheduled(std::uint64_t componentId, std::string_view name) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const ScheduledCall& s) {
        return s.componentId == componentId && (name.empty() || s.name == name);
    });
}

void World::runScheduled() {
    // Calls scheduled while these run wait for a later frame, even with no delay.
    const std::uint64_t horizon = scheduleSequence_;
    for (;;) {
        auto best = scheduled_.end();
        for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
            if (it->due > time_ || it->sequence >= horizon) continue;
            if (best == scheduled_.end() || it->due < best->due ||
                (it->due == best->due && it->sequence < best->sequence))
                best = it;
        }
        if (best == scheduled_.end()) return;
        ScheduledCall call = std::move(*best);
        scheduled_.erase(best);
        Component* c = componentById(call.componentId);
        if (!c || isGone(c)) continue;
        ++activity_;
        if (call.interval >= 0) {
            scheduled_.push_back({call.due + call.interval, scheduleSequence_++, call.componentId, call.name,
                                  call.interval, call.fn});
        }
        call.fn();
    }
}

std::optional<double> World::nextTimedEvent() const {
    std::optional<double> next;
    for (const auto& s : scheduled_)
        if (!next || s.due < *next) next = s.due;
    for (const auto& r : routines_) {
        // Waits by frames or on a condition have no clock time and are left out. The result may
        // lie before time_ when something is overdue.
        if (r->routine.done() || r->stopped || r->routine.wait().kind != RoutineWait::Kind::Seconds) continue;
        if (!next || r->resumeAt < *next) next = r->resumeAt;
    }
    return next;
}

// ---------------------------------------------------------------- idle frames

namespace {
// A due moment this close after a frame's time counts as reached by that frame.
constexpr double kWakeMargin = 1e-3;
}  // namespace

bool World::canSkipFrame() const {
    if (!lastFrameQuiet_ || !input_.quiet() || pendingScene_ || !pendingDestroy_.empty() ||
        !pendingComponentDestroy_.empty())
        return false;
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) return false;
    }
    for (const Component* c : toStart_)
        if (!c->started_ && c->isActiveAndEnabled()) return false;
    for (const auto& r : routines_)
        if (!r->routine.done() && !r->stopped && r->routine.wait().kind != RoutineWait::Kind::Seconds)
            return false;
    for (const auto* list : {&updaters_, &lateUpdaters_})
        for (const Component* c : *list)
            if (!c->alwaysIdle_ && c->started_ && c->isActiveAndEnabled() && !c->idle()) return false;
    for (const Poller& p : pollers_)
        if (p.state && !p.state().idle) return false;
    return true;
}

std::optional<double> World::nextWake() const {
    std::optional<double> next = nextTimedEvent();
    const auto earlier = [&](std::optional<double> at) {
        if (at && (!next || *at < *next)) next = at;
    };
    for (const auto* list : {&updaters_, &lateUpdaters_})
        for (const Component* c : *list)
            if (!c->alwaysIdle_ && c->started_ && c->isActiveAndEnabled()) earlier(c->wakeAt());
    for (const Poller& p : pollers_)
        if (p.state) earlier(p.state().wakeAt);
    return next;
}

long long stepsBefore(double from, float step, double at, long long limit) {
    double t = from;
    long long steps = 0;
    while (steps < limit) {
        t += step;
        if (t >= at - kWakeMargin) break;
        ++steps;
    }
    return steps;
}

long long World::framesBefore(double at, float dtSeconds, long long limit) const {
    return stepsBefore(time_, std::max(0.0f, dtSeconds) * timeScale, at, limit);
}

void World::skipFrames(long long frames, float dtSeconds) {
    if (frames <= 0) return;
    // In the order the passes would have called them.
    std::vector<Component*> told;
    for (const auto* list : {&updaters_, &lateUpdaters_})
        for (Component* c : *list)
            if (!c->told_ && c->started_ && c->isActiveAndEnabled()) {
                c->told_ = true;
                told.push_back(c);
            }
    for (Component* c : told) c->told_ = false;
    for (long long i = 0; i < frames; ++i) {
        ++frame_;
        deltaTime_ = std::max(0.0f, dtSeconds) * timeScale;
        time_ += deltaTime_;
        for (Component* c : told) c->stepSkippedFrame();
    }
    for (Component* c : told) c->framesSkipped(frames);
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component* c, Routine routine) {
    if (!routine || isGone(c)) return 0;
    if (!c->gameObject().activeInHierarchy()) {
        log_.warn("startRoutine: object " + c->gameObject().name() + " is inactive");
        return 0;
    }
    HookScope scope(*this);
    const RoutineId id = nextRoutineId_++;
    routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{id, c->id_, std::move(routine)}));
    step(*routines_.back());  // runs to the first wait now
    return id;
}

void World::step(RunningRoutine& r) {
    ++activity_;
    runningRoutines_.push_back(r.id);
    r.routine.resume();
    runningRoutines_.pop_back();
    if (r.stopped)
        r.routine = Routine();
    else if (!r.routine.done())
        arm(r);
}

void World::arm(RunningRoutine& r) {
    RoutineWait& w = r.routine.wait();
    r.resumeAt = 0;
    r.resumeFrame = 0;
    r.armedFrame = frame_;
    // Armed in frame 10, Frames 3 gives resumeFrame 13, Frames 0 is raised to 1 and gives 11, and
    // None gives 11. Until sets neither field and is asked anew each frame.
    if (w.kind == RoutineWait::Kind::Seconds) r.resumeAt = time_ + std::max(0.0f, w.seconds);
    if (w.kind == RoutineWait::Kind::Frames) r.resumeFrame = frame_ + std::max(1, w.frames);
    if (w.kind == RoutineWait::Kind::None) r.resumeFrame = frame_ + 1;
}

void World::drop(RunningRoutine& r) {
    // Destroying the frame of a coroutine that is still executing would pull its stack away.
    if (std::find(runningRoutines_.begin(), runningRoutines_.end(), r.id) != runningRoutines_.end())
        r.stopped = true;
    else
        r.routine = Routine();
}

void World::stopRoutine(std::uint64_t componentId, RoutineId id) {
    // Entries are emptied, not erased, because runRoutines may be walking routines_ by index; its
    // final sweep removes them.
    for (auto& r : routines_)
        if (r->id == id && r->componentId == componentId) drop(*r);
}

void World::stopRoutinesOf(std::uint64_t componentId) {
    for (auto& r : routines_)
        if (r->componentId == componentId) drop(*r);
}

void World::runRoutines() {
    // Index loop over the routines there were at the start: those started now wait a frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.routine.done() || r.stopped || frame_ <= r.armedFrame) continue;
        Component* c = componentById(r.componentId);
        if (!c || isGone(c)) {
            r.routine = Routine();
            continue;
        }
        const RoutineWait& w = r.routine.wait();
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds:
                ready = time_ >= r.resumeAt;
                break;
            case RoutineWait::Kind::Frames:
            case RoutineWait::Kind::None:
                ready = frame_ >= r.resumeFrame;
                break;
            case RoutineWait::Kind::Until:
                // The condition is the routine's own code: it may stop the routine too.
                runningRoutines_.push_back(r.id);
                ready = !w.until || w.until();
                runningRoutines_.pop_back();
                if (r.stopped) {
                    r.routine = Routine();
                    continue;
                }
                break;
        }
        if (ready) step(r);
    }
    std::erase_if(routines_, [](const auto& r) { return r->routine.done(); });
}

// ---------------------------------------------------------------- threads

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void World::changePollers() {
    if (!polling_ || pollPass_) return;
    // The running poller's function stays where it is: the moved vector keeps its storage.
    pollPass_.emplace(std::move(pollers_));
    pollers_ = *pollPass_;
}

void World::addFramePoller(std::string name, std::function<void()> poll) {
    removeFramePoller(name);
    changePollers();
    pollers_.push_back({std::move(name), std::move(poll), {}});
}

void World::removeFramePoller(std::string_view name) {
    const auto named = [&](const Poller& p) { return p.name == name; };
    if (std::none_of(pollers_.begin(), pollers_.end(), named)) return;
    changePollers();
    std::erase_if(pollers_, named);
}

void World::setFramePollerState(std::string_view name, std::function<PollerState()> state) {
    for (Poller& p : pollers_)
        if (p.name == name) p.state = std::move(state);
}

void World::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    if (!batch.empty()) ++activity_;
    for (auto& fn : batch) fn();
    polling_ = true;
    for (std::size_t i = 0;; ++i) {
        auto& pass = pollPass_ ? *pollPass_ : pollers_;
        if (i >= pass.size()) break;
        pass[i].poll();
    }
    polling_ = false;
    pollPass_.reset();
}

// ---------------------------------------------------------------- the frame

void World::runStarts() {
    if (toStart_.empty()) return;
    // In creation order, as if every component were visited: one that an earlier start()
    // enables still starts in this pass when it comes later in that order.
    const auto byCreation = [](const Component* a, const Component* b) { return a->id_ < b->id_; };
    std::sort(toStart_.begin(), toStart_.end(), byCreation);
    std::size_t sorted = toStart_.size();
    for (std::size_t i = 0; i < toStart_.size();) {
        Component* c = toStart_[i];
        if (!c->started_ && c->createdFrame_ < frame_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            ++activity_;
            // Into the per-frame passes, in creation order; only started ones ever run there.
            for (auto* list : {&updaters_, &lateUpdaters_})
                list->insert(std::upper_bound(list->begin(), list->end(), c, byCreation), c);
            c->start();
        }
        ++i;
        if (toStart_.size() > sorted) {
            // Enabled by that start(): those later in creation order are still ahead of us.
            std::sort(toStart_.begin() + std::ptrdiff_t(sorted), toStart_.end(), byCreation);
            std::inplace_merge(toStart_.begin(), toStart_.begin() + std::ptrdiff_t(sorted), toStart_.end(),
                               byCreation);
            i = std::size_t(std::upper_bound(toStart_.begin(), toStart_.end(), c, byCreation) -
                            toStart_.begin());
            sorted = toStart_.size();
        }
    }
    // Kept: the ones created this frame and the ones enabled too late in this pass. One that
    // is inactive or disabled now comes back with its next onEnable.
    std::erase_if(toStart_, [](const Component* c) { return c->started_ || !c->isActiveAndEnabled(); });
    toStart_.erase(std::unique(toStart_.begin(), toStart_.end()), toStart_.end());
}

void World::runUpdates(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*isDefault) {
    // Those added meanwhile wait for the next frame (they have not started either).
    const std::size_t count = list.size();
    bool defaults = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        (c->*hook)();
        defaults = defaults || c->*isDefault;
    }
    if (defaults) std::erase_if(list, [isDefault](const Component* c) { return c->*isDefault; });
}

void World::tick(float dtSeconds) {
    const long long activityBefore = activity_;
    inFrame_ = true;
    ++frame_;
    deltaTime_ = std::max(0.0f, dtSeconds) * timeScale;
    time_ += deltaTime_;

    runPosted();
    ui::dispatchPointer(*this);
    runStarts();
    runScheduled();

    runUpdates(updaters_, &Component::update, &Component::noUpdate_);
    runRoutines();
    runUpdates(lateUpdaters_, &Component::lateUpdate, &Component::noLateUpdate_);

    flushDestroys();
    inFrame_ = false;
    settle();  // the scene load asked for during the frame
    lastFrameQuiet_ = activity_ == activityBefore && input_.quiet();
    input_.endFrame();
}

// ---------------------------------------------------------------- device

Camera* World::mainCamera() const {
    Camera* first = nullptr;
    for (Component* c : componentsOf<Camera>()) {
        if (c->destroyed_) continue;
        auto* cam = static_cast<Camera*>(c);
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

namespace {

// Hierarchy order is drawing order, so among equal sorting orders the last match wins.
void topCollider(GameObject* o, Vec2 worldPoint, GameObject*& best, int& bestOrder) {
    if (o->isDestroyed() || !o->activeSelf()) return;
    if (auto* box = o->getComponent<BoxCollider2D>();
        box && box->isActiveAndEnabled() && box->containsWorldPoint(worldPoint)) {
        auto* sprite = o->getComponent<SpriteRenderer>();
        const int order = sprite ? sprite->sortingOrder : 0;
        if (!best || order >= bestOrder) {
            best = o;
            bestOrder = order;
        }
    }
    for (GameObject* c : o->children()) topCollider(c, worldPoint, best, bestOrder);
}

}  // namespace

GameObject* World::hitTest(Vec2 worldPoint) const {
    GameObject* best = nullptr;
    int bestOrder = 0;
    for (GameObject* r : roots_) topCollider(r, worldPoint, best, bestOrder);
    return best;
}

}  // namespace zc
