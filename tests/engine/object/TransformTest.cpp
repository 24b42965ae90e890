// Tests of transforms: Euler angles read back, world values under parents and reparenting.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/object/Fault.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

namespace engine {
namespace {

// Used for lengths, axis components and quaternion dots. Angles in degrees that pass through a
// decomposition are compared with a looser 1e-2.
constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    // For unit quaternions the dot is the cosine of half the angle between them, and its sign is
    // dropped. The cosine is flat near 1, so this tolerance accepts rotations up to about 1.6
    // degrees apart.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance);
}

// Shortest way round the circle between two angles in degrees, so values on either side of the
// wrap count as close: 359.99 and 0.01 differ by 359.98 directly, but min(359.98, 0.02) gives
// 0.02.
float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Builds the expected rotation through a Transform in a throwaway world. The quaternion is
// returned by value, so it outlives that world.
glm::quat EulerRotation(glm::vec3 degrees) {
    World world;
    Transform& t = world.CreateObject("Probe").transform();
    t.SetLocalEulerAngles(degrees);
    return t.localRotation();
}

struct EulerCase {
    glm::vec3 set;
    glm::vec3 readBack;
};

// GoogleTest prints the parameter of a failing case with this. It shows just the angles that were
// set, which are enough to identify the case.
std::ostream& operator<<(std::ostream& out, const EulerCase& c) {
    return out << "(" << c.set.x << ", " << c.set.y << ", " << c.set.z << ")";
}

class TransformEulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(TransformEulerTest, ReadsBackInRangeAndGivesTheSameRotation) {
    World world;
    Transform& t = world.CreateObject("Probe").transform();
    t.SetLocalEulerAngles(GetParam().set);
    const glm::quat set = t.localRotation();
    const glm::vec3 read = t.localEulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(read[i], 0.0f);
        EXPECT_LT(read[i], 360.0f);
        EXPECT_LT(AngleDistance(read[i], GetParam().readBack[i]), 1e-2f)
            << "axis " << i << " read " << read[i];
    }
    // Angles that differ from the ones set must still describe the same rotation, so reading and
    // writing back loses nothing.
    t.SetLocalEulerAngles(read);
    ExpectSameRotation(t.localRotation(), set);
    // A rotation set whole is decomposed; it reads back the same.
    t.SetLocalRotation(set);
    const glm::vec3 decomposed = t.localEulerAngles();
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(AngleDistance(decomposed[i], read[i]), 1e-2f)
            << "axis " << i << " decomposed " << decomposed[i];
}

// Whole turns drop out: 370, 400 and 725 become 10, 40 and 5. For pitch 120 and yaw 10, pitch
// becomes 180 - 120 = 60, yaw 10 + 180 = 190 and roll 180. At pitch 90, yaw 30 and roll 20 merge
// into yaw 30 - 20 = 10; at -90 they add up to 50. Pitch 89.9 is just short of the pole, so yaw
// and roll must still come back separately.
INSTANTIATE_TEST_SUITE_P(
    RoundTrips, TransformEulerTest,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
        EulerCase{{10, 200, 300}, {10, 200, 300}}, EulerCase{{-30, 0, 0}, {330, 0, 0}},
        EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{0, 0, -45}, {0, 0, 315}},
        EulerCase{{370, 400, 725}, {10, 40, 5}},
        // Pitch beyond ±90 reads back as the equivalent turn with yaw and roll flipped.
        EulerCase{{180, 0, 0}, {0, 180, 180}}, EulerCase{{120, 10, 0}, {60, 190, 180}},
        // Gimbal: at pitch ±90 only yaw ∓ roll matters; it all reads back as yaw.
        EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
        EulerCase{{-90, 30, 20}, {270, 50, 0}}, EulerCase{{89.9f, 30, 20}, {89.9f, 30, 20}}));

struct AxesCase {
    glm::vec3 euler;
    glm::vec3 forward, up, right;
};

// The last two cases pin the order. With pitch and yaw 90, up goes from +y to +z by pitch, then to
// +x by yaw. With pitch and roll 90, up goes to -x by roll and pitch leaves it there; pitching
// first would have ended at +z.
TEST(TransformTest, EulerAnglesTurnTheAxesInZThenXThenYOrder) {
    const AxesCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // positive yaw turns +z toward +x
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // pitch before yaw
        {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},  // roll before pitch
    };
    World world;
    Transform& t = world.CreateObject("Probe").transform();
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        t.SetEulerAngles(c.euler);
        ExpectNear(t.forward(), c.forward);
        ExpectNear(t.up(), c.up);
        ExpectNear(t.right(), c.right);
    }
}

