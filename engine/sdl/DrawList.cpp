// Textured, tinted triangles gathered as items and drawn in layer order, one range per texture.
#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cstddef>

#include <GLES3/gl3.h>

#include "engine/sdl/GlProgram.h"

namespace engine::sdl {
namespace {

// Gathers triangles on the CPU and draws them with few GL calls. A frame runs Clear, then Begin
// and the shape calls for each item, then Sort and Flush. Items are spans of one shared index
// array; Sort moves only the items, and Flush copies their spans into drawing order, so that
// neighbours over one texture share a call.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 clipPosition;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 colour;
out vec2 uv;
out vec4 tint;
void main() {
    gl_Position = clipPosition;
    uv = texCoord;
    tint = vec4(colour.rgb * colour.a, colour.a);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 uv;
in vec4 tint;
out vec4 fragColour;
void main() {
    fragColour = texture(picture, uv) * tint;
}
)";

}  // namespace

std::unique_ptr<GlProgram> DrawList::MakeProgram() {
    return std::make_unique<GlProgram>("the sprite shader", kVertexShader, kFragmentShader);
}

DrawList::DrawList(const GlProgram& program, unsigned whiteTexture)
    : program_(&program), white_(whiteTexture) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(2, buffers_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    // The vertex array remembers the index buffer, so Flush uploads to it without binding it
    // again. The GL_ARRAY_BUFFER binding is not remembered, and Flush sets it itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vert),
                          reinterpret_cast<void*>(offsetof(Vert, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vert),
                          reinterpret_cast<void*>(offsetof(Vert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert),
                          reinterpret_cast<void*>(offsetof(Vert, colour)));
    glBindVertexArray(0);
    glUseProgram(program_->id());
    // Unit 0 is the one Flush makes active before binding textures.
    glUniform1i(program_->Uniform("picture"), 0);
}

DrawList::~DrawList() {
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void DrawList::Clear(glm::ivec2 target) {
    vertices_.clear();
    indices_.clear();
    items_.clear();
    open_ = false;
    target_ = glm::vec2(target);
}

void DrawList::CloseItem() {
    if (!open_) return;
    Item& last = items_.back();
    // An item's length is known only when it ends: 18 indices now and a first index of 6 give 12.
    last.indexCount = static_cast<std::uint32_t>(indices_.size()) - last.firstIndex;
    open_ = false;
}

void DrawList::Begin(DrawOrder order, unsigned texture) {
    CloseItem();
    // An item that received no triangles is dropped. Its count is valid only after CloseItem,
    // hence the order.
    if (!items_.empty() && items_.back().indexCount == 0) items_.pop_back();
    items_.push_back({order, static_cast<std::uint32_t>(items_.size()), texture ? texture : white_,
                      static_cast<std::uint32_t>(indices_.size()), 0});
    open_ = true;
}

int DrawList::Vertex(float x, float y, Rgba colour, float u, float v) {
    // Pixels run down and clip space runs up, so y is flipped. On an 800 by 600 target, (0, 0)
    // becomes (-1, 1) and (800, 600) becomes (1, -1).
    return ClipVertex({x / target_.x * 2.0f - 1.0f, 1.0f - y / target_.y * 2.0f, 0.0f, 1.0f},
                      colour, u, v);
}

int DrawList::ClipVertex(glm::vec4 clip, Rgba colour, float u, float v) {
    vertices_.push_back({clip, {u, v}, colour});
    // The index counts across all items and holds until Clear.
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawList::Triangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                     static_cast<std::uint32_t>(c)});
}

void DrawList::Fan(int first, int count) {
    // Five vertices give three triangles, all sharing the first; fewer than three give none.
    for (int i = 1; i + 1 < count; ++i) Triangle(first, first + i, first + i + 1);
}

void DrawList::Quad(float x0, float y0, float x1, float y1, Rgba colour, float u0, float v0,
                    float u1, float v1) {
    // The four vertices are added in a row, so the others are a + 1 to a + 3.
    const int a = Vertex(x0, y0, colour, u0, v0);
    Vertex(x1, y0, colour, u1, v0);
    Vertex(x1, y1, colour, u1, v1);
    Vertex(x0, y1, colour, u0, v1);
    Triangle(a, a + 1, a + 2);
    Triangle(a, a + 2, a + 3);
}

void DrawList::Sort() {
    // Must come before sorting, because CloseItem takes the open item to be the last one.
    CloseItem();
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order.layer != b.order.layer) return a.order.layer < b.order.layer;
        if (a.order.primary != b.order.primary) return a.order.primary < b.order.primary;
        if (a.order.secondary != b.order.secondary) return a.order.secondary < b.order.secondary;
        // The order of adding breaks ties, since std::sort alone does not keep equal items in
        // place.
        return a.sequence < b.sequence;
    });
}

void DrawList::Flush(FrameStats& stats) {
    CloseItem();
    if (indices_.empty()) return;
    // The indices in drawing order, so that each run of one texture is one range.
    sorted_.clear();
    for (const Item& item : items_)
        sorted_.insert(sorted_.end(), indices_.begin() + item.firstIndex,
                       indices_.begin() + item.firstIndex + item.indexCount);
    glUseProgram(program_->id());
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vert)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sorted_.size() * sizeof(std::uint32_t)), sorted_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha, so the source is added whole.
    // Half-transparent red over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    std::size_t runStart = 0, at = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        at += items_[i].indexCount;
        const bool last = i + 1 == items_.size();
        // A run ends where the next texture differs or the items end. Items of 6, 6 and 3 indices
        // over textures A, A and B give a draw of 12 from byte 0 and one of 3 from byte 48.
        if (!last && items_[i + 1].texture == items_[i].texture) continue;
        const auto count = static_cast<GLsizei>(at - runStart);
        // A last item without triangles can leave an empty run, which needs no call.
        if (count > 0) {
            glBindTexture(GL_TEXTURE_2D, items_[i].texture);
            stats.Time([&] {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(runStart * sizeof(std::uint32_t)));
            });
            stats.Add(count / 3);
        }
        runStart = at;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::sdl
