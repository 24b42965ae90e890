// A solid shape in one flat colour drawn at its object: box, cylinder, sphere or plane.
#include "engine/render/Shape.h"

namespace engine {

ENGINE_REFLECT(Shape) {
    r.Field("shape", &Shape::shape).Field("size", &Shape::size).Field("colour", &Shape::colour);
}

}  // namespace engine
