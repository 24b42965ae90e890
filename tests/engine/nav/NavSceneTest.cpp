// Tests of navigation from scene data: the mesh and its agents placed before the first frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// Sends the agent on its object to `target` from its first frame, noting whether it was on the
// mesh.
class Errand : public engine::Behaviour {
    ENGINE_CLASS(Errand);

public:
    glm::vec3 target{0.0f};
    bool onMeshAtFirstFrame = false;
    glm::vec3 startedAt{0.0f};

private:
    void OnFirstFrame() override {
        auto* agent = GetComponent<engine::NavAgent>();
        onMeshAtFirstFrame = agent->isOnNavMesh();
        startedAt = transform().position();
        agent->SetDestination(target);
    }
};
ENGINE_REFLECT(Errand) { r.Field("target", &Errand::target); }

// A pentagonal island (a convex outline given by its points), a rock on it and a walker off its
// edge, for agents of radius 0.4.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Navigation", "components": [
      { "type": "NavMeshSettings", "agentRadius": 0.4, "avoidance": "Medium" } ] },
  { "name": "Island", "position": [0, 0.5, 0], "components": [
      { "type": "NavArea", "points": [[-5, 0, -5], [5, 0, -5], [6, 0, 2], [0, 0, 7], [-6, 0, 2]] } ] },
  { "name": "Rock", "position": [0, 1, 0], "rotation": [0, 45, 0], "components": [
      { "type": "NavObstacle", "size": [2, 1, 2] } ] },
  { "name": "Walker", "position": [0, 0, -9], "components": [
      { "type": "NavAgent", "speed": 2, "stoppingDistance": 0.5 },
      { "type": "Errand", "target": [0, 0.5, 4] } ] }
] })";

TEST(NavSceneTest, AnAuthoredSceneHasItsMeshAndPlacedAgentsBeforeTheFirstFrameHooks) {
    engine::World world{testing_support::TestSettings()};
    const engine::SceneReadResult read =
        engine::ReadSceneText(ISLAND_FIXTURE_DIR, kScene, "nav.json");
    ASSERT_TRUE(read.problems.empty()) << read.problems.front();
    engine::BuildScene(world, *read.data);
    auto& errand = *world.Find("/Walker")->GetComponent<Errand>();
    auto& agent = *world.Find("/Walker")->GetComponent<engine::NavAgent>();

    world.Step(world.time().fixedStep());
    EXPECT_TRUE(errand.onMeshAtFirstFrame);
    EXPECT_NEAR(errand.startedAt.z, -5 + 0.45f, 0.06f);  // the radius, in whole cells of 0.15 m
    EXPECT_EQ(agent.speed, 2.0f);
    EXPECT_EQ(world.Service<engine::Navigation>().settings().avoidance,
              engine::NavAvoidance::Medium);
    EXPECT_TRUE(testing_support::RunUntil(
        world, [&] { return !agent.pathPending() && !agent.hasPath(); }, 1000));
    const glm::vec3 at = agent.transform().position();
    EXPECT_EQ(at.y, 0.5f);
    EXPECT_NEAR(glm::distance(at, glm::vec3(0, 0.5f, 4)), 0.5f, 1e-3f);
}

}  // namespace
