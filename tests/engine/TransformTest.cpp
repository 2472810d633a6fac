// World placement through a chain of parents, and re-parenting.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace zc::test {
namespace {

// Places objects under a turned, unevenly scaled parent and compares their world position,
// rotation and scale with values worked out by hand. The fixture builds the parent and child, and
// tests add a grandchild or a loose object to check the setters, the inverse and re-parenting.
// Results pass through float trigonometry, so most comparisons allow a small tolerance.
constexpr float kEps = 1e-4f;

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

class TransformTest : public ::testing::Test {
protected:
    TransformTest() {
        parent = world.createObject("parent");
        child = world.createObject("child", parent);
        parent->transform().localPosition = {10, 0, 1};
        // A quarter turn with unequal scales makes the order of steps visible: scaling (1, 1)
        // first gives (-3, 2), while turning first would give (-2, 3).
        parent->transform().localRotation = 90;
        parent->transform().localScale = {2, 3};
    }
    World world{1};
    GameObject* parent;
    GameObject* child;
};

TEST_F(TransformTest, ChildComposesParentScaleRotationAndPosition) {
    Transform& t = child->transform();
    t.localPosition = {1, 1, 2};
    t.localRotation = 30;
    t.localScale = {0.5f, 2};
    // Scaled to (2, 3), turned 90 degrees counter-clockwise to (-3, 2), moved by (10, 0, 1).
    expectNear(t.position(), {7, 2, 3});
    // Rotations add up, 90 + 30, and scales multiply per axis: 2 * 0.5 = 1 and 3 * 2 = 6.
    EXPECT_NEAR(t.rotation(), 120, kEps);
    EXPECT_NEAR(t.lossyScale().x, 1, kEps);
    EXPECT_NEAR(t.lossyScale().y, 6, kEps);
}

TEST_F(TransformTest, WorldSettersAndInverseRoundTrip) {
    GameObject* grandchild = world.createObject("grandchild", child);
    child->transform().localPosition = {-2, 5, 0};
    child->transform().localRotation = -45;
    Transform& t = grandchild->transform();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3.5f, -7, 0.5f}, Vec3{-100, 42, -3}}) {
        t.setPosition(p);
        expectNear(t.position(), p);
        expectNear(t.inverseTransformPoint(t.transformPoint(p)), p);
    }
    // Past half a turn on purpose: a getter that wrapped into -180 to 180 would answer -160.
    t.setRotation(200);
    EXPECT_NEAR(t.rotation(), 200, kEps);
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    GameObject* loose = world.createObject("loose");
    loose->transform().localPosition = {4, 5, 0};
    loose->transform().localRotation = 10;
    loose->transform().localScale = {6, 6};

    // The local values must change to hold the object still. The offset (-6, 5) from the parent,
    // turned back by 90 degrees, is (5, 6), and divided by (2, 3) it is (2.5, 2).
    loose->setParent(parent, true);
    expectNear(loose->transform().position(), {4, 5, 0});
    EXPECT_NEAR(loose->transform().rotation(), 10, kEps);
    EXPECT_NEAR(loose->transform().lossyScale().x, 6, kEps);
    EXPECT_NEAR(loose->transform().lossyScale().y, 6, kEps);

    const Vec3 local = loose->transform().localPosition;
    loose->setParent(child, false);
    EXPECT_EQ(loose->transform().localPosition, local) << "local values kept, so the world placement moves";
    EXPECT_EQ(loose->parent(), child);
    // Loose has left this list for the child's, so just the original child remains.
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, ParentingIntoOwnDescendantIsRefused) {
    // Accepting this would close a loop in which walking up the parents never reaches a root.
    parent->setParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

}  // namespace
}  // namespace zc::test
