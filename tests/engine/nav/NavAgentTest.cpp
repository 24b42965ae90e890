// Tests of walking agents: going round obstacles, pending paths, unreachable targets, stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/Navigation.h"
#include "tests/support/TestWorld.h"

namespace {

using glm::vec3;

// A 12 x 12 m island at the origin; tests add walls, more ground and agents.
class NavAgentTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    const double step = world.time().fixedStep();

    void SetUp() override { Area({0, 0, 0}, {12, 12}); }

    engine::NavArea& Area(vec3 at, glm::vec2 size) {
        auto& object = world.CreateObject("Ground");
        object.transform().SetPosition(at);
        auto& area = object.AddComponent<engine::NavArea>();
        area.size = size;
        return area;
    }
    void Wall(vec3 at, vec3 size) {
        auto& object = world.CreateObject("Wall");
        object.transform().SetPosition(at);
        object.AddComponent<engine::NavObstacle>().size = size;
    }
    engine::NavAgent& Agent(vec3 at, float stoppingDistance = 0) {
        auto& object = world.CreateObject("Walker");
        object.transform().SetPosition(at);
        auto& agent = object.AddComponent<engine::NavAgent>();
        agent.stoppingDistance = stoppingDistance;
        return agent;
    }
    static vec3 Where(const engine::NavAgent& agent) { return agent.transform().position(); }
    static float Speed(const engine::NavAgent& agent) { return glm::length(agent.velocity()); }

    // The test game code makes before it acts on an arrival.
    static bool Arrived(const engine::NavAgent& agent) {
        const vec3 v = agent.velocity();
        return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
               (!agent.hasPath() || glm::dot(v, v) == 0.0f);
    }
    // Seconds of frames until the agent arrives, or -1; `eachFrame` sees every frame on the way.
    template <class F>
    double WalkTime(const engine::NavAgent& agent, F eachFrame, double maxSeconds = 20) {
        for (int i = 0; i * step < maxSeconds; ++i) {
            if (Arrived(agent)) return i * step;
            world.Step(step);
            eachFrame();
        }
        return -1;
    }
    double WalkTime(const engine::NavAgent& agent) {
        return WalkTime(agent, [] {});
    }
};

class NavWalkTest : public NavAgentTest, public ::testing::WithParamInterface<float> {};

// A wall across the middle, open 2 m at either end: the way round is at least 2 x hypot(4, 4.3) m.
TEST_P(NavWalkTest, WalksRoundAnObstacleAtItsSpeedAndStopsDeadWithinItsStoppingDistance) {
    const float stop = GetParam();
    Wall({0, 0.5f, 0}, {1, 1, 8});
    engine::NavAgent& agent = Agent({-4, 0, 0}, stop);
    world.Step(step);
    const vec3 goal{4, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(Arrived(agent));

    float fastest = 0;
    bool hitWall = false;
    const double seconds = WalkTime(agent, [&] {
        fastest = std::max(fastest, Speed(agent));
        const vec3 p = Where(agent);
        hitWall = hitWall || (std::abs(p.x) < 0.5f + 0.15f && std::abs(p.z) < 4.0f + 0.15f);
    });

    const double shortest = 2 * std::hypot(4.0, 4.3) - stop;
    EXPECT_GT(seconds, shortest / agent.speed);
    EXPECT_LT(seconds, shortest / agent.speed + 1.2);  // speeding up and braking at 8 m/s^2
    EXPECT_LE(fastest, agent.speed + 1e-3f);
    EXPECT_FALSE(hitWall);
    EXPECT_LE(glm::distance(Where(agent), goal), stop + 1e-3f);
    EXPECT_GT(glm::distance(Where(agent), goal), stop - 0.06f);
    EXPECT_EQ(agent.velocity(), vec3(0.0f));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), stop);

    const vec3 arrivedAt = Where(agent);
    world.Advance(1.0);
    EXPECT_EQ(Where(agent), arrivedAt);
    EXPECT_TRUE(Arrived(agent));
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavWalkTest, ::testing::Values(0.0f, 1.0f));

