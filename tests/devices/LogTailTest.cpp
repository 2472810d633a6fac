// The end of a device's log in a failure report: the newest lines, oldest first, and a hostile
// device's runs of refused events folded so they do not push everything else out.
#include <gtest/gtest.h>

#include "devices/LogTail.h"
#include "engine/World.h"

namespace zc::devices {
namespace {

TEST(LogTailTest, ShowsTheNewestLinesOldestFirstWithTheirLevels) {
    World world(1);
    world.log().info("dealt");
    world.log().warn("turn ran out");
    world.log().error("lost the room");
    EXPECT_EQ(logTail(world, 2), "    warn: turn ran out\n    error: lost the room\n");
    EXPECT_EQ(logTail(world, 10), "    info: dealt\n    warn: turn ran out\n    error: lost the room\n");
}

TEST(LogTailTest, ARunOfRefusalsShowsAsItsLastLineAndCountsAsOne) {
    World world(1);
    world.log().info("dealt");
    world.log().warn("Refused event 3 from actor 2");
    world.log().warn("Dropped event 7: bad card id");
    world.log().warn("Ignored event code 100");
    world.log().info("turn of 1");
    EXPECT_EQ(logTail(world, 2),
              "    warn: Ignored event code 100 (and 2 refusals before it)\n    info: turn of 1\n");
    EXPECT_EQ(logTail(world, 3),
              "    info: dealt\n    warn: Ignored event code 100 (and 2 refusals before it)\n    info: turn "
              "of 1\n");
}

TEST(LogTailTest, AnEmptyLogShowsNothing) {
    World world(1);
    EXPECT_EQ(logTail(world, 5), "");
}

}  // namespace
}  // namespace zc::devices
