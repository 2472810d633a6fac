// Routines: when each kind of wait resumes, and when a routine is dropped.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace zc::test {
namespace {

// Flags its destruction, so a test can tell a dropped routine's frame was freed.
struct FrameGuard {
    // Points outside the coroutine frame, because the flag is read after the frame is gone.
    bool* destroyed;
    // The guard is a local of the routine, so this runs when the frame is freed, even while the
    // routine is suspended at a wait.
    ~FrameGuard() { *destroyed = true; }
};

// Writes down the frame at each step of its routines.
class Stepper : public Component {
public:
    std::vector<std::string> steps;
    bool frameDestroyed = false;
    bool flag = false;

    void note(const std::string& label) {
        // The count is 0 until the first tick, so "begin@0" means the step ran inside
        // startRoutine.
        steps.push_back(label + "@" + std::to_string(world().frameCount()));
    }

    Routine waitSeconds(float s) {
        note("begin");
        co_await WaitSeconds{s};
        note("end");
    }
    Routine waitFrames(int n) {
        note("begin");
        co_await WaitFrames{n};
        note("end");
    }
    Routine nextFrame() {
        note("begin");
        co_await NextFrame{};
        note("end");
    }
    Routine waitUntilFlag() {
        note("begin");
        // The lambda reads the member through this, so a later change of flag is seen when the
        // condition is next checked.
        co_await WaitUntil{[this] { return flag; }};
        note("end");
    }
    Routine forever() {
        // Declared before the endless loop, which has no exit: the flag can be set only by
        // dropping the routine.
        FrameGuard guard{&frameDestroyed};
        for (;;) {
            note("loop");
            co_await NextFrame{};
        }
    }
    // Hides its own object from inside the routine, which drops the routine mid-run.
    Routine hideSelfLater() {
        FrameGuard guard{&frameDestroyed};
        // Waiting first moves the deactivation into a tick, where the routine is being resumed,
        // instead of into startRoutine.
        co_await NextFrame{};
        note("hiding");
        gameObject().setActive(false);
        note("after-hide");  // still runs: the routine ends at its next wait
        co_await NextFrame{};
        note("never");
    }
    Routine stopAllThenWait() {
        co_await NextFrame{};
        // Includes the routine making this call. As with hiding, it runs on to its next wait and
        // is not resumed from there.
        stopAllRoutines();
        note("stopped-all");
        co_await NextFrame{};
        note("never");
    }
};

using Steps = std::vector<std::string>;

class RoutineTest : public ::testing::Test {
protected:
    // A quarter second is exact in binary, so four frames add up to exactly 1.0 and a wait is not
    // a frame late through rounding.
    void ticks(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
    World world{1};
    // Initialised from world, so it must stay declared after it.
    Stepper* s = world.createObject("s")->addComponent<Stepper>();
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    s->startRoutine(s->waitSeconds(1.0f));
    EXPECT_EQ(s->steps, (Steps{"begin@0"}));
}

TEST_F(RoutineTest, EachWaitResumesInTheExpectedFrame) {
    struct Case {
        const char* name;
        std::function<Routine(Stepper&)> make;
        const char* end;
    };
    // Frames of 0.25 s starting at time 0.
    const Case cases[] = {
        {"one second", [](Stepper& st) { return st.waitSeconds(1.0f); }, "end@4"},
        {"zero seconds", [](Stepper& st) { return st.waitSeconds(0.0f); }, "end@1"},
        {"three frames", [](Stepper& st) { return st.waitFrames(3); }, "end@3"},
        {"next frame", [](Stepper& st) { return st.nextFrame(); }, "end@1"},
    };
    for (const Case& c : cases) {
        // A fresh world puts the frame count back to 0, so the expected frames do not depend on
        // the cases before. One second at 0.25 s a frame ends in frame 4.
        World w{1};
        auto* st = w.createObject("s")->addComponent<Stepper>();
        st->startRoutine(c.make(*st));
        // Six frames outlast the longest wait, so a routine that resumed twice would show an extra
        // step.
        for (int i = 0; i < 6; ++i) w.tick(0.25f);
        EXPECT_EQ(st->steps, (Steps{"begin@0", c.end})) << c.name;
    }
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledTime) {
    // Each 0.25 s tick now counts as 0.5 s, so the one-second wait is over after two frames.
    world.timeScale = 2.0f;
    s->startRoutine(s->waitSeconds(1.0f));
    ticks(2);
    EXPECT_EQ(s->steps, (Steps{"begin@0", "end@2"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    s->startRoutine(s->waitUntilFlag());
    ticks(2);
    // Set between frames 2 and 3, so frame 3 is the first that can see it.
    s->flag = true;
    ticks(2);
    EXPECT_EQ(s->steps, (Steps{"begin@0", "end@3"}));
}

TEST_F(RoutineTest, AWaitStartedDuringAFrameNeverEndsInThatFrame) {
    // Started from an update: even a zero wait or a condition already true gives up the frame.
    class Starter : public Stepper {
    protected:
        void update() override {
            // Without this check a new pair of routines would start in every frame.
            if (world().frameCount() != 2) return;
            // Set before the routines start, so the condition already holds when the second one
            // reaches its wait.
            flag = true;
            startRoutine(waitSeconds(0.0f));
            startRoutine(waitUntilFlag());
        }
    };
    auto* st = world.createObject("starter")->addComponent<Starter>();
    ticks(4);
    EXPECT_EQ(st->steps, (Steps{"begin@2", "begin@2", "end@3", "end@3"}));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    // The id is kept because it is what singles out this routine from the other one on the same
    // component.
    RoutineId loop = s->startRoutine(s->forever());
    s->startRoutine(s->waitFrames(2));
    ticks(1);
    s->stopRoutine(loop);
    ticks(2);
    EXPECT_EQ(s->steps, (Steps{"loop@0", "begin@0", "loop@1", "end@2"}));
    EXPECT_TRUE(s->frameDestroyed);
}

TEST_F(RoutineTest, DroppedWhenTheComponentIsDestroyed) {
    s->startRoutine(s->forever());
    ticks(1);
    world.destroy(s);
    EXPECT_TRUE(s->frameDestroyed) << "a destroyed component's routine frame is freed";
    ticks(2);  // and nothing resumes into it
}

TEST_F(RoutineTest, DroppedWhenTheObjectIsDeactivatedAndNotResumedByReactivation) {
    s->startRoutine(s->forever());
    ticks(1);
    s->gameObject().setActive(false);
    // No tick passes between the two calls, so the routine has to be dropped by the deactivation
    // itself, not by a later frame finding the object inactive.
    s->gameObject().setActive(true);
    ticks(2);
    EXPECT_EQ(s->steps, (Steps{"loop@0", "loop@1"}));
    EXPECT_TRUE(s->frameDestroyed);
    EXPECT_NE(s->startRoutine(s->forever()), RoutineId(0)) << "an active object can start routines again";
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    s->gameObject().setActive(false);
    // The argument is evaluated before startRoutine can refuse it. That no step is noted shows
    // that calling forever() runs none of its body; the steps begin with a successful start.
    EXPECT_EQ(s->startRoutine(s->forever()), RoutineId(0));
    EXPECT_TRUE(s->steps.empty());
    EXPECT_TRUE(world.log().contains("inactive"));
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    s->startRoutine(s->hideSelfLater());
    ticks(3);
    EXPECT_EQ(s->steps, (Steps{"hiding@1", "after-hide@1"}));
    EXPECT_TRUE(s->frameDestroyed);
}

TEST_F(RoutineTest, ARoutineMayStopAllRoutinesOfItsComponent) {
    s->startRoutine(s->stopAllThenWait());
    // Started second, so in frame 1 it is still waiting its turn when the first routine stops them
    // all. That is why there is no "loop@1".
    s->startRoutine(s->forever());
    ticks(3);
    EXPECT_EQ(s->steps, (Steps{"loop@0", "stopped-all@1"}));
}

TEST_F(RoutineTest, NextTimedEventIncludesSecondsWaits) {
    s->startRoutine(s->waitSeconds(0.75f));
    ASSERT_TRUE(world.nextTimedEvent());
    EXPECT_DOUBLE_EQ(*world.nextTimedEvent(), 0.75);
}

}  // namespace
}  // namespace zc::test
