#include "island/Task.h"

Task::Task(TaskType x, engine::Ref<CustomerControl> y, ProductType _productType)
    : Tasktype(x), Customer(y), productType(_productType), isTaken(false) {}
