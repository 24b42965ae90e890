// One entry of the shop's task board: take a customer's order, or fetch one unit for it.
#include "island/Task.h"

Task::Task(TaskType x, engine::Ref<CustomerControl> y, ProductType _productType)
    : Tasktype(x), Customer(y), productType(_productType), isTaken(false) {}
