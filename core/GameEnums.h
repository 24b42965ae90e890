// The game's shared enums (products, tasks, statuses, upgrades...), whose values never move.
#pragma once

// The game's shared enums. Scene data names their values and saved ints hold their positions, so
// a value never moves or changes its name; new values go at the end.

#include "engine/scene/EnumInfo.h"

ENGINE_ENUM(ProductType, Coconut, Fish, Milk, Sashimi, Icecream);
ENGINE_ENUM(TaskType, TakeOrder, Order);
ENGINE_ENUM(CustomerStatus, Enter, Waiting, OrderTaken, Leaving);
ENGINE_ENUM(PlayerStatus, Idle, OrderFound, AskingOrder, GettingProduct, WaitingProduct,
            DeliveringProduct);
ENGINE_ENUM(GPPStatus, Not_Unlocked, Unlocked, Ready);
ENGINE_ENUM(ProductionStatus, Not_Unlocked, Unlocked);
ENGINE_ENUM(Direction, None, Forward, Backward, Left, Right);
ENGINE_ENUM(MainUpgradeType, AddOneCustomer, AddOneWorker, xProfit, xProductionSpeed, xWalkingSpeed,
            GlobalProfit);
ENGINE_ENUM(GameCurrenyType, Coin, Gem, RV, None);
ENGINE_ENUM(TouchType, None, IngameUpgrade, UI, CameraDragging);
ENGINE_ENUM(ButtonType, Sfx, Music, Vibration);
ENGINE_ENUM(ProgressCircleSection, CustomerPoint, GetProductionPoint);