TEST(TransformTest, SetLocalRotationNormalises) {
    World world;
    Transform& t = world.CreateObject("Probe").transform();
    // The arguments are w, x, y, z. Divided by its length, this becomes about (0.707, 0, 0.707,
    // 0), a turn of 90 degrees about y.
    t.SetLocalRotation(glm::quat(2.0f, 0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-6f);
    ExpectSameRotation(t.localRotation(), EulerRotation({0, 90, 0}));
    // A zero quaternion has no direction to normalise, so the transform takes the identity instead
    // of dividing by zero.
    t.SetLocalRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameRotation(t.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Island (at (1,2,3), yaw 90, scale 2) > Station (local (1,0,0), yaw 90, scale 0.5) > Slot (local
// (0,0,2)).
class TransformHierarchyTest : public ::testing::Test {
protected:
    void SetUp() override {
        island.SetLocalPosition({1, 2, 3});
        island.SetLocalEulerAngles({0, 90, 0});
        island.SetLocalScale(glm::vec3(2.0f));
        station.SetLocalPosition({1, 0, 0});
        station.SetLocalEulerAngles({0, 90, 0});
        station.SetLocalScale(glm::vec3(0.5f));
        slot.SetLocalPosition({0, 0, 2});
    }

    // Declaration order matters: the world must exist before its objects, and each parent before
    // the child whose initialiser takes its address.
    World world;
    Transform& island = world.CreateObject("Island").transform();
    Transform& station = world.CreateObject("Station", &island).transform();
    Transform& slot = world.CreateObject("Slot", &station).transform();
};

// Station's local (1,0,0) is scaled by Island's 2 to (2,0,0), turned by yaw 90 to (0,0,-2), then
// moved by (1,2,3) to (1,2,1). Its yaw adds up to 180 and its scale to 2 * 0.5 = 1, so Slot's
// (0,0,2) turns to (0,0,-2) and lands at (1,2,-1).
TEST_F(TransformHierarchyTest, WorldValuesComposeScaleThenRotationThenTranslation) {
    ExpectNear(station.position(), {1, 2, 1});
    ExpectNear(station.eulerAngles(), {0, 180, 0});
    ExpectNear(station.lossyScale(), {1, 1, 1});
    ExpectNear(slot.position(), {1, 2, -1});
    ExpectNear(slot.forward(), {0, 0, -1});
    ExpectNear(slot.TransformDirection({1, 0, 0}), {-1, 0, 0});
    ExpectNear(island.TransformPoint({0, 0, 1}), {3, 2, 3});
}

TEST_F(TransformHierarchyTest, TransformPointAndInverseAreInverse) {
    const glm::vec3 points[] = {{0, 0, 0}, {1, -2, 3}, {-4.5f, 0.25f, 7}};
    for (const Transform* t : {&island, &station, &slot})
        for (glm::vec3 p : points) {
            // Checked in both directions, at each level of the hierarchy, so an error in either
            // the scale, the turn or the offset of one function shows up.
            ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
            ExpectNear(t->TransformPoint(t->InverseTransformPoint(p)), p);
        }
}

TEST_F(TransformHierarchyTest, SettingWorldValuesUnderAParentReadsThemBack) {
    slot.SetPosition({5, 6, 7});
    slot.SetEulerAngles({20, 30, 40});
    ExpectNear(slot.position(), {5, 6, 7});
    ExpectNear(slot.eulerAngles(), {20, 30, 40}, 1e-2f);
    // Moves along the world axes: x goes from 5 to 6 although Slot is turned and has turned
    // parents.
    slot.Translate({1, 0, 0});
    ExpectNear(slot.position(), {6, 6, 7});
}

TEST_F(TransformHierarchyTest, ReparentingKeepsWorldValuesOrLocalValues) {
    Transform& shop = world.CreateObject("Shop").transform();
    shop.SetLocalPosition({-3, 0, 4});
    shop.SetLocalEulerAngles({0, -45, 10});
    shop.SetLocalScale(glm::vec3(4.0f));
    // The world pose is taken before any reparenting, as the value that both keeping moves below
    // must preserve.
    const glm::vec3 position = slot.position();
    const glm::quat rotation = slot.rotation();

    slot.SetParent(&shop, true);
    EXPECT_EQ(slot.parent(), &shop);
    EXPECT_EQ(station.childCount(), 0u);
    ASSERT_EQ(shop.childCount(), 1u);
    EXPECT_EQ(&shop.child(0), &slot);
    ExpectNear(slot.position(), position);
    ExpectSameRotation(slot.rotation(), rotation);
    // Shop is scaled by 4, so keeping a world scale of 1 means that Slot's local scale has to
    // become 0.25.
    ExpectNear(slot.lossyScale(), {1, 1, 1});

    slot.SetParent(nullptr, true);
    EXPECT_EQ(slot.parent(), nullptr);
    // Without a parent, local and world values are the same, so the old world pose must now appear
    // in the local fields.
    ExpectNear(slot.localPosition(), position);
    ExpectSameRotation(slot.localRotation(), rotation);

    const glm::vec3 local = slot.localPosition();
    // With false the local values are carried over untouched, so the world pose changes with the
    // new parent.
    slot.SetParent(&station, false);
    ExpectNear(slot.localPosition(), local);
    EXPECT_EQ(slot.siblingIndex(), 0u);
}

// Slot is Island's grandchild, so the check must look up the whole chain of parents, not just one
// level. The refusal must come before any link changes, since both parents are expected to be as
// they were.
TEST_F(TransformHierarchyTest, RefusesToMakeAnObjectItsOwnAncestor) {
    EXPECT_THROW(island.SetParent(&slot), Fault);
    EXPECT_THROW(island.SetParent(&island), Fault);
    EXPECT_EQ(island.parent(), nullptr);
    EXPECT_EQ(slot.parent(), &station);
    EXPECT_TRUE(slot.IsChildOf(island));
    EXPECT_FALSE(island.IsChildOf(slot));
}

TEST_F(TransformHierarchyTest, FindWalksChildNamesTakingTheFirstMatch) {
    Transform& firstRing = world.CreateObject("Ring", &slot).transform();
    world.CreateObject("Ring", &slot);
    EXPECT_EQ(island.Find("Station/Slot"), &slot);
    EXPECT_EQ(island.Find("Station/Slot/Ring"), &firstRing);
    EXPECT_EQ(island.Find("Station/Missing"), nullptr);
    // Slot exists, but as a grandchild: each name in the path is matched against direct children,
    // with no deeper search.
    EXPECT_EQ(island.Find("Slot"), nullptr);
    EXPECT_EQ(slot.child(1).siblingIndex(), 1u);
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    World world;
    Transform& t = world.CreateObject("Looker").transform();
    t.SetPosition({1, 0, 1});

    t.LookAt({4, 0, 1});
    // The target is (3,0,0) away, along +x, which is a yaw of 90.
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.eulerAngles(), {0, 90, 0}, 1e-2f);

    t.LookAt({2, 1, 2});
    ExpectNear(t.forward(), glm::normalize(glm::vec3(1, 1, 1)));
    // A level right axis means that looking up at a slant has added no roll.
    EXPECT_NEAR(t.right().y, 0.0f, kTolerance);
    EXPECT_GT(t.up().y, 0.0f);

    const glm::quat before = t.rotation();
    // The target is the transform's own position, which gives no direction to face. The rotation
    // must stay exactly as it was, hence the comparison without a tolerance.
    t.LookAt({1, 0, 1});
    EXPECT_EQ(t.rotation(), before);
}

TEST(TransformTest, LookAtAlongTheUpAxisKeepsTheHeading) {
    World world;
    Transform& t = world.CreateObject("Looker").transform();
    t.SetEulerAngles({0, 90, 0});
    // Straight down, the view is parallel to the up axis, so the two cannot define a right axis
    // between them. It has to come from the earlier heading: yaw 90 has right at (0,0,-1), and
    // that must hold here.
    t.LookAt({0, -5, 0});
    ExpectNear(t.forward(), {0, -1, 0});
    ExpectNear(t.right(), {0, 0, -1});
    // Starts from looking straight down, where forward has no horizontal part left to read a
    // heading from, yet the right axis must still be kept.
    t.LookAt({0, 5, 0});
    ExpectNear(t.forward(), {0, 1, 0});
    ExpectNear(t.right(), {0, 0, -1});
}

}  // namespace
}  // namespace engine
