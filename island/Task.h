// One entry of the shop's task board: take a customer's order, or fetch one unit for it.
#pragma once

#include "core/GameEnums.h"
#include "engine/object/Ref.h"

class CustomerControl;

// One entry of the shop's task board: take a customer's order, or fetch one unit for it.
// Kind, customer and product are fixed at posting; only the worker that claims the task flips
// `isTaken`. The board holds tasks by shared ownership so a worker's claimed task stays valid
// after the board has dropped it; identity (the pointer) is what the board compares.
class Task {
public:
    Task(TaskType x, engine::Ref<CustomerControl> y, ProductType _productType);

    TaskType Tasktype;
    engine::Ref<CustomerControl> Customer;
    ProductType productType;
    bool isTaken = false;
};
