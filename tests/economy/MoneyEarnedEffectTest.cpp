// Tests of the floating amount label: the coin format, where it shows and when it goes.
#include <gtest/gtest.h>

#include "economy/MoneyEarnedEffect.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds a label template under an island object and checks the text it shows and the life of the
// copies spawned from it. The members are initialised in declaration order, and that order
// matters: the template is made from the world and the island above it.
class MoneyEarnedEffectTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::GameObject& island = world.CreateObject("Island");
    MoneyEarnedEffect& labelTemplate = MakeTemplate();

    MoneyEarnedEffect& MakeTemplate() {
        engine::GameObject& object = world.CreateObject("AmountLabel", &island.transform());
        auto& text = object.AddComponent<engine::WorldText>();
        text.text = "+0";
        auto& effect = object.AddComponent<MoneyEarnedEffect>();
        effect.amountText = text;
        return effect;
    }
};

TEST_F(MoneyEarnedEffectTest, ShowsTheAmountInTheCoinFormat) {
    // 900000 is already shown as a fraction of a million, while -150 keeps its sign and all its
    // digits.
    for (auto [amount, shown] :
         {std::pair{999, "999"}, {1234, "1.2k"}, {900000, "0.9M"}, {-150, "-150"}}) {
        labelTemplate.SetEffect(amount);
        EXPECT_EQ(labelTemplate.amountText->text, shown) << amount;
    }
}

TEST_F(MoneyEarnedEffectTest, ASpawnedLabelShowsItsAmountWhereMoneyIsEarnedAndGoesAfterTwoSeconds) {
    MoneyEarnedEffect& label =
        MoneyEarnedEffect::Spawn(labelTemplate, &island.transform(), {3, 1, -2}, 1500);
    // The reference turns false once the clone is destroyed, so it can be tested after the label
    // itself may no longer be touched.
    const engine::Ref<engine::GameObject> clone(label.gameObject());
    EXPECT_EQ(label.amountText->text, "1.5k");
    EXPECT_EQ(labelTemplate.amountText->text, "+0");
    EXPECT_EQ(label.transform().position(), glm::vec3(3, 1, -2));
    EXPECT_EQ(label.transform().parent(), &island.transform());

    // The checks fall at 1.9 and 2.1 seconds, on either side of the two-second life.
    world.Advance(1.9);
    EXPECT_TRUE(clone);
    world.Advance(0.2);
    EXPECT_FALSE(clone);
    EXPECT_TRUE(labelTemplate.amountText);
}

}  // namespace
