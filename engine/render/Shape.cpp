#include "engine/render/Shape.h"

namespace engine {

ENGINE_REFLECT(Shape) {
    r.Field("shape", &Shape::shape).Field("size", &Shape::size).Field("colour", &Shape::colour);
}

}  // namespace engine
