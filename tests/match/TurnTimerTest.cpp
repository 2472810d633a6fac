// The turn timer on a World's virtual clock.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/TurnTimer.h"

namespace zc {
namespace {

// The count goes up before `onEnd` runs, so the callback sees a number that includes the current
// notice. `onEnd` is optional, and the check matters because calling an empty std::function
// throws.
struct CountingListener : TurnTimerListener {
    int ends = 0;
    std::function<void()> onEnd;
    void OnTurnTimeEnds() override {
        ++ends;
        if (onEnd) onEnd();
    }
};

class TurnTimerTest : public ::testing::Test {
protected:
    TurnTimerTest() {
        timer = world.createObject("controller")->addComponent<TurnTimer>();
        timer->setTurnLength(2.0f);
        timer->setListener(&listener);
        world.tick(0.25f);  // the timer's first frame
    }
    void run(float seconds) {
        // Ticks in steps of 0.25 s, which floats hold exactly, so 2 s is exactly 8 ticks. Other
        // lengths round up: 0.3 s gives two ticks. The small margin guards against an extra tick.
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) world.tick(0.25f);
    }

    World world{1};
    TurnTimer* timer = nullptr;
    CountingListener listener;
};

TEST_F(TurnTimerTest, NothingRunsBeforeTheFirstTurn) {
    run(10);
    EXPECT_EQ(listener.ends, 0);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->remainingSeconds(), 0.0f);
}

TEST_F(TurnTimerTest, ABegunTurnCountsDownAndEndsExactlyOnce) {
    timer->beginTurn();
    EXPECT_TRUE(timer->isRunning());
    EXPECT_FLOAT_EQ(timer->remainingSeconds(), 2.0f);
    run(1.5f);
    EXPECT_FLOAT_EQ(timer->remainingSeconds(), 0.5f);
    EXPECT_EQ(listener.ends, 0);
    run(0.5f);
    EXPECT_EQ(listener.ends, 1);
    // Five more turn lengths, enough to expose a repeated notice.
    run(10);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->remainingSeconds(), 0.0f);
}

TEST_F(TurnTimerTest, BeginningAgainRestartsTheCountdown) {
    timer->beginTurn();
    run(1.5f);
    timer->beginTurn();
    // 3 s have now passed since the first begin, longer than a turn, so an end here would mean the
    // second begin did not reset the countdown.
    run(1.5f);
    EXPECT_EQ(listener.ends, 0);
    EXPECT_FLOAT_EQ(timer->remainingSeconds(), 0.5f);
    run(0.5f);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(TurnTimerTest, ATurnBegunInsideTheNoticeIsAFreshTurn) {
    // The timer is restarted from within its own notice, so it must not clear its running state
    // after calling the listener, or the new turn would be lost.
    listener.onEnd = [&] {
        if (listener.ends < 3) timer->beginTurn();
    };
    timer->beginTurn();
    run(2.0f);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_FLOAT_EQ(timer->remainingSeconds(), 2.0f);
    // The second and third notices come 2 s and 4 s into this run; the third starts no new turn,
    // so the timer then stays idle.
    run(10);
    EXPECT_EQ(listener.ends, 3);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(TurnTimerTest, AStoppedTurnNeverEnds) {
    timer->beginTurn();
    run(1);
    timer->stop();
    run(5);
    EXPECT_EQ(listener.ends, 0);
    // Stopping halfway drops the second that was left instead of freezing it.
    EXPECT_EQ(timer->remainingSeconds(), 0.0f);
}

}  // namespace
}  // namespace zc
