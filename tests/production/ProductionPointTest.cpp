// Tests of stations and slots: restored from their keys, buying, offering slots, speed factors.
#include <gtest/gtest.h>

#include "effects/AppearScript.h"
#include "tests/production/ProductionScene.h"

namespace production_test {
namespace {

using Options = ProductionScene::Options;

// Drives a station and its slots through the states their saved keys describe, then through
// buying, offering and speeding up. The tests write keys first, then build the scene and step a
// frame, and only then read flags, visible objects and the board's list. A slot key holds 1 once
// the slot is opened with its crate showing and 2 once it is ready; the station key holds 1 once
// bought. Live changes are checked against the store straight after the call, with no frame
// between.
struct SlotLoadCase {
    int saved;  // -1: no key
    bool unlocked, ready, crateShows, equipmentShows;
    int savedAfterLoad;
};

class SlotLoad : public ::testing::TestWithParam<SlotLoadCase> {};

TEST_P(SlotLoad, RestoresTheSlotFromItsKey) {
    const SlotLoadCase c = GetParam();
    ProductionScene scene;
    scene.Save(ProductionScene::kStationKey, 1);
    // A negative case value leaves the key absent, which differs from a stored number: Saved then
    // reports -1 after loading as well, so loading must not create the key.
    if (c.saved >= 0) scene.Save(ProductionScene::SlotKey(0), c.saved);
    scene.Build(Options{.slotCount = 1});
    scene.Frame();

    const SlotParts& slot = scene.slots[0];
    EXPECT_EQ(slot.point->isUnlocked, c.unlocked);
    EXPECT_EQ(slot.point->isReady, c.ready);
    EXPECT_EQ(slot.crate->gameObject().activeSelf(), c.crateShows);
    EXPECT_EQ(slot.crate->isAppeared, c.crateShows);
    EXPECT_EQ(slot.equipment->activeSelf(), c.equipmentShows);
    EXPECT_FALSE(slot.equipment->GetComponent<AppearScript>()->enabled())
        << "only an opening plays the appearance";
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(0)), c.savedAfterLoad);
    // Only a ready slot is listed by the station; one whose crate still waits, saved as 1, is not.
    EXPECT_EQ(scene.station->readyGetProductPoints.size(), c.ready ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ProductionPoint, SlotLoad,
                         ::testing::Values(SlotLoadCase{-1, false, false, false, false, -1},
                                           SlotLoadCase{1, true, false, true, false, 1},
                                           SlotLoadCase{2, true, true, false, true, 2},
                                           // A corrupt value loads as closed and is left as saved.
                                           SlotLoadCase{7, false, false, false, false, 7}));

// Starts with an empty store and three closed slots, so each expected value comes from the calls
// made here.
TEST(ProductionPoint, BuyingOpensExactlyTheFirstLockedSlotAndEachStepIsSavedAtOnce) {
    ProductionScene scene;
    scene.Build(Options{});
    scene.Frame();
    ASSERT_TRUE(scene.unlockFrame->activeSelf());
    ASSERT_FALSE(scene.table->activeSelf());
    ASSERT_TRUE(scene.board->readyProductPoints.empty());

    // Buying the station also opens slot 0, so two keys change in this one call: the station's and
    // the first slot's.
    scene.station->SetUnlocked();
    EXPECT_EQ(scene.Saved(ProductionScene::kStationKey), 1);
    EXPECT_TRUE(scene.station->isUnlocked);
    EXPECT_TRUE(scene.table->activeSelf());
    EXPECT_TRUE(scene.table->GetComponent<AppearScript>()->enabled());
    EXPECT_FALSE(scene.unlockFrame->activeSelf());
    ASSERT_EQ(scene.board->readyProductPoints.size(), 1u);
    EXPECT_EQ(scene.board->readyProductPoints[0].get(), scene.station);
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(0)), 1);
    EXPECT_TRUE(scene.slots[0].crate->gameObject().activeSelf());
    // The other two slots must stay untouched, with neither a key written nor a crate shown.
    for (int i : {1, 2}) {
        EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(i)), -1);
        EXPECT_FALSE(scene.slots[i].crate->gameObject().activeSelf());
    }
    // An opened slot works only once its crate is opened.
    EXPECT_TRUE(scene.station->readyGetProductPoints.empty());
    EXPECT_EQ(scene.station->GetProductPoint(), nullptr);

    // Calls the crate's tap handler directly, so no pointer input or frame is needed; the slot
    // moves from 1 to 2 and becomes the one offered.
    scene.slots[0].crate->BoxTapped();
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(0)), 2);
    EXPECT_TRUE(scene.slots[0].equipment->GetComponent<AppearScript>()->enabled());
    EXPECT_EQ(scene.station->GetProductPoint(), scene.slots[0].point);

    // Slot 0 is already at 2, so the first locked slot is now slot 1; slot 2 keeps no key.
    scene.station->UnlockNewOutputPoint();
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(1)), 1);
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(2)), -1);
}

// unlocked and showsBought are separate because a first-product station can be unlocked and listed
// on the board while its table is still hidden.
struct StationLoadCase {
    bool isFirstProduct, authoredUnlocked;
    int saved;  // -1: no key
    bool unlocked, showsBought;
};

class StationLoad : public ::testing::TestWithParam<StationLoadCase> {};

