// A solid shape in one flat colour drawn at its object: box, cylinder, sphere or plane.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/EnumInfo.h"

namespace engine {

ENGINE_ENUM(ShapeKind, Box, Cylinder, Sphere, Plane);

// A solid shape the world renderer draws at its object, in one flat colour, while enabled.
// `size` is the extent along the object's local x, y and z axes before the Transform's scale: a
// box's edges; a cylinder's diameter (x, z) and height (y), standing along y; a sphere's
// diameters; a plane's x and z extents, lying flat (y unused).
class Shape : public Behaviour {
    ENGINE_CLASS(Shape);

public:
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 size{1.0f};
    Colour colour;
};

}  // namespace engine
