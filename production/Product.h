// Marks the template of a product unit, the thing a worker carries from a station to a customer.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Marks a product unit's template. Its price is authored data only: what a customer pays always
// comes from the supplying station's current price.
class Product : public engine::Behaviour {
    ENGINE_CLASS(Product);

public:
    int price = 0;
};
