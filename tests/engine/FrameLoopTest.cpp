// The frame loop's bookkeeping: the cached active-in-hierarchy flag, components that join or
// leave the per-frame passes in the middle of a frame, and the questions a headless driver asks
// before it leaves idle frames out.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "tests/engine/HookRecorder.h"

namespace zc::test {
namespace {

using Hooks = std::vector<std::string>;

// The flag each object would have by walking its parent chain.
bool walkedActive(const GameObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

class FrameLoopTest : public ::testing::Test {
protected:
    HookLog log;
    World world{1};
};

TEST_F(FrameLoopTest, CachedActiveFlagFollowsActivationAndReparenting) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b", a);
    GameObject* c = world.createObject("c", b);
    GameObject* other = world.createObject("other");
    const std::vector<GameObject*> all{a, b, c, other};
    const auto agrees = [&] {
        for (const GameObject* o : all)
            if (o->activeInHierarchy() != walkedActive(o)) return false;
        return true;
    };
    // Each step changes one flag or one parent; after every one the cache must agree.
    const std::vector<std::function<void()>> steps{
        [&] { a->setActive(false); },
        [&] { b->setActive(false); },
        [&] { a->setActive(true); },   // b still hides c
        [&] { c->setParent(other); },  // out from under the hidden b
        [&] { other->setActive(false); },
        [&] { c->setParent(a, true); },  // back under an active parent
        [&] { b->setParent(other); },    // an inactive subtree under an inactive one
        [&] { other->setActive(true); },
        [&] { b->setActive(true); },
        [&] { c->setParent(b); },
        [&] { c->setParent(nullptr); },  // to the root
        [&] { world.createObject("d", b)->setActive(false); },
    };
    ASSERT_TRUE(agrees());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        EXPECT_TRUE(agrees()) << "after step " << i;
    }
    GameObject* d = b->find("d");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->activeInHierarchy());
    // A child made under an inactive parent starts inactive in the hierarchy.
    b->setActive(false);
    EXPECT_FALSE(world.createObject("e", b)->activeInHierarchy());
}

TEST_F(FrameLoopTest, ACopyTakesItsOriginalsActiveState) {
    GameObject* parent = world.createObject("parent");
    GameObject* child = world.createObject("child", parent);
    child->addComponent<Recorder>(log, "r");
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log.of("r"), (Hooks{"awake", "onEnable", "onDisable"}));

    GameObject* copy = world.instantiate(*parent);
    EXPECT_FALSE(copy->activeInHierarchy());
    parent->setActive(true);
    GameObject* live = world.instantiate(*parent);
    EXPECT_TRUE(live->activeInHierarchy());
    EXPECT_TRUE(live->child(0)->activeInHierarchy());
}

TEST_F(FrameLoopTest, ComponentsAddedOrDestroyedMidFrameKeepTheFrameOrder) {
    GameObject* o = world.createObject("o");
    auto* first = o->addComponent<Recorder>(log, "first");
    o->addComponent<Recorder>(log, "second");
    auto* third = o->addComponent<Recorder>(log, "third");
    world.tick(0.1f);
    log.clear();

    // In this frame the first destroys the third and adds a fourth: the third is skipped from
    // then on and torn down at the frame's end; the fourth wakes at once and starts next frame,
    // after the others' order.
    bool once = true;
    first->onUpdate = [&](Recorder&) {
        if (!once) return;
        once = false;
        world.destroy(third);
        o->addComponent<Recorder>(log, "fourth");
    };
    world.tick(0.1f);
    EXPECT_EQ(log.all(),
              (Hooks{"first.update", "fourth.awake", "fourth.onEnable", "second.update", "first.lateUpdate",
                     "second.lateUpdate", "third.onDisable", "third.onDestroy"}));
    log.clear();
    world.tick(0.1f);
    EXPECT_EQ(log.all(), (Hooks{"fourth.start", "first.update", "second.update", "fourth.update",
                                "first.lateUpdate", "second.lateUpdate", "fourth.lateUpdate"}));
}

