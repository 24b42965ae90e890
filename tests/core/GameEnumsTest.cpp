// Tests of the shared enums: values are their positions and names match what saves hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEnums.h"

namespace {

// Saved ints and scene data hold these values and names; they must never move.
TEST(GameEnumsTest, ValuesAreTheirPositionsAndNamesMatch) {
    EXPECT_EQ(engine::EnumDescOf<ProductType>().names,
              (std::vector<std::string>{"Coconut", "Fish", "Milk", "Sashimi", "Icecream"}));
    EXPECT_EQ(static_cast<int>(GPPStatus::Ready), 2);
    EXPECT_EQ(static_cast<int>(GameCurrenyType::None), 3);
    EXPECT_EQ(static_cast<int>(MainUpgradeType::GlobalProfit), 5);
    EXPECT_EQ(engine::EnumName(ProductionStatus::Not_Unlocked), "Not_Unlocked");
    EXPECT_EQ(engine::EnumDescOf<PlayerStatus>().ValueOf("DeliveringProduct"), 5);
}

}  // namespace
