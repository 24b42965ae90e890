// Tests of the lifecycle: hook order in scene waves, first frames, disabling, destroys, faults.
#include <gtest/gtest.h>

#include "tests/engine/world/Probe.h"
#include "tests/support/TestWorld.h"

using probe::EarlyProbe;
using probe::Journal;
using probe::Probe;

namespace {

// Builds small object trees with Probe components, which write their hooks to the journal as
// "label.Hook", and compares the lines in order. The journal is shared between tests, so SetUp
// empties it first. Take returns the lines and clears them, so an expectation covers just what
// happened since the previous Take; many tests call it once after setting up to drop the lines
// written so far. World::Step then drives first frames, per-frame hooks and deferred destroys.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    engine::World world{testing_support::TestSettings()};

    template <class T = Probe>
    T& Add(engine::GameObject& object, const std::string& label) {
        T& p = object.AddComponent<T>();
        p.label = label;
        return p;
    }
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneWavesFollowExecutionOrderThenSceneOrder) {
    // Holds the hooks back until EndBatch, so that they run in one sorted wave once the whole
    // scene exists.
    world.lifecycle().BeginBatch();
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    auto& c = world.CreateObject("C");
    c.SetActive(false);
    // Labels are set before the batch ends, as scene data fields are.
    Add(a, "a");
    // EarlyProbe has the earlier execution order, so b leads the wave although its object comes
    // second.
    Add<EarlyProbe>(b, "b");
    Add(c, "c");
    // Added last but placed right after "a", because ties follow the object's place in the scene
    // and not the order of adding.
    Add(a, "a2");
    world.lifecycle().EndBatch();
    // OnCreate and OnEnable run as a pair for one component before the next begins, so b is
    // already enabled when a is created. Nothing comes from c, which is inactive.
    EXPECT_EQ(Take(), (Lines{"b.OnCreate", "b.OnEnable", "a.OnCreate", "a.OnEnable", "a2.OnCreate",
                             "a2.OnEnable"}));

    world.Step(0.02);
    EXPECT_EQ(Take(), (Lines{"b.OnFirstFrame", "a.OnFirstFrame", "a2.OnFirstFrame"}));

    c.SetActive(true);  // authored inactive: its hooks wait for the first activation
    EXPECT_EQ(Take(), (Lines{"c.OnCreate", "c.OnEnable"}));
    world.Step(0.02);
    EXPECT_EQ(Take(), (Lines{"c.OnFirstFrame"}));
    c.SetActive(false);
    c.SetActive(true);
    // OnCreate and OnFirstFrame happen once in a lifetime; switching off and on again repeats only
    // the other two.
    EXPECT_EQ(Take(), (Lines{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, FirstFrameComesBeforeTheFirstEachFrameAndWaitsForEnabling) {
    auto& object = world.CreateObject("O");
    Probe& p = Add(object, "p");
    // Disabled before any frame has run, so the first-frame hook is still owed and must wait
    // rather than be lost.
    p.SetEnabled(false);
    Take();
    world.Step(0.02);
    EXPECT_EQ(p.frames, 0);
    EXPECT_TRUE(Take().empty());

    p.SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"p.OnEnable"}));
    world.Step(0.02);
    EXPECT_EQ(Take(), (Lines{"p.OnFirstFrame"}));
    // The same step ran both OnFirstFrame and the first EachFrame, so enabling costs no frame.
    EXPECT_EQ(p.frames, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeOnce) {
    auto& parent = world.CreateObject("P");
    auto& child = world.CreateObject("C", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    child.SetActive(false);
    Take();
    parent.SetActive(false);
    // The child was already off, so it must not get a second OnDisable.
    EXPECT_EQ(Take(), (Lines{"p.OnDisable"}));
    child.SetActive(true);  // still under an inactive parent
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    // The child's own flag was set while the parent was off and takes effect now, parent before
    // child.
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
    auto& parent = world.CreateObject("P");
    auto& child = world.CreateObject("C", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    engine::Ref<engine::GameObject> parentRef = &parent;
    engine::Ref<engine::GameObject> childRef = &child;
    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // reads as alive until the end of the frame
    Take();
    world.Step(0.02);
    // An object marked for destruction still lives through the frame, first-frame hooks included.
    // The whole subtree is then disabled before any of it is destroyed, so an OnDisable can still
    // reach its relatives.
    EXPECT_EQ(Take(), (Lines{"p.OnFirstFrame", "c.OnFirstFrame", "p.OnDisable", "c.OnDisable",
                             "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    // The child was never passed to Destroy itself, yet its reference reads as null, and using it
    // throws instead of touching freed memory.
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_THROW(childRef->name(), engine::Fault);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto& object = world.CreateObject("O");
    engine::Ref<engine::GameObject> ref = &object;
    // The delay lies between four and six frames of scaled time. The fifty paused frames must not
    // count, or the object would be gone before time resumes.
    world.Destroy(object, 0.1f);
    world.AdvanceFrames(4);
    EXPECT_TRUE(ref);
    world.time().SetTimeScale(0);
    world.AdvanceFrames(50);
    EXPECT_TRUE(ref);
    world.time().SetTimeScale(1);
    world.AdvanceFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AFaultIsLoggedWithItsPlaceAndTheGameGoesOn) {
    auto& island = world.CreateObject("Island");
    auto& shop = world.CreateObject("Shop", &island.transform());
    Probe& failing = Add(shop, "f");
    Probe& healthy = Add(island, "h");
    failing.throwInFrame = true;
    world.AdvanceFrames(3);
    EXPECT_EQ(healthy.frames, 3);
    // A behaviour that throws is not switched off: it is called again on each of the three frames
    // and leaves one record for each.
    EXPECT_EQ(failing.frames, 3);
    ASSERT_EQ(world.faults().size(), 3u);
    const engine::FaultRecord& fault = world.faults().front();
    EXPECT_EQ(fault.behaviour, "Probe");
    EXPECT_EQ(fault.objectPath, "/Island/Shop");
    EXPECT_EQ(fault.hook, "EachFrame");
    EXPECT_TRUE(world.log().Contains("the probe was told to fail"));
}

TEST_F(LifecycleTest, InstantiateRepointsReferencesInsideTheTemplateAndKeepsOthers) {
    auto& outside = world.CreateObject("Outside");
    auto& templ = world.CreateObject("Template");
    templ.SetActive(false);
    auto& part = world.CreateObject("Part", &templ.transform());
    part.transform().SetLocalPosition({1, 2, 3});
    Probe& root = Add(templ, "t");
    Probe& inner = Add(part, "t.part");
    // The references cover the cases that cloning must tell apart: down to a part of the template,
    // out to a foreign object, a list mixing both, and from the part back up to the root.
    root.peer = &inner;
    root.other = &outside;
    root.targets = {&part, &outside};
    inner.other = &templ;

    auto& holder = world.CreateObject("Holder");
    Take();
    engine::GameObject& clone = world.Instantiate(templ, &holder.transform());
    EXPECT_TRUE(Take().empty());  // the template is inactive, and so is its clone
    clone.SetActive(true);
    // The labels are the template's own, since field values are copied to the clone.
    EXPECT_EQ(Take(), (Lines{"t.OnCreate", "t.OnEnable", "t.part.OnCreate", "t.part.OnEnable"}));

    auto* rootClone = clone.GetComponent<Probe>();
    engine::GameObject& partClone = clone.transform().child(0).gameObject();
    auto* innerClone = partClone.GetComponent<Probe>();
    ASSERT_NE(rootClone, &root);
    EXPECT_EQ(rootClone->peer.get(), innerClone);
    EXPECT_EQ(rootClone->other.get(), &outside);
    // List entries are repointed one by one: the part becomes the cloned part, while the outside
    // object stays shared.
    EXPECT_EQ(rootClone->targets[0].get(), &partClone);
    EXPECT_EQ(rootClone->targets[1].get(), &outside);
    EXPECT_EQ(innerClone->other.get(), &clone);
    EXPECT_EQ(partClone.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(clone.transform().parent(), &holder.transform());
    // The search begins at the component's own object, so the part finds itself; starting one
    // level up finds the root's probe.
    EXPECT_EQ(innerClone->GetComponentInParent<Probe>(), innerClone);
    EXPECT_EQ(partClone.transform().parent()->gameObject().GetComponentInParent<Probe>(),
              rootClone);
}

TEST_F(LifecycleTest, ACloneOfAnActiveTemplateWakesDuringTheCallAndStartsNextFrame) {
    auto& templ = world.CreateObject("Template");
    Add<EarlyProbe>(world.CreateObject("Early", &templ.transform()), "e");
    Add(templ, "t");
    // Lets the template use up its own first frame, so that later lines can come only from the
    // clone.
    world.Step(0.02);
    Take();
    world.Instantiate(templ);
    // The hooks have run by the time Instantiate returns, sorted by execution order, so the child
    // e wakes before its parent t.
    EXPECT_EQ(Take(), (Lines{"e.OnCreate", "e.OnEnable", "t.OnCreate", "t.OnEnable"}));
    world.Step(0.02);
    EXPECT_EQ(Take(), (Lines{"e.OnFirstFrame", "t.OnFirstFrame"}));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveASceneUnload) {
    auto& kept = world.CreateObject("Kept");
    auto& child = world.CreateObject("Child", &kept.transform());
    world.CreateObject("Gone");
    // Asked for a child, but it is the root that survives, because a child cannot remain without
    // its parents.
    world.DontDestroyOnLoad(child);
    world.UnloadSceneObjects();
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots().front(), &kept);
    EXPECT_EQ(world.Find("/Kept/Child"), &child);
}

TEST_F(LifecycleTest, FindComponentsWalksActiveObjectsInSceneOrder) {
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B", &a.transform());
    auto& c = world.CreateObject("C");
    auto& hidden = world.CreateObject("Hidden", &c.transform());
    Probe& pc = Add(c, "c");
    Probe& pb = Add(b, "b");
    Add(hidden, "hidden");
    hidden.SetActive(false);
    // Probes were added to C before B, yet B comes first: the walk goes depth first from the
    // roots, and B lies under A.
    EXPECT_EQ(world.FindComponents<Probe>(), (std::vector<Probe*>{&pb, &pc}));
    Probe& ph = *hidden.GetComponent<Probe>();
    // Including inactive objects puts the hidden probe in its scene place, after its parent C.
    EXPECT_EQ(world.FindComponents<Probe>(engine::World::FindInactive::Include),
              (std::vector<Probe*>{&pb, &pc, &ph}));
}

}  // namespace
