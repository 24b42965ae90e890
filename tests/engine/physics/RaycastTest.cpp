// Tests of ray casts: the nearest box, disabled or destroyed colliders, rotation and scale.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Casts rays through PhysicsWorld at boxes of known place and size and checks which collider is
// met and how far away. The fixture owns one world that AddBox fills, and HitBy reduces a cast to
// a collider or null. Expected distances are worked out from the box faces, the centre plus or
// minus half the size, measured from the start of the ray. Changes between two casts, such as
// disabling, moving or reparenting, must show in the next cast; destroyed objects are checked only
// after a world step.
constexpr float kTolerance = 1e-4f;

// Compares axis by axis, so a failure tells which component is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class RaycastTest : public ::testing::Test {
protected:
    // Must stay above `physics`: members are initialised in order of declaration, and the
    // reference below is taken from this world.
    World world{testing_support::TestSettings()};
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // Straight down the z axis from z = -10.
    const Ray forward{{0, 0, -10}, {0, 0, 1}};

    BoxCollider& AddBox(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                        Transform* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        // Set after parenting. The parents used here have not been moved or scaled yet, so world
        // and local position are the same numbers at this point.
        object.transform().SetPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    // Null stands for a miss, so one EXPECT_EQ can check either outcome. The default limit leaves
    // the ray endless.
    BoxCollider* HitBy(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) {
        const std::optional<RaycastHit> hit = physics.Raycast(ray, maxDistance);
        return hit ? hit->collider : nullptr;
    }
};

TEST_F(RaycastTest, HitsTheNearestOfOverlappingBoxes) {
    // The nearest box is added second, so neither the first nor the last one created is the right
    // answer. Along z they cover 2.5 to 5.5, 0.5 to 3.5 and 1.5 to 4.5, which makes them overlap.
    BoxCollider& far = AddBox("Far", {0, 0, 4}, glm::vec3(3.0f));
    BoxCollider& near = AddBox("Near", {0, 0, 2}, glm::vec3(3.0f));
    BoxCollider& middle = AddBox("Middle", {0, 0, 3}, glm::vec3(3.0f));

    const std::optional<RaycastHit> hit = physics.Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->object, &near.gameObject());
    // The front face is at 2 - 1.5 = 0.5, and the ray starts at -10: 10.5 in all.
    EXPECT_NEAR(hit->distance, 10.5f, kTolerance);
    ExpectNear(hit->point, {0, 0, 0.5f});

    // Taking away the front box one at a time shows that the remaining ones are ordered by
    // distance too.
    near.SetEnabled(false);
    EXPECT_EQ(HitBy(forward), &middle);
    middle.SetEnabled(false);
    EXPECT_EQ(HitBy(forward), &far);
}

TEST_F(RaycastTest, SkipsDisabledCollidersAndInactiveOrDestroyedObjects) {
    GameObject& group = world.CreateObject("Group");
    // The parent lets the test switch the box off in three ways: by the collider, by its own
    // object and by an ancestor.
    BoxCollider& near = AddBox("Near", {0, 0, 0}, glm::vec3(1.0f), &group.transform());
    BoxCollider& back = AddBox("Back", {0, 0, 5});

    near.SetEnabled(false);
    EXPECT_EQ(HitBy(forward), &back);
    near.SetEnabled(true);
    EXPECT_EQ(HitBy(forward), &near);

    near.gameObject().SetActive(false);
    EXPECT_EQ(HitBy(forward), &back);
    near.gameObject().SetActive(true);
    // The box's own object is active again here, so only the inactive parent can hide it.
    group.SetActive(false);
    EXPECT_EQ(HitBy(forward), &back);
    group.SetActive(true);
    EXPECT_EQ(HitBy(forward), &near);

    // Destroying the parent must take the child's collider along. The step comes before the
    // checks, so nothing is promised about casts between Destroy and the step.
    world.Destroy(group);
    world.Step(world.time().fixedStep());
    EXPECT_EQ(HitBy(forward), &back);
    // Only Back is left: the collider has to leave the physics world, not merely be skipped by
    // casts.
    EXPECT_EQ(physics.colliderCount(), 1u);
}

struct ShapeCase {
    const char* name;
    glm::vec3 parentScale;
    glm::vec3 euler;   // of the box's own object
    glm::vec3 center;  // of the collider, local
    Ray ray;
    std::optional<float> distance;  // none: a miss
};

