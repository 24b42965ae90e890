// Marks a product unit's template.
#include "production/Product.h"

ENGINE_REFLECT(Product) { r.Field("price", &Product::price); }
