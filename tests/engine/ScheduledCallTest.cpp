// Named scheduled calls: when they fire, how they are cancelled, and that they die with
// their component.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace zc::test {
namespace {

class ScheduledCallTest : public ::testing::Test {
protected:
    Component* newComponent(const char* name) { return world.createObject(name)->addComponent<Component>(); }
    // A call that notes its label and the frame it ran in.
    std::function<void()> note(std::string label) {
        return [this, label] { fired.push_back(label + "@" + std::to_string(world.frameCount())); };
    }

    World world{1};
    std::vector<std::string> fired;
};

using Fired = std::vector<std::string>;

TEST_F(ScheduledCallTest, FiresWhenDueInOrderOfDueTime) {
    Component* c = newComponent("c");
    c->invoke("late", 0.5f, note("late"));
    c->invoke("early", 0.25f, note("early"));
    c->invoke("tie", 0.5f, note("tie"));  // same due time as "late": scheduling order decides
    world.tick(0.2f);
    EXPECT_TRUE(fired.empty());
    world.tick(0.05f);
    world.tick(0.25f);
    EXPECT_EQ(fired, (Fired{"early@2", "late@3", "tie@3"}));
}

TEST_F(ScheduledCallTest, OneLongFrameRunsEverythingDueInDueOrder) {
    Component* a = newComponent("a");
    Component* b = newComponent("b");
    b->invoke("x", 0.75f, note("b"));
    a->invoke("x", 0.5f, note("a"));
    b->invoke("y", 0.25f, note("b-first"));
    world.tick(1.0f);
    EXPECT_EQ(fired, (Fired{"b-first@1", "a@1", "b@1"}));
}

TEST_F(ScheduledCallTest, CancelByNameCancelsEveryCallOfThatNameAndOnlyThose) {
    Component* c = newComponent("c");
    Component* other = newComponent("other");
    c->invoke("bots", 0.5f, note("bots1"));
    c->invoke("bots", 1.0f, note("bots2"));
    c->invokeRepeating("bots", 0.25f, 0.25f, note("botsR"));
    c->invoke("timer", 0.5f, note("timer"));
    other->invoke("bots", 0.5f, note("otherBots"));
    EXPECT_TRUE(c->isInvoking("bots"));

    c->cancelInvoke("bots");
    EXPECT_FALSE(c->isInvoking("bots"));
    EXPECT_TRUE(c->isInvoking("timer"));
    EXPECT_TRUE(other->isInvoking("bots")) << "another component's call of the same name stays";
    c->cancelInvoke("nothing-by-this-name");
    world.tick(1.5f);
    EXPECT_EQ(fired, (Fired{"timer@1", "otherBots@1"}));
    EXPECT_FALSE(c->isInvoking("timer")) << "a one-shot is no longer pending once it ran";
}

TEST_F(ScheduledCallTest, RepeatingFiresEveryIntervalUntilCancelled) {
    Component* c = newComponent("c");
    int count = 0;
    c->invokeRepeating("tick", 0.5f, 0.25f, [&] {
        if (++count == 4) c->cancelInvoke("tick");  // cancelling from inside the call works too
    });
    std::vector<int> counts;
    for (int i = 0; i < 10; ++i) {
        world.tick(0.25f);
        counts.push_back(count);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4, 4, 4}));
    EXPECT_FALSE(c->isInvoking("tick"));
}

TEST_F(ScheduledCallTest, ADestroyedComponentsCallNeverFires) {
    Component* gone = newComponent("gone");
    gone->invoke("x", 0.25f, note("gone"));
    world.destroy(&gone->gameObject());

    // Destroyed by an earlier call in the same frame: the object is only marked, but its
    // calls must vanish all the same.
    Component* killer = newComponent("killer");
    Component* victim = newComponent("victim");
    killer->invoke("kill", 0.25f, [&] { world.destroy(&victim->gameObject()); });
    victim->invoke("x", 0.25f, note("victim"));
    victim->invokeRepeating("r", 0.5f, 0.5f, note("victimRepeat"));

    Component* lone = newComponent("lone");  // a component destroyed on its own, object kept
    killer->invoke("kill2", 0.25f, [&] { world.destroy(lone); });
    lone->invoke("x", 0.25f, note("lone"));
    world.tick(0.25f);
    world.tick(1.0f);
    EXPECT_EQ(fired, Fired{});
}

TEST_F(ScheduledCallTest, AZeroDelayCallScheduledInsideACallWaitsForALaterFrame) {
    Component* c = newComponent("c");
    c->invoke("outer", 0.0f, [&] {
        fired.push_back("outer@" + std::to_string(world.frameCount()));
        c->invoke("inner", 0.0f, note("inner"));
    });
    world.tick(0.1f);
    EXPECT_EQ(fired, (Fired{"outer@1"}));
    world.tick(0.1f);
    EXPECT_EQ(fired, (Fired{"outer@1", "inner@2"}));
}

TEST_F(ScheduledCallTest, CallsStillFireForAnInactiveObject) {
    // Scheduled calls belong to the component, not to its being active (unlike routines).
    Component* c = newComponent("c");
    c->invoke("x", 0.25f, note("x"));
    c->gameObject().setActive(false);
    world.tick(0.25f);
    EXPECT_EQ(fired, (Fired{"x@1"}));
}

TEST_F(ScheduledCallTest, NextTimedEventIsTheEarliestPendingCall) {
    Component* c = newComponent("c");
    EXPECT_FALSE(world.nextTimedEvent());
    c->invoke("b", 2.0f, [] {});
    c->invoke("a", 0.5f, [] {});
    ASSERT_TRUE(world.nextTimedEvent());
    EXPECT_DOUBLE_EQ(*world.nextTimedEvent(), 0.5);
}

}  // namespace
}  // namespace zc::test