TEST_F(NavAgentTest, PathIsPendingUntilTheNextFrameAndTheAgentIsOffAtOnceThen) {
    engine::NavAgent& agent = Agent({-4, 0, 0});
    world.Step(step);
    EXPECT_TRUE(Arrived(agent));  // never sent anywhere
    agent.SetDestination({4, 0, 2});
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(Arrived(agent));
    world.Step(step);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(Speed(agent), 0.0f);
    EXPECT_NEAR(agent.remainingDistance(), std::hypot(8.0f, 2.0f), 0.1f);
    EXPECT_FALSE(Arrived(agent));
}

// The island spans x in [-6, 6]; its walkable part ends a radius short of the edge.
TEST_F(NavAgentTest, UnreachableDestinationsEndAtTheNearestReachablePoint) {
    Area({20, 0, 0}, {6, 6});  // a second island, not joined to the first
    using engine::NavPathStatus;
    struct Case {
        const char* name;
        vec3 target;
        vec3 expected;
        NavPathStatus status;
    } cases[] = {
        {"off the mesh", {30, 0, 1}, {5.7f, 0, 1}, NavPathStatus::Partial},
        {"on an island out of reach", {20, 0, 1}, {5.7f, 0, 1}, NavPathStatus::Partial},
        {"high above the mesh", {2, 10, 3}, {2, 0, 3}, NavPathStatus::Partial},
        {"just past the walkable edge", {5.9f, 0, 1}, {5.7f, 0, 1}, NavPathStatus::Complete},
        {"on the mesh", {3, 0, -2}, {3, 0, -2}, NavPathStatus::Complete},
    };
    engine::NavAgent& agent = Agent({-2, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent.Warp({-2, 0, 1});
        ASSERT_TRUE(agent.SetDestination(c.target));
        ASSERT_GE(WalkTime(agent), 0.0);
        EXPECT_NEAR(glm::distance(Where(agent), c.expected), 0.0f, 0.1f);
        EXPECT_NEAR(glm::distance(agent.destination(), c.expected), 0.0f, 0.1f);
        EXPECT_EQ(agent.velocity(), vec3(0.0f));
        EXPECT_EQ(agent.pathStatus(), c.status);
    }
}

// Each way a request can come to nothing leaves an agent that no arrival test mistakes for one
// standing at its destination.
TEST_F(NavAgentTest, ARequestThatFailsOrIsDroppedIsNoArrival) {
    using engine::NavPathStatus;
    engine::NavAgent& agent = Agent({-4, 0, 0});
    world.Step(step);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);  // never sent anywhere

    agent.SetDestination({4, 0, 0});
    world.Advance(0.5);
    agent.ResetPath();
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid) << "dropped by ResetPath";

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({4, 0, 0}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid) << "disabled";
    EXPECT_FALSE(Arrived(agent));

    agent.SetEnabled(true);
    world.Find("Ground")->SetActive(false);  // nothing left to walk on
    world.Step(step);
    ASSERT_FALSE(world.Service<engine::Navigation>().hasMesh());
    EXPECT_FALSE(agent.SetDestination({4, 0, 0}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid) << "no mesh";
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(Arrived(agent));
    world.Advance(0.5);
    EXPECT_FALSE(Arrived(agent));
}

TEST_F(NavAgentTest, EnablingPutsTheObjectOnTheNearestPointOfTheMesh) {
    engine::NavAgent& agent = Agent({2, 1.5f, 20});
    world.Step(step);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(glm::distance(Where(agent), vec3(2, 0, 5.7f)), 0.0f, 0.1f);
    EXPECT_EQ(Where(agent).y, 0.0f);  // areas at whole heights are walked on at exactly that height
}

