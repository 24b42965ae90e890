// The screen-space UI as draw items: canvases by sort order, images and text in hierarchy order.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/sdl/DrawList.h"

namespace engine {
class Canvas;
class Image;
class Text;
class Transform;
class World;
struct UiFrame;
}  // namespace engine

namespace engine::sdl {

class FontCache;
class TextureCache;
struct TextureInfo;

// The screen-space UI as DrawList items in drawing order: canvases by sortOrder (ties: scene
// order), and within a canvas every enabled Image and Text on an active object, parents before
// children, siblings in order. A canvas below another canvas is drawn as its own. Images keep
// rounded corners when stretched (nine slices: the outer quarter of the picture's shorter side
// keeps its shape at a quarter of the drawn shorter side), fill horizontally, vertically or
// radially (then unsliced), and with the "Silhouette" material show only the picture's shape in
// their colour; an image without a picture is a plain rectangle. Text is laid out in whole
// pixels at its own size, with a soft dark shadow under light colours.
class UiPass {
public:
    UiPass(TextureCache& textures, FontCache& fonts) : textures_(textures), fonts_(fonts) {}

    void Build(World& world, glm::vec2 targetPixels, DrawList& out);

private:
    void Walk(const Transform& transform, const Canvas& canvas);
    void DrawImage(const Image& image, const UiFrame& frame);
    void DrawSliced(const Image& image, const TextureInfo& texture, const UiFrame& frame,
                    Rgba colour);
    void DrawRadial(const Image& image, float x0, float y0, float x1, float y1, Rgba colour);
    void DrawText(const Text& text, const UiFrame& frame);

    TextureCache& textures_;
    FontCache& fonts_;
    DrawList* out_ = nullptr;
    glm::vec2 target_{1.0f};
    std::uint64_t stamp_ = 0;
};

}  // namespace engine::sdl
