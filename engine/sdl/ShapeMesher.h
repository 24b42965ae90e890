// The unit meshes of the shape kinds, with flat or smooth normals.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Shape.h"

namespace engine::sdl {

// A shape's surface of unit size, as triangles with a normal at each corner: flat faces repeat
// their normal, round sides share theirs so that the light shades them smoothly.
struct ShapeMesh {
    struct Corner {
        glm::vec3 position;
        glm::vec3 normal;
    };
    std::vector<Corner> corners;
    std::vector<std::uint16_t> indices;  // three per triangle
    bool doubleSided = false;            // drawn from behind too (the plane)
};

// The unit meshes of the shape kinds: a box of edge 1 and a sphere of diameter 1 about the
// origin; a cylinder of diameter 1 and height 1 standing along y about the origin; a plane of
// 1 x 1 in x and z at y = 0. Built once, shared.
class ShapeMesher {
public:
    static const ShapeMesh& UnitMesh(ShapeKind kind);
};

}  // namespace engine::sdl
