// Tests of sprite renderers' material values: authored, set, read and kept per renderer.
#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// A pick-up station's progress ring, with the other render components beside it.
constexpr const char* kStationScene = R"({ "objects": [
  { "name": "Station", "components": [
      { "type": "Shape", "shape": "Cylinder", "size": [2, 0.5, 2], "colour": "#f4c26b" },
      { "type": "WorldText", "text": "+5", "fontSize": 0.8, "alignment": "Bottom" },
      { "type": "ParticleEffect", "count": 4, "playOnAwake": false } ],
    "children": [
      { "name": "Ring", "components": [
          { "type": "SpriteRenderer", "sprite": "coin", "size": [2, 2], "billboard": true, "material": "Ring",
            "materialFloats": [ { "name": "_Arc2", "value": 360 }, { "name": "_Glow", "value": 1 } ] } ] } ] } ] })";

// Reading and building are separate steps: ReadSceneText collects problems without touching the
// world, and BuildScene creates the objects from its data. The data is dereferenced only once the
// list of problems is known to be empty.
TEST(SpriteRendererTest, MaterialFloatsAreAuthoredSetReadAndKeptPerRenderer) {
    engine::World world{testing_support::TestSettings()};
    const engine::SceneReadResult read =
        engine::ReadSceneText(ISLAND_FIXTURE_DIR, kStationScene, "station.json");
    ASSERT_TRUE(read.problems.empty()) << read.problems.front();
    engine::BuildScene(world, *read.data);
    auto& ring = *world.Find("/Station/Ring")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(world.Find("/Station")->GetComponent<engine::Shape>()->shape,
              engine::ShapeKind::Cylinder);

    EXPECT_TRUE(ring.HasFloat("_Arc2"));
    EXPECT_EQ(ring.GetFloat("_Arc2"), 360);
    // "_Arc" is the beginning of the authored "_Arc2", so this also shows that names are compared
    // whole. A missing name gives the fallback passed as second argument.
    EXPECT_FALSE(ring.HasFloat("_Arc"));
    EXPECT_EQ(ring.GetFloat("_Arc", -1), -1);

    // Cloned before the values change, so the copy must keep the authored 360.
    auto& copy = world.Instantiate(ring);
    ring.SetFloat("_Arc2", 90);
    ring.SetFloat("_Tint", 0.5f);
    EXPECT_EQ(ring.GetFloat("_Arc2"), 90);
    EXPECT_EQ(ring.GetFloat("_Tint"), 0.5f);
    // Setting "_Arc2" replaces its entry and setting the new "_Tint" adds one: two authored plus
    // one.
    EXPECT_EQ(ring.materialFloats.size(), 3u);
    EXPECT_EQ(copy.GetFloat("_Arc2"), 360);  // each renderer keeps its own values
    EXPECT_FALSE(copy.HasFloat("_Tint"));

    // Called through the AlphaTarget base, the fade still reaches the sprite's own colour, and
    // only on the copy.
    static_cast<engine::AlphaTarget&>(copy).SetAlpha(0.25f);
    EXPECT_EQ(copy.colour.a, 0.25f);
    EXPECT_EQ(ring.colour.a, 1.0f);
}

}  // namespace
