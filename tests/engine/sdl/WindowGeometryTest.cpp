// The window's size handling as pure functions: where a mouse point lands on the design canvas
// for every shape of window, where a window that is too big goes, and the frame loop's waits.
// Then the same under SDL's dummy driver: a full screen window's clicks land where drawn.
#include "engine/sdl/WindowGeometry.h"

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/FramePacing.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace zc::sdl {
namespace {

struct MappingCase {
    const char* label;
    WindowGeometry geometry;
};

// A design point drawn on the drawable, turned back into window points as the mouse reports
// it, must come back as the same design point.
TEST(WindowGeometryTest, AMousePointLandsOnTheDesignPointDrawnUnderIt) {
    const Screen design;
    const MappingCase cases[] = {
        {"the default window", {{540, 960}, {540, 960}}},
        {"high-DPI: twice the pixels", {{540, 960}, {1080, 1920}}},
        {"full screen on a portrait display", {{720, 1280}, {720, 1280}}},
        {"full screen on a landscape display: bars left and right", {{1920, 1080}, {1920, 1080}}},
        {"a wide window at 1.5x", {{800, 600}, {1200, 900}}},
    };
    const Vec2 points[] = {{360, 640}, {0, 0}, {720, 1280}, {360, 1130}, {30, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Screen screen = screenOf(c.geometry, design);
        EXPECT_EQ(screen.width, c.geometry.drawable.w);
        EXPECT_EQ(screen.height, c.geometry.drawable.h);
        const PointerScale scale = pointerScaleOf(c.geometry);
        for (const Vec2 p : points) {
            const Vec2 drawn = screen.canvasToScreen(p);
            const Vec2 mouse{drawn.x / scale.x, drawn.y / scale.y};
            const Vec2 back = windowPointToCanvas(c.geometry, design, mouse);
            EXPECT_NEAR(back.x, p.x, 0.01f);
            EXPECT_NEAR(back.y, p.y, 0.01f);
        }
    }
    // A window still being set up reports no size: the pointer is left as it is.
    const PointerScale unknown = pointerScaleOf({{0, 0}, {540, 960}});
    EXPECT_EQ(std::pair(unknown.x, unknown.y), std::pair(1.0f, 1.0f));
    EXPECT_EQ(screenOf({{540, 960}, {0, 0}}, design).width, design.width);
}

struct PlacementCase {
    const char* label;
    WindowSize requested;
    DesktopArea usable;
    FrameBorders frame;
    WindowPlacement expected;
};

TEST(WindowGeometryTest, AWindowTooBigForTheScreenShrinksToFitKeepingItsShape) {
    const PlacementCase cases[] = {
        {"fits: centred as asked", {540, 960}, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960, false}},
        {"taller than the display", {1080, 1920}, {0, 0, 720, 1280}, {}, {0, 0, 720, 1280, true}},
        {"a panel on top and a title bar",
         {540, 960},
         {0, 32, 1366, 736},
         {24, 1, 1, 1},
         {1 + (1364 - 399) / 2, 32 + 24, 399, 711, true}},
        {"on a second display", {1080, 1920}, {1920, 0, 1080, 960}, {}, {1920 + 270, 0, 540, 960, true}},
        {"area unknown: as asked", {1080, 1920}, {0, 0, 0, 0}, {}, {0, 0, 1080, 1920, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const WindowPlacement p = placeWindow(c.requested, c.usable, c.frame);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
        EXPECT_EQ(p.shrunk, c.expected.shrunk);
        if (p.shrunk) {
            EXPECT_NEAR(double(p.w) / p.h, double(c.requested.w) / c.requested.h, 0.005);
            EXPECT_LE(p.x + p.w + c.frame.right, c.usable.x + c.usable.w);
            EXPECT_LE(p.y + p.h + c.frame.bottom, c.usable.y + c.usable.h);
        }
    }
}

TEST(FramePacingTest, FramesWaitForTheCapAndIdleWindowsWaitLongerForInput) {
    const FramePacing pacing;
    struct Case {
        const char* label;
        double lastInput;
        bool shown;
        double latestAfterStart;
    } cases[] = {
        {"input just now", 9.9, true, 1.0 / 60},
        {"no input for a while", 5.0, true, 1.0 / 30},
        {"minimised", 9.9, false, 1.0 / 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const FrameWait wait = nextFrameWait(pacing, 10.0, c.lastInput, c.shown);
        EXPECT_DOUBLE_EQ(wait.earliest, 10.0 + 1.0 / 60) << "never faster than the cap";
        EXPECT_DOUBLE_EQ(wait.latest, 10.0 + c.latestAfterStart);
    }
}

// The dummy driver's full screen window is the display's size; the World's screen follows it and
// a click lands on the design point drawn under it.
TEST(WindowGeometryTest, AFullScreenWindowsClicksLandWhereTheFrameIsDrawn) {
    test::useDummyDrivers();
    Log log;
    World world(1);
    VideoOptions options;
    options.assets = content::gameAssets();
    options.mute = true;
    options.fullscreen = true;
    std::string error;
    auto backend = Backend::create(options, log, &error);
    ASSERT_TRUE(backend) << error;
    backend->attach(world);
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_GT(w, 0);
    EXPECT_NE(std::pair(w, h), std::pair(540, 960)) << "the window took the display's size";
    EXPECT_EQ(std::pair(world.screen().width, world.screen().height), std::pair(w, h));

    const Vec2 target = world.screen().canvasToScreen({360, 1130});
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = int(target.x + 0.5f);
    down.button.y = int(target.y + 0.5f);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    backend->pollEvents(world);
    const Vec2 canvas = world.screen().screenToCanvas(world.input().pointerPosition());
    EXPECT_NEAR(canvas.x, 360, 2);
    EXPECT_NEAR(canvas.y, 1130, 2);
}

// The default 540x960 window does not fit the dummy driver's 1024x768 display.
TEST(WindowGeometryTest, AWindowTallerThanTheDisplayOpensSmallerAndSaysSo) {
    test::useDummyDrivers();
    Log log;
    World world(1);
    VideoOptions options;
    options.assets = content::gameAssets();
    options.mute = true;
    std::string error;
    auto backend = Backend::create(options, log, &error);
    ASSERT_TRUE(backend) << error;
    backend->attach(world);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_LT(usable.h, 960) << "the dummy display is expected to be smaller than the window";
    EXPECT_EQ(world.screen().height, usable.h);
    EXPECT_EQ(world.screen().width, usable.h * 540 / 960);
    bool said = false;
    for (const auto& line : log.lines())
        said |= line.text.find("does not fit the screen") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace zc::sdl
