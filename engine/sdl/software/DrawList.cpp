/*
 * Collects shapes as items over shared vertex, index and row arrays, then hands them to an SDL
 * renderer in painter's order. Begin opens an item, the vertex and shape calls fill it, and
 * CloseItem fixes how many indices and rows it owns. Triangle diverts large plain opaque triangles
 * into pixel rows and keeps the rest as indices. A frame runs Clear, then Begin and its shapes,
 * then Sort, then Flush. Sorting moves just the item records, so their ranges into the arrays stay
 * valid.
 */
#include "engine/sdl/software/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl::software {
namespace {

// Triangles smaller than this (in square pixels) are cheaper left to the rasteriser.
constexpr float kRowFillArea = 2500.0f;

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// FillAsRows clips to this size, so it must be set before triangles are added. Resetting open_
// keeps CloseItem from reaching for the last item of an empty list.
void DrawList::Clear(int width, int height) {
    vertices_.clear();
    indices_.clear();
    items_.clear();
    rows_.clear();
    open_ = false;
    width_ = width;
    height_ = height;
}

// The counts are how far the shared arrays grew since Begin: an item that started at index 12 owns
// 18 indices once there are 30. Closing twice changes nothing.
void DrawList::CloseItem() {
    if (open_) {
        Item& last = items_.back();
        last.indexCount = static_cast<std::uint32_t>(indices_.size()) - last.firstIndex;
        last.rowCount = static_cast<std::uint32_t>(rows_.size()) - last.firstRow;
        open_ = false;
    }
}

void DrawList::Begin(DrawOrder order, SDL_Texture* texture) {
    CloseItem();
    // An item that gained neither indices nor rows is dropped. The new one takes over its sequence
    // number, so numbers still rise in the order of adding.
    if (!items_.empty() && items_.back().indexCount == 0 && items_.back().rowCount == 0) items_.pop_back();
    items_.push_back({order, static_cast<std::uint32_t>(items_.size()), texture,
                      static_cast<std::uint32_t>(indices_.size()), 0, texture == nullptr,
                      static_cast<std::uint32_t>(rows_.size()), 0});
    open_ = true;
}

int DrawList::Vertex(float x, float y, SDL_Color colour, float u, float v) {
    vertices_.push_back({{x, y}, colour, {u, v}});
    // One translucent vertex makes the whole item blend. Textured items start as not opaque, since
    // their picture may carry alpha.
    if (colour.a != 255 && open_) items_.back().opaque = false;
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawList::Triangle(int a, int b, int c) {
    if (FillAsRows(a, b, c)) return;
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Rows of whole pixels whose centres lie inside the triangle, as the rasteriser would fill them.
bool DrawList::FillAsRows(int a, int b, int c) {
    if (!open_ || items_.back().texture) return false;
    const SDL_Vertex& va = vertices_[a];
    const SDL_Vertex& vb = vertices_[b];
    const SDL_Vertex& vc = vertices_[c];
    // A row is a single solid fill without blending, so the three corners must share one fully
    // opaque colour.
    if (va.color.a != 255 || !SameColour(va.color, vb.color) || !SameColour(va.color, vc.color)) return false;
    const SDL_FPoint p[3] = {va.position, vb.position, vc.position};
    const float area = 0.5f * std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
    // A right triangle with legs of 100 and 50 pixels just reaches the limit. Written as a
    // negation, the test also turns away an area that is NaN.
    if (!(area >= kRowFillArea)) return false;
    const float top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
    // A row counts when its centre lies within the triangle's height: from 10.2 to 20.4 gives rows
    // 10 (centre 10.5) to 19 (centre 19.5).
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int lastRow = std::min(height_ - 1, static_cast<int>(std::floor(bottom - 0.5f)));
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int e = 0; e < 3; ++e) {
            const SDL_FPoint& s = p[e];
            const SDL_FPoint& t = p[(e + 1) % 3];
            // Skips edges that do not cross this centre line, level ones included, so the division
            // below never has a zero divisor.
            if ((s.y <= y) == (t.y <= y)) continue;
            const float x = s.x + (y - s.y) * (t.x - s.x) / (t.y - s.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        // The end is exclusive: edges at 3.2 and 7.5 fill pixels 3 to 6, and a neighbour starting
        // at 7.5 begins with pixel 7, so a shared edge is neither doubled nor left open.
        const int x1 = std::min(width_, static_cast<int>(std::ceil(right - 0.5f)));
        if (x1 > x0) rows_.push_back({{x0, row, x1 - x0, 1}, va.color});
    }
    return true;
}

void DrawList::Fan(int first, int count) {
    for (int i = 1; i + 1 < count; ++i) Triangle(first, first + i, first + i + 1);
}

void DrawList::Quad(float x0, float y0, float x1, float y1, SDL_Color colour, float u0, float v0, float u1, float v1) {
    // Two triangles sharing the diagonal, in the order the software renderer recognises as a
    // rectangle and copies instead of rasterising.
    const int a = Vertex(x0, y0, colour, u0, v0);
    const int b = Vertex(x1, y0, colour, u1, v0);
    const int c = Vertex(x1, y1, colour, u1, v1);
    const int d = Vertex(x0, y1, colour, u0, v1);
    // Goes straight to the indices instead of through Triangle, so even a large opaque rectangle
    // keeps its two triangles together.
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

void DrawList::Sort() {
    // Must come before sorting, because CloseItem takes the last element to be the open item.
    CloseItem();
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order.layer != b.order.layer) return a.order.layer < b.order.layer;
        if (a.order.primary != b.order.primary) return a.order.primary < b.order.primary;
        if (a.order.secondary != b.order.secondary) return a.order.secondary < b.order.secondary;
        return a.sequence < b.sequence;
    });
}

void DrawList::DrawBatch(SDL_Renderer* renderer, SDL_Texture* texture, bool opaque) {
    if (batch_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()), batch_.data(),
                       static_cast<int>(batch_.size()));
    batch_.clear();
}

void DrawList::DrawRows(SDL_Renderer* renderer, const Item& item) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    std::uint32_t i = item.firstRow;
    const std::uint32_t end = item.firstRow + item.rowCount;
    while (i < end) {
        const SDL_Color colour = rows_[i].colour;
        rects_.clear();
        for (; i < end && SameColour(rows_[i].colour, colour); ++i) rects_.push_back(rows_[i].rect);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRects(renderer, rects_.data(), static_cast<int>(rects_.size()));
    }
}

void DrawList::Flush(SDL_Renderer* renderer) {
    CloseItem();
    batch_.clear();
    SDL_Texture* texture = nullptr;
    bool opaque = true;
    for (const Item& item : items_) {
        // Pending triangles go out before a change of texture or blending, and before rows, which
        // would otherwise land underneath items that come earlier in the order.
        if (item.texture != texture || item.opaque != opaque || item.rowCount > 0) {
            DrawBatch(renderer, texture, opaque);
            texture = item.texture;
            opaque = item.opaque;
        }
        if (item.rowCount > 0) DrawRows(renderer, item);
        batch_.insert(batch_.end(), indices_.begin() + item.firstIndex,
                      indices_.begin() + item.firstIndex + item.indexCount);
    }
    DrawBatch(renderer, texture, opaque);
}

}  // namespace engine::sdl::software
