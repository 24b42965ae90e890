// The unit meshes of the shape kinds, with flat or smooth normals.
#include "engine/sdl/ShapeMesher.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::sdl {
namespace {

constexpr int kRoundSides = 12;
constexpr int kSphereRings = 6;

// The four corners must go round the quad's edge in order, since the triangles are 0-1-2 and 0-2-3
// counted from its first corner: a box's second quad starts at 4 and adds 4, 5, 6, 4, 6, 7.
// Corners are not shared between quads, which keeps the faces flat. Indices are 16 bits, so a mesh
// must stay within 65536 corners.
void AddQuad(ShapeMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 normal) {
    const auto first = static_cast<std::uint16_t>(mesh.corners.size());
    for (glm::vec3 p : {a, b, c, d}) mesh.corners.push_back({p, normal});
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(first + i));
}

ShapeMesh MakeBox() {
    ShapeMesh mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 u(0.0f), v(0.0f);
            // The other two axes in cyclic order: for axis 1 (y), u runs along z and v along x.
            // Both sides of an axis are wound the same way, so only the normal tells outside from
            // inside, and culling by winding would drop half the faces.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            AddQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return mesh;
}

ShapeMesh MakePlane() {
    ShapeMesh mesh;
    const float h = 0.5f;
    AddQuad(mesh, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    mesh.doubleSided = true;
    return mesh;
}

// A point on the circle at height y. Step kRoundSides is a full turn and lands on step 0 again, up
// to rounding, so a caller may pass i + 1 for its last side.
glm::vec3 Around(int step, float radius, float y) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(step) / kRoundSides;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

ShapeMesh MakeCylinder() {
    ShapeMesh mesh;
    const float r = 0.5f;
    for (int i = 0; i < kRoundSides; ++i) {
        const glm::vec3 a = Around(i, r, -0.5f), b = Around(i + 1, r, -0.5f);
        const glm::vec3 c = Around(i + 1, r, 0.5f), d = Around(i, r, 0.5f);
        const auto first = static_cast<std::uint16_t>(mesh.corners.size());
        // Each side has its own four corners, but the normals point straight out from the axis, so
        // neighbouring sides have matching normals at their common edge and the light runs
        // smoothly across it.
        mesh.corners.push_back({a, glm::normalize(glm::vec3(a.x, 0, a.z))});
        mesh.corners.push_back({b, glm::normalize(glm::vec3(b.x, 0, b.z))});
        mesh.corners.push_back({c, glm::normalize(glm::vec3(c.x, 0, c.z))});
        mesh.corners.push_back({d, glm::normalize(glm::vec3(d.x, 0, d.z))});
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(static_cast<std::uint16_t>(first + k));
    }
    // The caps repeat the rim with vertical normals, or the edge would be shaded round. y * 2
    // turns the height of -0.5 or 0.5 into a unit normal's -1 or 1.
    for (float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<std::uint16_t>(mesh.corners.size());
        mesh.corners.push_back({{0, y, 0}, {0, y * 2, 0}});
        for (int i = 0; i < kRoundSides; ++i)
            mesh.corners.push_back({Around(i, r, y), {0, y * 2, 0}});
        for (int i = 0; i < kRoundSides; ++i) {
            mesh.indices.push_back(centre);
            mesh.indices.push_back(static_cast<std::uint16_t>(centre + 1 + i));
            // The modulo closes the fan: the last side, i = 11, goes back to the rim's first
            // corner.
            mesh.indices.push_back(static_cast<std::uint16_t>(centre + 1 + (i + 1) % kRoundSides));
        }
    }
    return mesh;
}

ShapeMesh MakeSphere() {
    ShapeMesh mesh;
    const float pi = 3.14159265f;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float polar = pi * static_cast<float>(ring) / kSphereRings;
        // Inclusive, so each ring has 13 corners, the last at the same place as the first, and the
        // quads below need no wrap-around. With 7 rings that makes 91 corners. On a unit sphere
        // the position's direction is also its normal.
        for (int i = 0; i <= kRoundSides; ++i) {
            const float a = 2.0f * pi * static_cast<float>(i) / kRoundSides;
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar),
                              std::sin(polar) * std::sin(a));
            mesh.corners.push_back({n * 0.5f, n});
        }
    }
    const int row = kRoundSides + 1;
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int i = 0; i < kRoundSides; ++i) {
            // Corner indices run ring by ring: with row = 13, ring 1 and i = 2 give a = 15, b =
            // 16, c = 29, d = 28. At the poles a whole ring falls on one point, so one triangle of
            // each quad there has no area.
            const int a = ring * row + i, b = a + 1, c = a + row + 1, d = a + row;
            for (int k : {a, b, c, a, c, d}) mesh.indices.push_back(static_cast<std::uint16_t>(k));
        }
    }
    return mesh;
}

}  // namespace

const ShapeMesh& ShapeMesher::UnitMesh(ShapeKind kind) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The order here must match the cases below.
    static const std::array<ShapeMesh, 4> meshes{MakeBox(), MakeCylinder(), MakeSphere(),
                                                 MakePlane()};
    switch (kind) {
        case ShapeKind::Box: return meshes[0];
        case ShapeKind::Cylinder: return meshes[1];
        case ShapeKind::Sphere: return meshes[2];
        case ShapeKind::Plane: return meshes[3];
    }
    // Reached only by a value outside the four kinds, which gets the box.
    return meshes[0];
}

}  // namespace engine::sdl