TEST_P(StationLoad, TheKeyDecidesWhetherTheStationIsBought) {
    const StationLoadCase c = GetParam();
    ProductionScene scene;
    if (c.saved >= 0) scene.Save(ProductionScene::kStationKey, c.saved);
    scene.Build(
        Options{.isFirstProduct = c.isFirstProduct, .authoredUnlocked = c.authoredUnlocked});
    scene.Frame();
    EXPECT_EQ(scene.station->isUnlocked, c.unlocked);
    EXPECT_EQ(scene.table->activeSelf(), c.showsBought);
    EXPECT_FALSE(scene.table->GetComponent<AppearScript>()->enabled())
        << "a bought table loads still";
    // The unlock frame and the table exclude each other: whichever state was loaded, exactly one
    // of them shows.
    EXPECT_EQ(scene.unlockFrame->activeSelf(), !c.showsBought);
    EXPECT_EQ(scene.board->readyProductPoints.size(), c.unlocked ? 1u : 0u);
}

// For an ordinary station only the saved 1 counts as bought, and 2 loads as locked. The
// first-product station saved as 2 does show its table.
INSTANTIATE_TEST_SUITE_P(
    ProductionPoint, StationLoad,
    ::testing::Values(StationLoadCase{false, false, -1, false, false},
                      StationLoadCase{false, false, 1, true, true},
                      StationLoadCase{false, false, 2, false, false},
                      // A non-first station ignores an authored unlocked flag.
                      StationLoadCase{false, true, -1, false, false},
                      // The first-product station takes orders before it is bought.
                      StationLoadCase{true, true, -1, true, false},
                      StationLoadCase{true, true, 2, true, true}));

TEST(ProductionPoint, AFreshFirstProductStationHasNoSlotToOfferAndPromptsOnce) {
    ProductionScene scene;
    scene.Build(Options{.isFirstProduct = true, .authoredUnlocked = true});
    scene.Frame();
    // Being unlocked is not enough to offer a slot: no slot key was saved, so all three slots are
    // closed.
    EXPECT_EQ(scene.station->GetProductPoint(), nullptr);
    EXPECT_FALSE(scene.station->isFirstChecked);
    scene.station->CheckFirstUnlock();
    EXPECT_TRUE(scene.station->isFirstChecked);
    // The second call checks that the flag stays set rather than toggling back.
    scene.station->CheckFirstUnlock();
    EXPECT_TRUE(scene.station->isFirstChecked);
}

TEST(ProductionPoint, OffersTheFirstReadySlotNoWorkerHolds) {
    ProductionScene scene;
    scene.Save(ProductionScene::kStationKey, 1);
    // Slot 0 is opened but not ready, so the search has to pass over it and start offering at slot
    // 1.
    scene.Save(ProductionScene::SlotKey(0), 1);
    scene.Save(ProductionScene::SlotKey(1), 2);
    scene.Save(ProductionScene::SlotKey(2), 2);
    scene.Build(Options{});
    scene.Frame();

    GetProductPoint* out = nullptr;
    EXPECT_EQ(scene.station->GetProductPoint(out), scene.slots[1].point);
    EXPECT_EQ(out, scene.slots[1].point);
    // Marks the slot as held, as a worker would, which makes the next query move on to slot 2.
    scene.slots[1].point->isUsed = true;
    EXPECT_EQ(scene.station->GetProductPoint(out), scene.slots[2].point);
    scene.slots[2].point->isUsed = true;
    // out still points at slot 2 from the previous query, so the null check below proves that a
    // failed search overwrites it.
    EXPECT_EQ(scene.station->GetProductPoint(out), nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST(ProductionPoint, SpeedFactorsDivideTheAuthoredTimeOnEverySlotAndRing) {
    ProductionScene scene;
    scene.Save(ProductionScene::kStationKey, 1);
    // Leaves slot 0 ready, slot 1 closed without a key and slot 2 opened, so the loop below covers
    // all three states.
    scene.Save(ProductionScene::SlotKey(0), 2);
    scene.Save(ProductionScene::SlotKey(2), 1);
    scene.Build(Options{.productTime = 3});
    scene.Frame();

    // Factors multiply up: 2 * 2 = 4, so the authored 3 s become 3 / 4 = 0.75 s, while
    // startgetProductTime keeps the 3 s they are divided from.
    scene.station->MultipleProductSpeed(2);
    scene.station->MultipleProductSpeed(2);
    EXPECT_EQ(scene.station->speedMultiplier, 4);
    EXPECT_FLOAT_EQ(scene.station->getProductTime, 0.75f);
    EXPECT_FLOAT_EQ(scene.station->startgetProductTime, 3.0f);
    for (const SlotParts& slot : scene.slots) {  // closed, opened and ready alike
        EXPECT_FLOAT_EQ(slot.point->getProductTime, 0.75f);
        EXPECT_FLOAT_EQ(slot.ring->fillingDuration, 0.75f);
    }

    // A factor of zero is ignored, so the multiplier stays 4 and the times stay at 0.75 s.
    scene.station->MultipleProductSpeed(0);
    EXPECT_EQ(scene.station->speedMultiplier, 4);
    EXPECT_FLOAT_EQ(scene.slots[0].ring->fillingDuration, 0.75f);
}

}  // namespace
}  // namespace production_test
