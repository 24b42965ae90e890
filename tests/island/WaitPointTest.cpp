// Tests of wait points: facing is an absolute yaw whatever the marker's own rotation.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "island/WaitPoint.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks that the rotation a wait point gives depends on its direction value alone. Each case
// pairs a direction with the world vector it should face; the parameterised test rotates that
// facing's +z axis and compares. None and Forward share +z, and a missing wait point yields the
// identity rotation.
struct FacingCase {
    Direction direction;
    glm::vec3 forward;
};

class WaitPointFacingTest : public ::testing::TestWithParam<FacingCase> {};

// Positive yaw turns +z toward +x, so Right faces +x and Left faces −x.
TEST_P(WaitPointFacingTest, FacingIsAnAbsoluteYawWhateverTheMarkersOwnRotation) {
    engine::World world{testing_support::TestSettings()};
    engine::GameObject& marker = world.CreateObject("Marker");
    // The tilt on all three axes makes a facing that mixed in the marker's own rotation miss the
    // expected vectors.
    marker.transform().SetEulerAngles({20, 70, 10});
    WaitPoint& waitPoint = marker.AddComponent<WaitPoint>();
    waitPoint.direction = GetParam().direction;

    const glm::quat facing = WaitPoint::FacingOf(&waitPoint);
    const glm::vec3 forward = facing * glm::vec3(0, 0, 1);
    // Forward alone would not show a roll around the facing axis, so up is checked too.
    const glm::vec3 up = facing * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(forward, GetParam().forward), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(up, glm::vec3(0, 1, 0)), 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Directions, WaitPointFacingTest,
                         ::testing::Values(FacingCase{Direction::None, {0, 0, 1}},
                                           FacingCase{Direction::Forward, {0, 0, 1}},
                                           FacingCase{Direction::Backward, {0, 0, -1}},
                                           FacingCase{Direction::Left, {-1, 0, 0}},
                                           FacingCase{Direction::Right, {1, 0, 0}}));

TEST(WaitPointFacing, NoWaitPointFacesTheIdentity) {
    // The glm constructor takes w first, so this is the identity quaternion, compared exactly.
    EXPECT_EQ(WaitPoint::FacingOf(nullptr), glm::quat(1, 0, 0, 0));
}

}  // namespace
