// Marks the template of a product unit, the thing a worker carries from a station to a customer.
#include "production/Product.h"

ENGINE_REFLECT(Product) { r.Field("price", &Product::price); }
