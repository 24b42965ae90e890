#pragma once

#include <cstdint>
#include <vector>

#include <SDL_render.h>

#include "engine/object/Colour.h"

namespace engine::sdl::software {

// A colour in 8-bit channels, its red, green and blue scaled by `shade` and its alpha by `fade`.
inline SDL_Color ToSdlColour(const Colour& c, float shade = 1, float fade = 1) {
    auto channel = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<Uint8>(v * 255.0f + 0.5f);
    };
    return {channel(c.r * shade), channel(c.g * shade), channel(c.b * shade), channel(c.a * fade)};
}

// Whether text in this colour wants a dark shadow under it to stand out.
inline bool IsLightColour(const Colour& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f; }

// Where an item goes in the painter's order: lower layers first; within a layer, lower `primary`
// first, then lower `secondary`, then the order the items were added in.
struct DrawOrder {
    int layer = 0;
    float primary = 0;
    float secondary = 0;
};

// Triangles to draw in one SDL renderer, gathered as items (each untextured or over one texture)
// and drawn in painter's order. Consecutive items over the same texture go to the renderer in
// one call. Big opaque one-colour triangles are filled as rows of pixels instead, which the
// software renderer does many times faster; an item's rows are drawn before its other
// triangles, so the triangles of one item must not overlap (true of a convex shape's faces).
// Internal to the SDL front end.
class DrawList {
public:
    // Empties the list for a target of width x height pixels.
    void Clear(int width, int height);

    // Starts an item; the vertices and triangles added until the next Begin belong to it.
    void Begin(DrawOrder order, SDL_Texture* texture = nullptr);
    // Adds a vertex at pixel (x, y) from the top-left; returns its index for Triangle.
    int Vertex(float x, float y, SDL_Color colour, float u = 0, float v = 0);
    void Triangle(int a, int b, int c);
    // A convex polygon of the vertices first .. first + count - 1, as a fan.
    void Fan(int first, int count);
    // An axis-aligned textured (or plain) rectangle, corners in pixels from the top-left.
    void Quad(float x0, float y0, float x1, float y1, SDL_Color colour, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1);

    // Puts the items into painter's order (stable for equal orders).
    void Sort();
    // Draws every item in its current order.
    void Flush(SDL_Renderer* renderer);

    std::size_t itemCount() const { return items_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    struct Item {
        DrawOrder order;
        std::uint32_t sequence;
        SDL_Texture* texture;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        bool opaque;  // every vertex fully opaque: drawn without blending
        std::uint32_t firstRow;
        std::uint32_t rowCount;
    };
    struct Row {
        SDL_Rect rect;
        SDL_Color colour;
    };

    void CloseItem();
    bool FillAsRows(int a, int b, int c);
    void DrawBatch(SDL_Renderer* renderer, SDL_Texture* texture, bool opaque);
    void DrawRows(SDL_Renderer* renderer, const Item& item);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<Row> rows_;
    std::vector<SDL_Rect> rects_;
    std::vector<int> batch_;
    int width_ = 0;
    int height_ = 0;
    bool open_ = false;  // the last item still takes triangles
};

}  // namespace engine::sdl::software
