// Screen and world points through an orthographic camera on a letter-boxed screen.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zc::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // A square window showing the tall design area: bars left and right.
        world.screen().width = 1000;
        world.screen().height = 1000;
        GameObject* o = world.createObject("camera");
        o->tag = "MainCamera";
        o->transform().localPosition = {2, 3, -10};
        camera = o->addComponent<Camera>();
        camera->orthographicSize = 5;
    }
    World world{1};
    Camera* camera;
};

TEST_F(CameraTest, ViewportIsCentredAndScaledToFit) {
    const Rect v = world.screen().viewport();
    EXPECT_FLOAT_EQ(v.w, 562.5f);
    EXPECT_FLOAT_EQ(v.h, 1000);
    EXPECT_FLOAT_EQ(v.x, 218.75f);
    EXPECT_FLOAT_EQ(v.y, 0);
    EXPECT_EQ(world.mainCamera(), camera);
}

TEST_F(CameraTest, KnownPointsLandWhereTheViewSaysTheyShould) {
    const Vec3 centre = camera->screenToWorld({500, 500, 10});
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 3);
    EXPECT_FLOAT_EQ(centre.z, 0);
    // The viewport's top-left corner: 5 units up, and 5 * 562.5 / 1000 units left.
    const Vec3 corner = camera->screenToWorld({218.75f, 0, 10});
    EXPECT_NEAR(corner.x, 2 - 2.8125f, 1e-4f);
    EXPECT_NEAR(corner.y, 8, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrip) {
    for (Vec3 s : {Vec3{0, 0, 10}, Vec3{218.75f, 1000, 10}, Vec3{999, 1, 5}, Vec3{640.5f, 333.25f, 10}}) {
        const Vec3 back = camera->worldToScreen(camera->screenToWorld(s));
        EXPECT_NEAR(back.x, s.x, 1e-3f);
        EXPECT_NEAR(back.y, s.y, 1e-3f);
        EXPECT_NEAR(back.z, s.z, 1e-4f);
    }
    world.screen().width = 2000;  // a resize changes the viewport, not the round trip
    const Vec3 w{-1, 7.5f, 0};
    const Vec3 back = camera->screenToWorld(camera->worldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-4f);
    EXPECT_NEAR(back.y, w.y, 1e-4f);
}

TEST_F(CameraTest, CanvasAndScreenConvertBothWays) {
    const Screen& s = world.screen();
    const Vec2 c = s.screenToCanvas({218.75f, 0});
    EXPECT_FLOAT_EQ(c.x, 0);
    EXPECT_FLOAT_EQ(c.y, 0);
    const Vec2 bottomRight = s.canvasToScreen({720, 1280});
    EXPECT_FLOAT_EQ(bottomRight.x, 781.25f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1000);
}

}  // namespace
}  // namespace zc::test
