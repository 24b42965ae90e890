// The screen-space UI as draw items: canvases by sort order, images and text in hierarchy order.
#include "engine/sdl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"

namespace engine::sdl {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

// Sets the output list, target size and layout stamp that the other methods read, then walks each
// enabled canvas from its own transform. The Draw methods therefore work only during a Build.
void UiPass::Build(World& world, glm::vec2 targetPixels, DrawList& out) {
    out_ = &out;
    target_ = targetPixels;
    stamp_ = RectTransform::NewLayoutStamp();
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindComponents<Canvas>())
        if (canvas->enabled()) canvases.push_back(canvas);
    // The sort must be stable: canvases with equal sortOrder keep the order in which the world
    // returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* canvas : canvases) Walk(canvas->transform(), *canvas);
    out_ = nullptr;
}

// Goes depth first and handles an object's own components before its children, so children land on
// top of their parents. An inactive object ends its whole branch.
void UiPass::Walk(const Transform& transform, const Canvas& canvas) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        const Component& c = *component;
        // Types are compared exactly, so a class derived from Image or Text is not drawn until it
        // is added here.
        const std::type_info& type = typeid(c);
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (!behaviour) continue;
        // A nested enabled canvas ends this branch because Build walks it separately, and going on
        // would draw its contents twice. A disabled one does not, so the graphics below it count
        // as part of the outer canvas.
        if (type == typeid(Canvas) && behaviour != &canvas && behaviour->enabled()) return;
        if (!behaviour->enabled() || (type != typeid(Image) && type != typeid(Text))) continue;
        const auto& graphic = static_cast<const Graphic&>(*behaviour);
        const RectTransform* rect = graphic.rectTransform();
        if (!rect || graphic.colour.a <= 0) continue;
        const UiFrame& frame = rect->FrameAt(stamp_);
        if (!frame.canvas) continue;
        if (type == typeid(Image)) DrawImage(static_cast<const Image&>(graphic), frame);
        else DrawText(static_cast<const Text&>(graphic), frame);
    }
    for (const Transform* child : transform.children()) Walk(*child, canvas);
}

void UiPass::DrawImage(const Image& image, const UiFrame& frame) {
    // Frames have y up and the draw list has y down, so top and bottom swap: on a 1080 pixel high
    // target, y from 100 to 200 becomes 880 to 980. Edges are rounded rather than sizes, so
    // rectangles sharing an edge still meet.
    float x0 = std::round(frame.screen.min.x), x1 = std::round(frame.screen.max.x);
    float y0 = std::round(target_.y - frame.screen.max.y),
          y1 = std::round(target_.y - frame.screen.min.y);
    // Rounding can collapse a thin rectangle to nothing.
    if (x1 <= x0 || y1 <= y0) return;
    const float fraction = image.drawnFraction();
    if (fraction <= 0) return;
    const Rgba colour = ToRgba(image.colour);
    TextureInfo texture;
    if (image.sprite) {
        texture = image.materialOverride == "Silhouette" ? textures_.Silhouette(image.sprite.path())
                                                         : textures_.Get(image.sprite.path());
    }
    out_->Begin({}, texture.texture);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    switch (image.fillMethod) {
        // DrawSliced works from the unrounded frame, because the slices are laid out from it and
        // rounded one by one.
        case ImageFillMethod::None: DrawSliced(image, texture, frame, colour); return;
        // Rectangle and texture are cut by the same fraction, so the picture is uncovered rather
        // than squeezed. From 100 to 300 at a quarter, filling from the right gives x0 = 250 and
        // u0 = 0.75; from the left, x1 = 150 and u1 = 0.25.
        case ImageFillMethod::Horizontal:
            if (image.fillStart() == ImageFillOrigin::Right) {
                x0 = std::round(x1 - (x1 - x0) * fraction);
                u0 = 1 - fraction;
            } else {
                x1 = std::round(x0 + (x1 - x0) * fraction);
                u1 = fraction;
            }
            break;
        case ImageFillMethod::Vertical:
            // v = 0 is the top of the picture, so filling from the top trims y1 and v1. Filling
            // from the bottom trims y0 and v0: 880 to 980 at 0.4 starts at y0 = 940 with v0 = 0.6.
            if (image.fillStart() == ImageFillOrigin::Top) {
                y1 = std::round(y0 + (y1 - y0) * fraction);
                v1 = fraction;
            } else {
                y0 = std::round(y1 - (y1 - y0) * fraction);
                v0 = 1 - fraction;
            }
            break;
        case ImageFillMethod::Radial360: DrawRadial(image, x0, y0, x1, y1, colour); return;
    }
    out_->Quad(x0, y0, x1, y1, colour, u0, v0, u1, v1);
}

// Without a border the sprite stretches over the whole rectangle; with one, its corners keep
// their size (the pieces come from the image's own nine-slice layout).
void UiPass::DrawSliced(const Image& image, const TextureInfo& texture, const UiFrame& frame,
                        Rgba colour) {
    // This also covers a picture that failed to load, whose size of 0 would be a divisor below.
    if (!texture.texture) {
        out_->Quad(std::round(frame.screen.min.x), std::round(target_.y - frame.screen.max.y),
                   std::round(frame.screen.max.x), std::round(target_.y - frame.screen.min.y),
                   colour);
        return;
    }
    // Slice sources are in picture pixels; dividing by the size turns them into texture
    // coordinates from 0 to 1.
    const glm::vec2 size(static_cast<float>(texture.width), static_cast<float>(texture.height));
    for (const ImageSlice& slice : image.Slices(frame.screen, size, frame.scale.y)) {
        out_->Quad(std::round(slice.screen.min.x), std::round(target_.y - slice.screen.max.y),
                   std::round(slice.screen.max.x), std::round(target_.y - slice.screen.min.y),
                   colour, slice.source.min.x / size.x, slice.source.min.y / size.y,
                   slice.source.max.x / size.x, slice.source.max.y / size.y);
    }
}

