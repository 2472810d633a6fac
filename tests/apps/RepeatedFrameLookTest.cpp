// The renderer keeps copies of what it draws scaled, nine-sliced or turned, made the second time
// it draws them, and draws later frames from those copies (their opaque middles unblended). A later frame of
// an unchanged World must be the first frame to the pixel: the menu, a four-seat table mid-game and the trick
// game, each at the window's default size and at twice it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/World.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/apps/LookShots.h"
#include "tests/match/ScriptedRoom.h"
#include "tests/trickgame/controller/TrickTable.h"

namespace zc::testing {
namespace {

// Pixels that differ between two pictures of one size, in any channel.
long differingPixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return long(a->w) * a->h;
    long differ = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* p = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
        const auto* q = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
        for (int x = 0; x < a->w; ++x) differ += p[x] != q[x];
    }
    return differ;
}

// Draws the World unchanged until every copy is made and in use (a copy is made on its second
// use, a tinted middle of one on the copy's second use): the first frame has none, the last
// draws from them all.
void expectRepeatedFramesEqual(World& world, const std::string& name) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(name + " at " + std::to_string(w) + "x" + std::to_string(h));
        LookShots shots(world, "repeat-" + name);
        ASSERT_TRUE(shots.ready()) << shots.error();
        world.screen().width = w;
        world.screen().height = h;
        const Picture first = shots.shoot(std::to_string(w) + "-first");
        for (int i = 2; i <= 4; ++i) shots.shoot(std::to_string(w) + "-" + std::to_string(i));
        const Picture last = shots.shoot(std::to_string(w) + "-last");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(differingPixels(first.get(), last.get()), 0);
    }
}

TEST(RepeatedFrameLook, TheMenuTheTableAndTheTrickGameDrawTheSameFromTheirCopies) {
    {
        MemoryPreferenceStore prefs;
        World world{11};
        world.provide<PreferenceStore>(&prefs);
        prefs.setString(PrefKey::NAME, "Ada");
        prefs.setInt(PrefKey::COINS, 12500);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        for (int i = 0; i < 72; ++i) world.tick(1.0f / 60);
        expectRepeatedFramesEqual(world, "menu");
    }
    {
        ScriptedRoom room([] {
            ScriptedRoomOptions o;
            o.others = {{2, "Rival", "Empty:3"}, {3, "Ada", "Empty:5"}, {4, "Bo", "Empty:7"}};
            return o;
        }());
        room.deal(
            {{2, 1, 3, 4},
             {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 W4 G8 B1", "G1 G2 G4 G5 G6 G7 G9", "Y1 Y3 Y4 Y5 Y6 Y7 Y8"},
             "R5",
             "G9"});
        room.advance(1.0f);
        expectRepeatedFramesEqual(room.world(), "table");
    }
    {
        TrickTable trick;
        expectRepeatedFramesEqual(trick.world(), "trick");
    }
}

}  // namespace
}  // namespace zc::testing