// A 2 x 1 x 1 box at the origin on a child of a scaled parent.
TEST_F(RaycastTest, FollowsTheRotationAndScaleOfTheBoxObject) {
    // Half sizes are 1, 0.5 and 0.5, so from 10 away the plain box is met after 9 along x and 9.5
    // along z. At x = 0.8 a ray meets the plain box but passes the yawed one, which reaches only
    // to 0.5. Scale 3 stretches the half length to 3, giving 7; with the centre at 1 the box
    // covers local 0 to 2, scaled 0 to 6, giving 10. Rolled by 45 degrees, the face is met 0.5 /
    // cos 45 = 0.7071 above the centre, giving about 9.2929.
    const ShapeCase cases[] = {
        {"plain, along its length",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         Ray({-10, 0, 0}, {1, 0, 0}),
         9.0f},
        {"plain, beside its short side",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         Ray({0.8f, 0, -10}, {0, 0, 1}),
         9.5f},
        {"yawed: the length lies along z",
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 0},
         Ray({0, 0, -10}, {0, 0, 1}),
         9.0f},
        {"yawed: the old side is gone",
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 0},
         Ray({0.8f, 0, -10}, {0, 0, 1}),
         std::nullopt},
        {"parent scale stretches it",
         {3, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         Ray({-10, 0, 0}, {1, 0, 0}),
         7.0f},
        {"parent scale moves the centre",
         {3, 1, 1},
         {0, 0, 0},
         {1, 0, 0},
         Ray({-10, 0, 0}, {1, 0, 0}),
         10.0f},
        {"mirrored scale keeps the box",
         {-1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         Ray({-10, 0, 0}, {1, 0, 0}),
         9.0f},
        {"rolled 45: met on a slanted face",
         {1, 1, 1},
         {0, 0, 45},
         {0, 0, 0},
         Ray({0, 10, 0}, {0, -1, 0}),
         10.0f - 0.5f / 0.70710678f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so no box of an earlier case can be hit.
        World local{testing_support::TestSettings()};
        GameObject& parent = local.CreateObject("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        GameObject& object = local.CreateObject("Box", &parent.transform());
        object.transform().SetLocalEulerAngles(c.euler);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = {2, 1, 1};
        box.center = c.center;

        const std::optional<RaycastHit> hit = local.Service<PhysicsWorld>().Raycast(c.ray);
        // Stops the test on a mismatch, so below a hit implies that `c.distance` holds a value and
        // may be read.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, kTolerance);
        }
    }
}

TEST_F(RaycastTest, SeesObjectsMovedSinceTheLastCast) {
    GameObject& group = world.CreateObject("Group");
    BoxCollider& box = AddBox("Box", {0, 0, 0}, glm::vec3(1.0f), &group.transform());
    EXPECT_EQ(HitBy(forward), &box);

    box.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(HitBy(forward), nullptr);
    // The box keeps its local x of 5, so moving the parent to -5 brings it back to 0 and into the
    // ray.
    group.transform().SetPosition({-5, 0, 0});
    EXPECT_EQ(HitBy(forward), &box);
    // The scale works about the parent at x = -5: the box centre lands at -5 + 5 * 0.1 = -4.5 with
    // a width of 0.1, clear of the ray.
    group.transform().SetLocalScale({0.1f, 1, 1});
    EXPECT_EQ(HitBy(forward), nullptr);

    // Moved to another parent, and the old parent freed, between two casts.
    GameObject& other = world.CreateObject("Other");
    // Has to come before Destroy, which would otherwise take the box along with its old parent.
    box.transform().SetParent(&other.transform(),
                              false);  // local (5, 0, 0) under an unmoved parent
    world.Destroy(group);
    world.Step(world.time().fixedStep());
    EXPECT_EQ(HitBy(forward), nullptr);
    // The collider's own offset cancels the local x of 5. No transform changes here, so the cast
    // must notice a changed `center` as well.
    box.center = {-5, 0, 0};
    EXPECT_EQ(HitBy(forward), &box);
}

TEST_F(RaycastTest, StartsInsideAtDistanceZeroAndMissesWhatItDoesNotReach) {
    BoxCollider& box = AddBox("Box", {0, 0, 0}, glm::vec3(2.0f));

    const std::optional<RaycastHit> inside = physics.Raycast(Ray({0.5f, 0, 0}, {0, 0, -1}));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider, &box);
    // Compared exactly: a start inside the box gives zero itself, and the hit point is the start
    // of the ray, not the face where it leaves.
    EXPECT_EQ(inside->distance, 0.0f);
    ExpectNear(inside->point, {0.5f, 0, 0});

    EXPECT_EQ(HitBy(Ray({0, 0, -10}, {0, 0, -1})), nullptr);    // pointing away
    EXPECT_EQ(HitBy(Ray({0, 1.5f, -10}, {0, 0, 1})), nullptr);  // passing above
    EXPECT_EQ(HitBy(forward, 8.5f), nullptr);                   // too short
    // The face is at z = -1, 9 away from the start, so the limit is inclusive.
    EXPECT_EQ(HitBy(forward, 9.0f), &box);                      // reaches the face exactly
    // A negative limit is a miss, even with a box straight ahead.
    EXPECT_EQ(HitBy(forward, -1.0f), nullptr);
    EXPECT_EQ(HitBy(Ray({0, 0, -10}, {0, 0, 0})), nullptr);  // no direction
}

}  // namespace
}  // namespace engine
