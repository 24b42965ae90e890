// Tests of scene loading: prefabs, overrides, every field kind, bindings and clones.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/LoaderComponents.h"
#include "tests/support/TestWorld.h"

using namespace loader_test;

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};

    // An ASSERT returns from the function it stands in, so BuildScene is not reached when reading
    // gave problems or no data.
    void Load(const char* scene) {
        engine::SceneReadResult read = engine::ReadScene(ISLAND_FIXTURE_DIR, scene);
        ASSERT_TRUE(read.problems.empty()) << read.problems.front();
        ASSERT_TRUE(read.data);
        engine::BuildScene(world, *read.data);
    }
    // Returns a reference, so there is nothing to return when the object or component is missing.
    // It throws instead, which GoogleTest by default reports as a failure of the running test
    // before going on to the next one.
    template <class T>
    T& On(const char* path) {
        engine::GameObject* object = world.Find(path);
        EXPECT_TRUE(object) << path;
        T* found = object ? object->GetComponent<T>() : nullptr;
        if (!found) throw std::runtime_error(std::string("no component on ") + path);
        return *found;
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsInSceneOrderWithPrefabsOverridesAndTransforms) {
    Load("LoaderHarbour");
    ASSERT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(world.roots()[0]->name(), "Shop");
    engine::GameObject* coconut = world.Find("/Island/CoconutStall");
    ASSERT_TRUE(coconut);
    // The instance's name and position replace the prefab root's; the root's tag stays.
    EXPECT_EQ(coconut->tag(), "Station");
    EXPECT_EQ(coconut->transform().localPosition(), glm::vec3(4, 0, 2));
    std::vector<std::string> children;
    for (const engine::Transform* c : coconut->transform().children())
        children.push_back(c->gameObject().name());
    EXPECT_EQ(children, (std::vector<std::string>{"Counter", "Slot1", "Sign"}));
    // The override switches off the counter of one instance and leaves the other's active. Find
    // still returns the inactive one.
    EXPECT_FALSE(world.Find("/Island/CoconutStall/Counter")->activeSelf());
    EXPECT_TRUE(world.Find("/Island/FishStall/Counter")->activeSelf());
    EXPECT_EQ(world.Find("/Island/FishStall/Slot1")->transform().localPosition(),
              glm::vec3(1, 0, 0));
    // The rotation is kept as a quaternion and turned back into angles here, so rounding calls for
    // a tolerance.
    EXPECT_NEAR(world.Find("/Island")->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneLoaderTest, WritesFieldsOfEveryKindAndResolvesPrefabReferencesPerInstance) {
    Load("LoaderHarbour");
    LoaderStall& coconut = On<LoaderStall>("/Island/CoconutStall");
    LoaderStall& fish = On<LoaderStall>("/Island/FishStall");
    EXPECT_EQ(coconut.goods, LoaderGoods::Coconut);  // overridden
    EXPECT_EQ(fish.goods, LoaderGoods::Fish);
    // Both stalls come from a prefab, so each counter must resolve inside its own instance; if the
    // path were resolved once and shared, one stall would point at the other's counter.
    EXPECT_EQ(coconut.counter.get(), world.Find("/Island/CoconutStall/Counter"));
    EXPECT_EQ(fish.counter.get(), world.Find("/Island/FishStall/Counter"));
    ASSERT_EQ(fish.points.size(), 3u);
    EXPECT_EQ(fish.points[1].get(), world.Find("/Island/FishStall/Slot1"));
    // A reference in an instance can also lead out of it, here to an object at the scene root.
    EXPECT_EQ(fish.points[2].get(), world.Find("/Shop"));
    EXPECT_EQ(fish.ledger.get(), &On<LoaderLedger>("/Shop"));
    // A list replaces the class's default elements; a record's missing keys keep the record's
    // defaults.
    ASSERT_EQ(fish.prices.size(), 2u);
    // The class starts with a single row of level 7 and price 7.0, and neither number may survive
    // the load. The second row gives no price, so it has the 9.0 that PriceRow itself starts with.
    EXPECT_EQ(fish.prices[0].level, 1);
    EXPECT_FLOAT_EQ(fish.prices[0].price, 2.5f);
    EXPECT_EQ(fish.prices[1].level, 2);
    EXPECT_FLOAT_EQ(fish.prices[1].price, 9.0f);
    // A colour channel is one byte divided by 255, so the hex digits 80 are 128 / 255, about
    // 0.502.
    EXPECT_EQ(fish.tint, (engine::Colour{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
    EXPECT_EQ(fish.icon.name(), "coin");
    EXPECT_EQ(fish.icon.path().filename(), "coin.png");
    // Five billion is above the 32-bit limit of 2147483647, so this fails if the value passes
    // through an int on the way.
    EXPECT_EQ(fish.total, 5000000000LL);
    // The expected rotation comes from the engine itself: the shop is turned 90 degrees about y
    // and its quaternion read back, so the test does not repeat the angle convention. The four
    // components are compared directly, so a quaternion with all signs flipped would not match,
    // although it is the same rotation.
    engine::Transform& probe = world.Find("/Shop")->transform();
    probe.SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(glm::vec4(fish.facing.x, fish.facing.y, fish.facing.z, fish.facing.w),
                          glm::vec4(probe.localRotation().x, probe.localRotation().y,
                                    probe.localRotation().z, probe.localRotation().w),
                          1e-6f)));

    // The nested prefab: "." is each instance's own root; the override reaches only one instance.
    EXPECT_EQ(On<LoaderSlot>("/Island/CoconutStall/Slot1").home.get(),
              world.Find("/Island/CoconutStall/Slot1"));
    EXPECT_EQ(On<LoaderSlot>("/Island/FishStall/Slot1").home.get(),
              world.Find("/Island/FishStall/Slot1"));
    EXPECT_EQ(On<LoaderSlot>("/Island/CoconutStall/Slot1").keystring, "gs.coconut.slot1");
    EXPECT_EQ(On<LoaderSlot>("/Island/FishStall/Slot1").keystring, "slot.default");
}

TEST_F(SceneLoaderTest, OnCreateSeesEveryReferenceAndEnabledFlagsHold) {
    Load("LoaderHarbour");
    // The coconut stall's counter is inactive, and the reference to it is still set by the time
    // OnCreate runs.
    EXPECT_EQ(On<LoaderStall>("/Island/CoconutStall").seenOnCreate,
              "/Island/CoconutStall/Counter Shop");
    EXPECT_EQ(On<LoaderStall>("/Island/FishStall").seenOnCreate, "/Island/FishStall/Counter Shop");
    EXPECT_FALSE(On<LoaderButton>("/Island/CoconutStall/Sign").enabled());
    EXPECT_TRUE(On<LoaderLedger>("/Shop").enabled());
}

TEST_F(SceneLoaderTest, MethodBindingsCallTheirTargetsWithTheirArguments) {
    Load("LoaderHarbour");
    LoaderButton& button = On<LoaderButton>("/Island/CoconutStall/Sign");
    LoaderLedger& ledger = On<LoaderLedger>("/Shop");
    // AddCoins adds to what the ledger holds, so 8 is the starting amount plus the binding's
    // argument.
    EXPECT_TRUE(button.onClick.Invoke());
    EXPECT_EQ(ledger.coins, 8);
    ASSERT_EQ(button.onHold.size(), 2u);
    EXPECT_TRUE(button.onHold[1].Invoke());
    EXPECT_EQ(button.heard, "hello");
    // Invoked after the check of the coins, because this binding takes them back to 0.
    EXPECT_TRUE(button.onHold[0].Invoke());
    EXPECT_EQ(ledger.coins, 0);

    // The fault below is expected, so its log line is kept out of the test output.
    world.log().SetEchoToStderr(false);
    engine::MethodBinding faulty;
    faulty.target = ledger;
    faulty.method = "Explode";
    // Invoke returns true although the method throws: the result says that the target was called.
    // The exception does not reach the caller but is listed in the world's faults under the
    // method's name.
    EXPECT_TRUE(faulty.Invoke());
    ASSERT_EQ(world.faults().size(), 1u);
    EXPECT_EQ(world.faults()[0].hook, "Explode");

    // After the frame has run, the ledger is gone and the binding's reference is empty, so Invoke
    // returns false and calls nothing.
    world.Destroy(*world.Find("/Shop"));
    world.Step(0.02);
    EXPECT_FALSE(button.onClick.Invoke());
}

TEST_F(SceneLoaderTest, ClonesKeepAssetsAndBindingsAndRepointInsideReferences) {
    Load("LoaderHarbour");
    // References inside the copied tree move to the copy, and those that lead outside keep their
    // target. The parts are reached by child index, where 0 is the Counter and 2 the Sign, so that
    // the lookup cannot land on the original.
    engine::GameObject& clone = world.Instantiate(*world.Find("/Island/CoconutStall"));
    LoaderStall& stall = *clone.GetComponent<LoaderStall>();
    EXPECT_EQ(stall.icon, On<LoaderStall>("/Island/CoconutStall").icon);
    EXPECT_EQ(stall.counter.get(), &clone.transform().child(0).gameObject());
    LoaderButton& button = *clone.transform().child(2).gameObject().GetComponent<LoaderButton>();
    // The ledger on the shop is outside the stall, so the original and the clone share it.
    EXPECT_EQ(button.onClick.target.get(), &On<LoaderLedger>("/Shop"));
    EXPECT_EQ(button.onHold[1].target.get(), &button);
}

}  // namespace