// A sweep about the centre from the middle of the starting edge, clockwise unless told otherwise.
void UiPass::DrawRadial(const Image& image, float x0, float y0, float x1, float y1, Rgba colour) {
    // The fan is computed on a square from -1 to 1 and stretched by these half sizes, so in a
    // rectangle that is not square the angles stretch too.
    const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1), hw = 0.5f * (x1 - x0),
                hh = 0.5f * (y1 - y0);
    // Angles on screen (y down): 0 points right, positive turns clockwise.
    float start = kPi / 2;  // bottom
    switch (image.fillStart()) {
        case ImageFillOrigin::Top: start = -kPi / 2; break;
        case ImageFillOrigin::Left: start = kPi; break;
        case ImageFillOrigin::Right: start = 0; break;
        case ImageFillOrigin::Bottom: break;
    }
    // A quarter filled clockwise from the top runs from -90 to 0 degrees and ends pointing right.
    const float sweep = 2 * kPi * image.drawnFraction() * (image.fillClockwise ? 1.0f : -1.0f);
    // A full turn takes 48 steps of 7.5 degrees and a quarter takes 12; a tiny fraction still gets
    // two.
    const int steps = std::max(2, static_cast<int>(std::ceil(48 * image.drawnFraction())));
    const int centre = out_->Vertex(cx, cy, colour, 0.5f, 0.5f);
    for (int s = 0; s <= steps; ++s) {
        const float a = start + sweep * static_cast<float>(s) / static_cast<float>(steps);
        const float dx = std::cos(a), dy = std::sin(a);
        // Out from the centre to the rectangle's edge.
        const float reach = std::min(std::abs(dx) > 1e-6f ? 1.0f / std::abs(dx) : 1e6f,
                                     std::abs(dy) > 1e-6f ? 1.0f / std::abs(dy) : 1e6f);
        // One of the two coordinates is now 1 or -1, which puts the point on the square's border.
        // At 45 degrees the reach is 1.414 and the point is (1, 1), the bottom right corner with
        // texture coordinates (1, 1).
        const float px = dx * reach, py = dy * reach;
        out_->Vertex(cx + px * hw, cy + py * hh, colour, 0.5f + 0.5f * px, 0.5f + 0.5f * py);
        // The rim vertices follow the centre directly: centre + s is the previous one and centre +
        // s + 1 the one just added. Adding other vertices inside this loop would break the
        // indices.
        if (s > 0) out_->Triangle(centre, centre + s, centre + s + 1);
    }
}

void UiPass::DrawText(const Text& text, const UiFrame& frame) {
    if (text.text.empty()) return;
    // The size is fitted in the rectangle's local units, then scaled to pixels; text under three
    // pixels is skipped.
    const float pixels = text.FittedFontSize(frame.local.size()) * frame.scale.y;
    if (pixels < 3) return;
    const float boxW = frame.screen.width(), boxH = frame.screen.height();
    // The cast drops the fraction, so one pixel is added to keep the limit from being narrower
    // than the box: 120.6 gives 121.
    const int wrap = boxW > 1 ? static_cast<int>(boxW) + 1 : 0;
    const TextLabel& label =
        fonts_.Label(text.font.path(), FontCache::QuantizedPixels(pixels), text.text, wrap);
    if (label.glyphs.empty()) return;
    const float w = static_cast<float>(label.width), h = static_cast<float>(label.height);
    // The alignment counts row by row in threes: 5 is column 2, row 1, so ax = 1 and ay = 0.5, the
    // middle of the right edge. Text larger than its box overflows by the same shares.
    const int align = static_cast<int>(text.alignment);
    const float ax = static_cast<float>(align % 3) * 0.5f,
                ay = static_cast<float>(align / 3) * 0.5f;
    const float x0 = std::round(frame.screen.min.x + ax * (boxW - w));
    const float y0 = std::round(target_.y - frame.screen.max.y + ay * (boxH - h));
    out_->Begin({}, label.texture);
    auto glyphs = [&](float dy, Rgba colour) {
        for (const GlyphQuad& g : label.glyphs)
            out_->Quad(x0 + g.x0, y0 + dy + g.y0, x0 + g.x1, y0 + dy + g.y1, colour, g.u0, g.v0,
                       g.u1, g.v1);
    };
    // The shadow goes in first so that the text covers it. It is shifted straight down by 1/18 of
    // the size, at least one pixel (36 gives 2), and fades with the text's own alpha.
    if (IsLightColour(text.colour))
        glyphs(std::max(1.0f, std::round(pixels / 18)),
               ToRgba({0.1f, 0.15f, 0.25f, text.colour.a}, 1, 0.35f));
    glyphs(0, ToRgba(text.colour));
}

}  // namespace engine::sdl
