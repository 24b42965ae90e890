// Tests of the motion maths: easing ends, progress, lerp, the carry curve and slerp.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "core/Motion.h"

namespace motion {
namespace {

// Pins the motion functions to values worked out by hand, from easing and progress through lerp
// and the Bezier curve to the slerp of positions and rotations. Scalar results that a float holds
// without rounding are compared exactly. Vectors go through ExpectNear, which checks axis by axis
// within a tolerance, so a failure shows which axis is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(MotionTest, SmoothStepHitsItsEndsAndMidpointExactlyAndClamps) {
    struct Case {
        float u, expected;
    };
    // The value at 0.25 follows from u·u·(3 - 2u): 0.0625 · 2.5 = 0.15625, which a float holds
    // exactly.
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f},
                          {0.5f, 0.5f},  {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_EQ(SmoothStep(c.u), c.expected) << "u " << c.u;
}

TEST(MotionTest, SmoothProgressDividesElapsedByDurationAndTreatsZeroDurationAsDone) {
    EXPECT_EQ(SmoothProgress(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(SmoothProgress(1.0f, 2.0f), 0.5f);
    EXPECT_EQ(SmoothProgress(3.0f, 2.0f), 1.0f);
    // Plain division would give 0 / 0, which is NaN, so a zero duration needs an answer of its
    // own.
    EXPECT_EQ(SmoothProgress(0.0f, 0.0f), 1.0f);
}

TEST(MotionTest, LerpIsNotClampedAndClampIs) {
    // 2 + (4 - 2) · 1.5 = 5, beyond the end value of 4.
    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 5.0f);
    ExpectNear(Lerp(glm::vec3(0, 2, 4), glm::vec3(2, 2, 0), 0.25f), {0.5f, 2, 3});
    EXPECT_EQ(Clamp(5.0f, -1.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
}

TEST(MotionTest, BezierRunsFromStartToEndThroughAnAbsoluteHeightControl) {
    const glm::vec3 start{0, 1, 0};
    const glm::vec3 end{4, 3, 2};
    // The control lies midway in x and z, at 2 and 1, and its y is the given height itself, not an
    // offset from either end.
    const glm::vec3 control = BezierControl(start, end, 2.0f);
    ExpectNear(control, {2, 2, 1});
    ExpectNear(QuadraticBezier(start, control, end, 0.0f), start);
    ExpectNear(QuadraticBezier(start, control, end, 1.0f), end);
    // 0.25·S + 0.5·C + 0.25·E
    ExpectNear(QuadraticBezier(start, control, end, 0.5f), {2, 2, 1});
    // With the control at height 10, y is 0.25·1 + 0.5·10 + 0.25·3 = 6, so the curve passes well
    // below its control.
    ExpectNear(QuadraticBezier(start, BezierControl(start, end, 10.0f), end, 0.5f), {2, 6, 1});
}

TEST(MotionTest, SlerpPositionFollowsTheArcWithLinearLength) {
    const glm::vec3 a{2, 0, 0};
    const glm::vec3 b{0, 0, 4};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const glm::vec3 p = SlerpPosition(a, b, t);
        const float angle = std::atan2(p.z, p.x);
        // Length and angle both move evenly: at t 0.5 the length is 3, between 2 and 4, and the
        // angle is 45 degrees.
        EXPECT_NEAR(glm::length(p), 2.0f + 2.0f * t, 1e-5f) << "t " << t;
        EXPECT_NEAR(angle, t * glm::radians(90.0f), 1e-5f) << "t " << t;
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    }
    ExpectNear(SlerpPosition(a, b, 2.0f), b);
}

TEST(MotionTest, SlerpPositionStaysFiniteForZeroParallelAndOppositeVectors) {
    // A zero vector has no direction to turn from or to, so the expected points are those of a
    // straight lerp.
    ExpectNear(SlerpPosition({0, 0, 0}, {0, 0, 4}, 0.5f), {0, 0, 2});
    ExpectNear(SlerpPosition({2, 0, 0}, {0, 0, 0}, 0.25f), {1.5f, 0, 0});
    ExpectNear(SlerpPosition({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0});
    // Between opposite vectors the plane of the turn is open, so the halfway point is checked only
    // for its length and its right angle to the start.
    for (glm::vec3 a : {glm::vec3(2, 0, 0), glm::vec3(0, 3, 0)}) {
        const glm::vec3 half = SlerpPosition(a, -a, 0.5f);
        ASSERT_TRUE(IsFinite(half));
        EXPECT_NEAR(glm::length(half), glm::length(a), 1e-5f);
        EXPECT_NEAR(glm::dot(half, a), 0.0f, 1e-4f);
        ExpectNear(SlerpPosition(a, -a, 1.0f), -a);
    }
}

TEST(MotionTest, SlerpRotationTakesTheShorterArcAndClamps) {
    const glm::vec3 up{0, 1, 0};
    const glm::quat yaw20 = glm::angleAxis(glm::radians(20.0f), up);
    const glm::quat yaw100 = glm::angleAxis(glm::radians(100.0f), up);
    const glm::quat half = SlerpRotation(yaw20, yaw100, 0.5f);
    // Halfway from 20 to 100 degrees is 60. The absolute dot product is near 1 for equal rotations
    // whichever sign the quaternion has.
    EXPECT_NEAR(std::abs(glm::dot(half, glm::angleAxis(glm::radians(60.0f), up))), 1.0f, 1e-6f);

    // -q is the same rotation: from yaw 0 to (negated) yaw 90 the halfway point is yaw 45, not 225.
    const glm::quat shortWay =
        SlerpRotation(glm::quat(1, 0, 0, 0), -glm::angleAxis(glm::radians(90.0f), up), 0.5f);
    const glm::vec3 forward = shortWay * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5f);

    // Without the clamp, 1.5 would carry the turn on to yaw 140.
    EXPECT_NEAR(std::abs(glm::dot(SlerpRotation(yaw20, yaw100, 1.5f), yaw100)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace motion
