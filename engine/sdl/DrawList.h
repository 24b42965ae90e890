// Textured, tinted triangles gathered as items and drawn in layer order, one range per texture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/sdl/FrameStats.h"
#include "engine/sdl/Rgba.h"

namespace engine::sdl {

class GlProgram;

// Where an item goes in the drawing order: lower layers first; within a layer, lower `primary`
// first, then lower `secondary`, then the order the items were added in.
struct DrawOrder {
    int layer = 0;
    float primary = 0;
    float secondary = 0;
};

// Textured, tinted triangles gathered as items (each over one texture; 0: plain colour) and
// drawn in order, alpha-blended, by one shader: the texture's texel times the vertex colour,
// both with colour multiplied by alpha. Vertices are given in clip space (world billboards, so
// the depth test keeps them behind what stands in front) or in pixels from the target's
// top-left (the UI). Flush uploads every vertex of the frame in one buffer and draws each run
// of consecutive items over one texture in one call. Which depth test applies is the caller's.
// The shader is made by MakeProgram and may be shared by several lists of one context (one
// program compiled, and one set of the driver's variants of it); it must outlive them.
// Needs a current GL context for its whole life. Not copyable.
class DrawList {
public:
    static std::unique_ptr<GlProgram> MakeProgram();

    DrawList(const GlProgram& program, unsigned whiteTexture);
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Empties the list for a target of this size in pixels.
    void Clear(glm::ivec2 target);

    // Starts an item; the vertices and triangles added until the next Begin belong to it.
    void Begin(DrawOrder order, unsigned texture = 0);
    // A vertex at pixel (x, y) from the top-left, in front of everything; returns its index.
    int Vertex(float x, float y, Rgba colour, float u = 0, float v = 0);
    // A vertex at a clip-space position (after projection, before the divide by w).
    int ClipVertex(glm::vec4 clip, Rgba colour, float u = 0, float v = 0);
    void Triangle(int a, int b, int c);
    // A convex polygon of the vertices first .. first + count - 1, as a fan.
    void Fan(int first, int count);
    // An axis-aligned rectangle, corners in pixels from the top-left.
    void Quad(float x0, float y0, float x1, float y1, Rgba colour, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1);

    // Puts the items into order (stable for equal orders).
    void Sort();
    // Draws every item in its current order, counting the calls in `stats`.
    void Flush(FrameStats& stats);

    std::size_t itemCount() const { return items_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    struct Vert {
        glm::vec4 clip;
        glm::vec2 uv;
        Rgba colour;
    };
    struct Item {
        DrawOrder order;
        std::uint32_t sequence;
        unsigned texture;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };

    void CloseItem();

    const GlProgram* program_;
    unsigned vertexArray_ = 0;
    unsigned buffers_[2] = {};  // vertices, indices
    unsigned white_;
    std::vector<Vert> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> sorted_;
    std::vector<Item> items_;
    glm::vec2 target_{1.0f};
    bool open_ = false;  // the last item still takes triangles
};

}  // namespace engine::sdl