// Starts in creation order as if every component were visited: one enabled by an earlier
// start() in the same pass starts in it when it comes later in that order, and waits for the
// next frame when it comes earlier.
class Starter : public Component {
public:
    Starter(HookLog& log, std::string who) : log_(log), who_(std::move(who)) {}
    std::function<void()> onStart;

protected:
    void start() override {
        log_.add(who_, "start", world().frameCount());
        if (onStart) onStart();
    }

private:
    HookLog& log_;
    std::string who_;
};

TEST_F(FrameLoopTest, AStartThatEnablesAnotherKeepsTheCreationOrder) {
    GameObject* o = world.createObject("o");
    auto* early = o->addComponent<Starter>(log, "early");
    auto* middle = o->addComponent<Starter>(log, "middle");
    auto* late = o->addComponent<Starter>(log, "late");
    early->setEnabled(false);
    late->setEnabled(false);
    middle->onStart = [&] {
        early->setEnabled(true);  // before it in creation order: next frame
        late->setEnabled(true);   // after it: this pass
    };
    world.tick(0.1f);
    world.tick(0.1f);
    EXPECT_EQ(log.all(), (Hooks{"middle.start", "late.start", "early.start"}));
    EXPECT_EQ(log.firstFrame("late", "start"), 1);
    EXPECT_EQ(log.firstFrame("early", "start"), 2);
}

class Marker : public Component {};

// findComponent remembers its answers; each change that can alter one must be seen.
TEST_F(FrameLoopTest, FindComponentFollowsAddsDestroysAndActivity) {
    GameObject* hidden = world.createObject("hidden");
    hidden->setActive(false);
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    EXPECT_EQ(world.findComponent<Marker>(), nullptr);
    auto* inHidden = hidden->addComponent<Marker>();
    EXPECT_EQ(world.findComponent<Marker>(), nullptr);
    EXPECT_EQ(world.findComponent<Marker>(true), inHidden);
    auto* onA = a->addComponent<Marker>();
    auto* onB = b->addComponent<Marker>();
    EXPECT_EQ(world.findComponent<Marker>(), onA);
    a->setActive(false);
    EXPECT_EQ(world.findComponent<Marker>(), onB);
    a->setActive(true);
    EXPECT_EQ(world.findComponent<Marker>(), onA);
    a->setParent(hidden);
    EXPECT_EQ(world.findComponent<Marker>(), onB);
    a->setParent(nullptr);
    EXPECT_EQ(world.findComponent<Marker>(), onA);
    world.destroy(onA);  // outside a frame: at once
    EXPECT_EQ(world.findComponent<Marker>(), onB);
    hidden->setActive(true);
    EXPECT_EQ(world.findComponent<Marker>(), inHidden);
    // Inside a frame the destroyed one is skipped from the call on, and the answer after the
    // frame's end is no freed component.
    b->addComponent<Recorder>(log, "r")->onUpdate = [&](Recorder&) {
        if (!hidden) return;
        world.destroy(hidden);
        hidden = nullptr;
        EXPECT_EQ(world.findComponent<Marker>(), onB);
    };
    world.tick(0.1f);
    world.tick(0.1f);
    EXPECT_EQ(world.findComponent<Marker>(), onB);
    EXPECT_EQ(world.findComponent<Marker>(true), onB);
}

// Counts its calls; update only, so lateUpdate is the default and drops out of its pass.
class UpdateCounter : public Component {
public:
    int updates = 0;
    long long skipped = 0;
    bool busy = false;
    std::optional<double> wake;

protected:
    void update() override { ++updates; }
    void framesSkipped(long long frames) override { skipped += frames; }
    bool idle() const override { return !busy; }
    std::optional<double> wakeAt() const override { return wake; }
};