TEST_F(NavAgentTest, DisablingStopsTheAgentWhereItIsAndEnablingAgainLeavesItStanding) {
    engine::NavAgent& agent = Agent({-5, 0, 0});
    world.Step(step);
    agent.SetDestination({5, 0, 0});
    world.Advance(1.0);
    const vec3 stoppedAt = Where(agent);
    ASSERT_GT(stoppedAt.x, -3.0f);

    agent.SetEnabled(false);
    world.Advance(1.0);
    EXPECT_EQ(Where(agent), stoppedAt);
    EXPECT_EQ(agent.velocity(), vec3(0.0f));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));

    agent.SetEnabled(true);
    world.Advance(0.5);
    EXPECT_NEAR(glm::distance(Where(agent), stoppedAt), 0.0f, 1e-4f);
    EXPECT_TRUE(Arrived(agent));
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesWalkingAgents) {
    engine::NavAgent& agent = Agent({-5, 0, 0});
    world.Step(step);
    agent.SetDestination({5, 0, 0});
    world.Advance(0.5);
    const vec3 frozenAt = Where(agent);
    world.time().SetTimeScale(0);
    world.Advance(2.0);
    EXPECT_EQ(Where(agent), frozenAt);
    EXPECT_FALSE(Arrived(agent));
    world.time().SetTimeScale(1);
    EXPECT_GT(WalkTime(agent), 0.0);
    EXPECT_NEAR(Where(agent).x, 5.0f, 1e-3f);
}

TEST_F(NavAgentTest, SpeedChangesWhileWalking) {
    engine::NavAgent& agent = Agent({-5, 0, 0});
    world.Step(step);
    agent.SetDestination({5, 0, 0});
    world.Advance(0.8);
    EXPECT_NEAR(Speed(agent), 3.5f, 1e-3f);
    agent.speed = 1.5f;
    world.Advance(0.5);
    EXPECT_NEAR(Speed(agent), 1.5f, 1e-3f);
}

// A routine that slides an arrived agent's object onto a mark, as parking does.
TEST_F(NavAgentTest, AnObjectMovedByHandKeepsItsPlaceAndWalksOnFromThere) {
    engine::NavAgent& agent = Agent({-4, 0, 0});
    world.Step(step);
    agent.SetDestination({0, 0, 0});
    ASSERT_GE(WalkTime(agent), 0.0);
    const vec3 mark{0.25f, 0.01f, 0.5f};
    agent.updateRotation = false;
    agent.transform().SetPosition(mark);
    world.Advance(0.5);
    EXPECT_EQ(Where(agent), mark);
    EXPECT_TRUE(Arrived(agent));

    agent.updateRotation = true;
    agent.SetDestination({0.25f, 0, 4.5f});
    ASSERT_GE(WalkTime(agent), 0.0);
    EXPECT_NEAR(glm::distance(Where(agent), vec3(0.25f, 0, 4.5f)), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, TurnsItsHeadingTowardItsVelocityAtItsAngularSpeed) {
    engine::NavAgent& agent = Agent({-5, 0, 0});
    agent.transform().SetEulerAngles({0, 240, 0});  // walking to +x, 150 degrees away
    world.Step(step);
    agent.SetDestination({5, 0, 0});
    world.Advance(0.5);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 240.0f - 60.0f,
                1.0f);  // 120 degrees/s, the short way
    world.Advance(1.5);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 1.0f);

    agent.updateRotation = false;
    agent.SetDestination({-5, 0, 0});
    world.Advance(1.0);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(NavAgentTest, AgentsWalkingHeadOnPassWithoutOverlapping) {
    engine::NavAgent& a = Agent({-5, 0, 0});
    engine::NavAgent& b = Agent({5, 0, 0});
    world.Step(step);
    a.SetDestination({5, 0, 0});
    b.SetDestination({-5, 0, 0});
    float closest = 100;
    for (int i = 0; i < 400 && !(Arrived(a) && Arrived(b)); ++i) {
        world.Step(step);
        closest = std::min(closest, glm::distance(Where(a), Where(b)));
    }
    EXPECT_TRUE(Arrived(a) && Arrived(b));
    EXPECT_GT(closest, 0.9f * (a.radius + b.radius));
}

// Workers swap counters along the same line beside a wall: one leaves the spot the other is
// arriving at. Neither may stall the other.
class NavHeadOnTest : public NavAgentTest, public ::testing::WithParamInterface<float> {};

