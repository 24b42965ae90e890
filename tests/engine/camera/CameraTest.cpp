// Tests of cameras: screen and world round trips, tall phones, screen rays and the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Slack in world units. Checks in pixels pass a wider 0.05, since their values run into the
// thousands.
constexpr float kTolerance = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Puts cameras into a fresh world for each test. Screen points are in pixels with the origin at
// the bottom left, and their z is a depth in front of the camera.
class CameraTest : public ::testing::Test {
protected:
    World world{testing_support::TestSettings()};

    // Angles are in degrees. Cameras from earlier calls stay in the world, so a loop that calls
    // this adds one per round; tests use the returned reference rather than looking the camera up.
    Camera& AddCamera(bool orthographic, glm::vec3 position = {}, glm::vec3 euler = {},
                      const char* name = "Cam") {
        GameObject& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        return camera;
    }
};

struct ProjectionCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 screenPoint;  // pixels and depth
};

// A screen point carried into the world lies at its depth in front of the camera, comes back to
// the same screen point, and the renderer's matrices put it at the same place.
TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorldInBothProjections) {
    // These points assume the test screen of 1080 by 1920 pixels, whose centre is (540, 960).
    const ProjectionCase cases[] = {
        {"ortho, centre", true, {0, 0, 0}, {0, 0, 0}, {540, 960, 10}},
        {"ortho, tilted down, corner", true, {3, 20, -15}, {50, 30, 0}, {0, 1920, 25}},
        {"ortho, rolled, off centre", true, {-4, 8, 2}, {35, -120, 20}, {200, 300, 7.5f}},
        {"persp, centre", false, {0, 0, 0}, {0, 0, 0}, {540, 960, 10}},
        {"persp, tilted down, corner", false, {3, 20, -15}, {50, 30, 0}, {1080, 0, 25}},
        {"persp, rolled, off centre", false, {-4, 8, 2}, {35, -120, 20}, {200, 300, 7.5f}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = AddCamera(c.orthographic, c.position, c.euler);
        const Transform& t = camera.transform();

        const glm::vec3 world = camera.ScreenToWorldPoint(c.screenPoint);
        // Depth is measured along the forward axis, not as the straight distance to the camera, so
        // it also holds for points off centre.
        EXPECT_NEAR(glm::dot(world - t.position(), t.forward()), c.screenPoint.z, kTolerance);
        ExpectNear(camera.WorldToScreenPoint(world), c.screenPoint, 0.05f);

        const glm::vec4 clip =
            camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1.0f);
        // The divide by w is what makes the perspective case shrink with depth.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 viewport = camera.WorldToViewportPoint(world);
        // Normalized coordinates run from -1 to 1 and viewport coordinates from 0 to 1, hence the
        // half and the offset. Neither axis is flipped between the two.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, kTolerance);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, kTolerance);
        // A point between the clip planes has a depth strictly inside 0 to 1.
        EXPECT_GT(ndc.z, 0.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

// Absolute values, so that an error made the same way both ways (a flipped axis, width and height
// swapped) cannot hide behind a round trip.
TEST_F(CameraTest, ScreenCornersMapToTheViewEdges) {
    world.Service<Screen>().SetSize(1000, 500);
    Camera& ortho = AddCamera(true);
    // Half the view's height. The screen is twice as wide as high, so the view reaches 8 to each
    // side and 4 up and down.
    ortho.orthographicSize = 4;
    ExpectNear(ortho.ScreenToWorldPoint({0, 0, 3}), {-8, -4, 3});
    ExpectNear(ortho.ScreenToWorldPoint({1000, 500, 3}), {8, 4, 3});

    Camera& perspective = AddCamera(false);
    perspective.fieldOfView = 90;  // half height equals depth
    // At depth 5 the half height is 5 and the half width 10; pixel (1000, 0) is the bottom right
    // corner.
    ExpectNear(perspective.ScreenToWorldPoint({1000, 0, 5}), {10, -5, 5});
    // At depth 2 the view reaches 4 sideways and 2 up: x = -2 gives 0.5 - 2/8 = 0.25, and y = 1
    // gives 0.5 + 1/4 = 0.75.
    ExpectNear(perspective.WorldToViewportPoint({-2, 1, 2}), {0.25f, 0.75f, 2});

    // A yawed camera turns its right toward -z.
    Camera& turned = AddCamera(true, {0, 0, 0}, {0, 90, 0});
    turned.orthographicSize = 4;
    // Forward is now +x, so the depth of 3 lands in x, and the right edge, 8 units out, in z.
    ExpectNear(turned.ScreenToWorldPoint({1000, 250, 3}), {3, 0, -8});
}

TEST_F(CameraTest, AMinimumAspectKeepsTheViewsWidthOnATallPhoneInBothProjections) {
    for (const bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = AddCamera(orthographic);
        camera.orthographicSize = 8;
        camera.fieldOfView = 90;
        camera.minAspect = 0.5625f;
        world.Service<Screen>().SetSize(1080, 1920);
        // At depth 8 a 90 degree view has a half height of 8, the same as the orthographic size,
        // so both projections share the expected numbers. The half width is 8 * 0.5625 = 4.5.
        const glm::vec3 edge = camera.ScreenToWorldPoint({1080, 1920, 8});
        EXPECT_NEAR(edge.x, 4.5f, kTolerance) << "framed for 9:16";
        world.Service<Screen>().SetSize(1080, 2340);
        // 1080 / 2340 is about 0.46, below minAspect, so the width is held at 4.5 and the half
        // height grows from 8 to 9.75.
        const glm::vec3 tall = camera.ScreenToWorldPoint({1080, 2340, 8});
        EXPECT_NEAR(tall.x, 4.5f, kTolerance) << "as wide on a tall phone";
        EXPECT_NEAR(tall.y, 4.5f * 2340 / 1080, kTolerance) << "and taller";
        ExpectNear(camera.WorldToScreenPoint(tall), {1080, 2340, 8}, 0.05f);
        // An aspect of 1 is above the minimum, so minAspect has no effect.
        world.Service<Screen>().SetSize(1080, 1080);
        EXPECT_NEAR(camera.ScreenToWorldPoint({1080, 1080, 8}).y, 8.0f, kTolerance)
            << "wider screens keep the height";
    }
}

TEST_F(CameraTest, TheLookedAtPointIsTheViewportCentre) {
    const glm::vec3 target{2, 0, 5};
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = AddCamera(orthographic, {-6, 12, -9});
        camera.transform().LookAt(target);
        const float distance = glm::length(target - camera.transform().position());
        // The viewport's z is a depth; it equals the full distance here because the target lies on
        // the forward axis.
        ExpectNear(camera.WorldToViewportPoint(target), {0.5f, 0.5f, distance});
    }
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    const glm::vec2 pixel{800, 400};
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = AddCamera(orthographic, {1, 15, -10}, {55, 20, 0});
        const Transform& t = camera.transform();
        const Ray ray = camera.ScreenPointToRay(pixel);

        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(ray.origin - t.position(), t.forward()), camera.nearClipPlane,
                    kTolerance);
        // The same pixel at depth 40. The ray must pass through it at exactly the distance between
        // origin and point, which checks origin and direction together.
        const glm::vec3 far = camera.ScreenToWorldPoint({pixel, 40});
        const glm::vec3 toFar = far - ray.origin;
        ExpectNear(ray.GetPoint(glm::length(toFar)), far, 0.01f);
        // Orthographic rays all run parallel to forward; perspective rays fan out, so for them
        // this would fail away from the centre.
        if (orthographic) {
            ExpectNear(ray.direction, t.forward(), 1e-5f);
        }
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(world), nullptr);

    Camera& first = AddCamera(true, {}, {}, "First");
    Camera& tagged = AddCamera(true, {}, {}, "Tagged");
    // With no tag on either camera, the first one is chosen.
    EXPECT_EQ(Camera::Main(world), &first);

    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &tagged);
    // The tag alone is not enough: a disabled camera, or one on an inactive object, gives way to
    // the untagged one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &first);
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);

    first.gameObject().SetActive(false);
    // Both objects are inactive now, so there is nothing to fall back on.
    EXPECT_EQ(Camera::Main(world), nullptr);
    tagged.gameObject().SetActive(true);
    world.Destroy(tagged.gameObject());
    // The step lets the destruction take effect before Main is asked. The tagged camera was
    // reactivated first and "First" is still inactive, so a null result can come only from the
    // destruction.
    world.Step(world.time().fixedStep());
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, OutOfRangeValuesWarnNamingTheFieldAndStayUsable) {
    // The warnings are expected, so they are kept off the test output; the log still records them
    // for the checks below.
    world.log().SetEchoToStderr(false);
    GameObject& object = world.CreateObject("Rig");
    // Inactive while the bad values are set, so they are already in place when the camera becomes
    // active.
    object.SetActive(false);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 0;
    camera.farClipPlane = 0.1f;
    object.SetActive(true);

    EXPECT_TRUE(world.log().Contains("Camera on '/Rig': fieldOfView 0 is out of range"));
    EXPECT_TRUE(world.log().Contains("Camera on '/Rig': farClipPlane 0.1 is out of range"));
    const glm::vec3 point = camera.ScreenToWorldPoint({100, 100, 10});
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    // The camera is unmoved and unrotated, so z must equal the depth asked for.
    EXPECT_NEAR(point.z, 10, kTolerance);
}

}  // namespace
}  // namespace engine