TEST_F(FrameLoopTest, IdleFramesAreOnlyThoseInWhichNothingCanHappen) {
    GameObject* o = world.createObject("o");
    auto* counter = o->addComponent<UpdateCounter>();
    world.tick(0.1f);  // starts it: a busy frame
    EXPECT_FALSE(world.canSkipFrame()) << "the frame after a busy one runs";
    world.tick(0.1f);
    EXPECT_TRUE(world.canSkipFrame());

    counter->busy = true;
    EXPECT_FALSE(world.canSkipFrame());
    counter->busy = false;

    world.post([] {});
    EXPECT_FALSE(world.canSkipFrame());
    world.tick(0.1f);
    world.tick(0.1f);
    ASSERT_TRUE(world.canSkipFrame());

    world.input().feedPointerDown({1, 1});
    EXPECT_FALSE(world.canSkipFrame());
    world.tick(0.1f);
    world.input().feedPointerUp({1, 1});
    world.tick(0.1f);
    world.tick(0.1f);
    ASSERT_TRUE(world.canSkipFrame());

    // A component of an object created now must start first.
    GameObject* later = world.createObject("later");
    later->addComponent<UpdateCounter>();
    EXPECT_FALSE(world.canSkipFrame());
    world.tick(0.1f);
    world.tick(0.1f);
    ASSERT_TRUE(world.canSkipFrame());
    // ...but one on a hidden object holds nothing up.
    later->setActive(false);
    later->addComponent<UpdateCounter>();
    world.tick(0.1f);
    EXPECT_TRUE(world.canSkipFrame());
}

TEST_F(FrameLoopTest, SkippedFramesAddUpLikeTicksAndStopBeforeTheNextWake) {
    World ticked{1};
    World skipped{1};
    GameObject* o = skipped.createObject("o");
    auto* counter = o->addComponent<UpdateCounter>();
    skipped.tick(1.0f / 60);
    ticked.tick(1.0f / 60);
    counter->wake = 1.0;
    EXPECT_EQ(skipped.nextWake(), 1.0);

    const float dt = 1.0f / 60;
    const long long frames = skipped.framesBefore(*skipped.nextWake(), dt, 1000);
    // 59 frames bring the clock to 1.0 (within rounding): the one that reaches it must run.
    EXPECT_EQ(frames, 58);
    skipped.skipFrames(frames, dt);
    for (long long i = 0; i < frames; ++i) ticked.tick(dt);
    EXPECT_EQ(skipped.frameCount(), ticked.frameCount());
    EXPECT_EQ(skipped.time(), ticked.time());  // the same float sums, not a product
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(counter->skipped, frames) << "told once, of every frame left out";
    EXPECT_EQ(skipped.framesBefore(1.0, dt, 1000), 0);
    EXPECT_EQ(skipped.framesBefore(100.0, dt, 7), 7);

    // A scheduled call and a timed wait are wakes too, the earliest first.
    skipped.tick(dt);
    EXPECT_EQ(skipped.nextWake(), 1.0);
    counter->wake.reset();
    EXPECT_EQ(skipped.nextWake(), std::nullopt);
    counter->invoke("later", 5.0f, [] {});
    EXPECT_NEAR(*skipped.nextWake(), skipped.time() + 5.0, 1e-6);
}

TEST_F(FrameLoopTest, PollersMayComeAndGoWhileThePollersRun) {
    std::vector<std::string> ran;
    world.addFramePoller("a", [&] {
        ran.push_back("a");
        world.removeFramePoller("a");  // itself, while it runs
        world.removeFramePoller("b");  // one still to run this pass: it runs once more
        world.addFramePoller("c", [&] { ran.push_back("c"); });
    });
    world.addFramePoller("b", [&] { ran.push_back("b"); });
    world.tick(0.1f);
    world.tick(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));

    // A poller that says it is busy holds frames; an idle one does not.
    bool busy = true;
    world.setFramePollerState("c", [&] { return World::PollerState{!busy, 9.0}; });
    world.tick(0.1f);
    EXPECT_FALSE(world.canSkipFrame());
    busy = false;
    EXPECT_TRUE(world.canSkipFrame());
    EXPECT_EQ(world.nextWake(), 9.0);
}

}  // namespace
}  // namespace zc::test