// Workers swap counters along one line beside a wall: one leaves the spot the other is arriving
// at, setting off when the other is this close. Neither may stall the other.
TEST_P(NavHeadOnTest, AgentsMeetingHeadOnOnOneLineBesideAWallBothArrive) {
    Wall({0, 0, 3}, {12, 1, 1});
    engine::NavAgent& leaving = Agent({0, 0, 1.5f}, 0.3f);
    engine::NavAgent& arriving = Agent({-4, 0, 1.5f}, 0.3f);
    for (engine::NavAgent* agent : {&leaving, &arriving}) {
        agent->speed = 4;
        agent->acceleration = 40;
        agent->angularSpeed = 720;
        agent->radius = 0.35f;
    }
    world.Step(step);
    // The one at the counter stands out of the crowd (its agent off) until it sets off.
    leaving.SetEnabled(false);
    arriving.SetDestination({0, 0, 1.5f});
    for (int i = 0; i < 600 && glm::distance(Where(arriving), Where(leaving)) > GetParam(); ++i)
        world.Step(step);
    leaving.SetEnabled(true);
    leaving.SetDestination({-4, 0, 1.5f});
    bool both = false;
    for (int i = 0; i < 1200 && !both; ++i) {
        world.Step(step);
        both = Arrived(leaving) && Arrived(arriving);
    }
    EXPECT_TRUE(both) << "leaving at " << Where(leaving).x << "," << Where(leaving).z
                      << "; arriving at " << Where(arriving).x << "," << Where(arriving).z;
}

INSTANTIATE_TEST_SUITE_P(Gaps, NavHeadOnTest, ::testing::Values(0.6f, 0.7f, 0.8f, 1.5f));

TEST_F(NavAgentTest, AGroundEnabledLaterJoinsTheMesh) {
    engine::NavArea& bridge = Area({8, 0, 0}, {6, 2});
    bridge.gameObject().SetActive(false);
    engine::NavAgent& agent = Agent({0, 0, 0});
    world.Step(step);
    agent.SetDestination({10, 0, 0});
    ASSERT_GE(WalkTime(agent), 0.0);
    EXPECT_NEAR(Where(agent).x, 5.7f, 0.1f);

    bridge.gameObject().SetActive(true);
    world.Step(step);
    agent.SetDestination({10, 0, 0});
    ASSERT_GE(WalkTime(agent), 0.0);
    EXPECT_NEAR(glm::distance(Where(agent), vec3(10, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, AMalformedAreaIsReportedAndLeftOut) {
    world.log().SetEchoToStderr(false);
    auto& object = world.CreateObject("Pier");
    object.transform().SetPosition({20, 0, 0});
    object.AddComponent<engine::NavArea>().points = {
        {0, 0, 0}, {4, 0, 0}, {1, 0, 1}, {4, 0, 4}, {0, 0, 4}};
    world.Step(step);
    EXPECT_TRUE(world.log().Contains("NavArea on /Pier: 'points' is not convex"));
    EXPECT_TRUE(world.Service<engine::Navigation>().hasMesh());
    EXPECT_NEAR(world.Service<engine::Navigation>().NearestPoint({21, 0, 2})->x, 5.7f, 0.1f);
}

// Authoring slips that Recast cannot take (a tilted area a million kilometres long, a size that is
// not a number) are refused with a message instead of reaching it.
TEST(NavMeshLimitsTest, AnAreaTooLargeOrNotFiniteIsRefused) {
    const struct {
        const char* label;
        glm::vec2 size;
        float tilt;
    } cases[] = {{"huge", {10, 1e12f}, 89.9f}, {"not finite", {10, std::nanf("")}, 0}};
    for (const auto& c : cases) {
        engine::World world{testing_support::TestSettings()};
        world.log().SetEchoToStderr(false);
        auto& bad = world.CreateObject("Bad");
        bad.transform().SetRotation(glm::angleAxis(glm::radians(c.tilt), vec3(1, 0, 0)));
        bad.AddComponent<engine::NavArea>().size = c.size;
        world.CreateObject("Good").AddComponent<engine::NavArea>().size = {10, 10};
        world.Step(world.time().fixedStep());
        EXPECT_FALSE(world.Service<engine::Navigation>().hasMesh()) << c.label;
        EXPECT_TRUE(world.log().Contains("navigation")) << c.label;
    }
}

}  // namespace
