// The see-through things of the world as draw items ordered far to near: sprites, text, particles.
#include "engine/sdl/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/TextureCache.h"
#include "engine/world/World.h"

namespace engine::sdl {
namespace {

constexpr float kPi = 3.14159265f;
const Colour kRingTrack{1.0f, 1.0f, 1.0f, 0.85f};
// Line height over em size of the fonts we draw with.
constexpr float kLineOverEm = 1.17f;

// A point is scaled first, then rotated, then moved, and last taken through the parent's matrix.
glm::mat4 LocalMatrix(const Transform& t, const glm::mat4& parent) {
    glm::mat4 m = glm::translate(parent, t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

}  // namespace

// Stores the camera's matrices and axes, the target size and both lists for the methods below,
// then walks the scene from its roots. The lists are held only until the walk ends.
void WorldPass::Build(World& world, const Camera& camera, const glm::mat4& viewProjection,
                      glm::vec2 targetPixels, DrawList& particles, DrawList& overlays) {
    out_ = &overlays;
    particles_ = &particles;
    view_ = camera.ViewMatrix();
    projection_ = camera.ProjectionMatrix();
    viewProjection_ = viewProjection;
    target_ = targetPixels;
    // A perspective camera with a near plane of 0 would let through depth 0, where w is 0 and the
    // divisions by it fail. Orthographic w does not depend on depth, so that plane is used as it
    // is.
    near_ = camera.orthographic ? camera.nearClipPlane : std::max(camera.nearClipPlane, 1e-5f);
    // The transpose of a rotation is its inverse, so this turns the camera's x and y axes into
    // world directions for billboards and particles.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(view_));
    cameraRight_ = glm::normalize(toWorld * glm::vec3(1, 0, 0));
    cameraUp_ = glm::normalize(toWorld * glm::vec3(0, 1, 0));
    for (const GameObject* root : world.roots()) Walk(root->transform(), glm::mat4(1.0f));
    out_ = particles_ = nullptr;
}

void WorldPass::Walk(const Transform& transform, const glm::mat4& parent) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    const glm::mat4 matrix = LocalMatrix(transform, parent);
    for (const auto& component : object.components()) {
        const Component& c = *component;
        // As in UiPass, only these exact types are drawn; a derived class is passed over.
        const std::type_info& type = typeid(c);
        if (type == typeid(SpriteRenderer)) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*component);
            if (sprite.enabled()) DrawSprite(sprite, matrix);
        } else if (type == typeid(WorldText)) {
            const auto& text = static_cast<const WorldText&>(*component);
            if (text.enabled()) DrawText(text, matrix);
        } else if (type == typeid(ParticleEffect)) {
            const auto& effect = static_cast<const ParticleEffect&>(*component);
            // Particles get no matrix: their positions are used as world positions, so the
            // object's transform does not move them here.
            if (effect.enabled()) DrawParticles(effect);
        }
    }
    for (const Transform* child : transform.children()) Walk(*child, matrix);
}

// The z row of the view matrix applied to the point. It grows away from the camera, so values
// under near_ are too close or behind.
float WorldPass::Depth(glm::vec3 world) const {
    return view_[0][2] * world.x + view_[1][2] * world.y + view_[2][2] * world.z + view_[3][2];
}

// Clip y spans 2 units over the target's height, hence the half. With projection_[1][1] = 2, 1000
// pixels of height and w = 10, one world unit covers 100 pixels. Callers reject depths under near_
// first, which keeps a perspective w above zero.
float WorldPass::PixelsPerUnit(float depth) const {
    const float w = projection_[2][3] * depth + projection_[3][3];
    return projection_[1][1] * 0.5f * target_.y / w;
}

void WorldPass::DrawSprite(const SpriteRenderer& sprite, const glm::mat4& model) {
    if (sprite.colour.a <= 0) return;
    const glm::vec3 centre(model[3]);
    const glm::vec3 axisX(model[0]), axisY(model[1]);
    // The lengths of the matrix columns carry the scale of the object and its parents, so a
    // billboard ignores their rotation but keeps their size.
    const float width = sprite.size.x * glm::length(axisX);
    const float height = sprite.size.y * glm::length(axisY);
    const glm::vec3 right = sprite.billboard ? cameraRight_ : glm::normalize(axisX);
    const glm::vec3 up = sprite.billboard ? cameraUp_ : glm::normalize(axisY);
    if (sprite.material == "ProgressRing" || sprite.HasFloat("_Arc2")) {
        DrawRing(sprite, centre, right, up, 0.5f * std::min(width, height));
        return;
    }
    const float depth = Depth(centre);
    // NaN compares false with near_, so it needs the finite test. The centre decides for the whole
    // sprite.
    if (!std::isfinite(depth) || depth < near_) return;
    const glm::vec3 halfRight = right * (0.5f * width), halfUp = up * (0.5f * height);
    // Negating the depth gives farther things the smaller key: depth 12 gives -12 and comes before
    // depth 5 with -5.
    out_->Begin({0, -depth, 0}, sprite.sprite ? textures_.Get(sprite.sprite.path()).texture : 0);
    const Rgba colour = ToRgba(sprite.colour);
    // Corners run clockwise from the top left, matching v = 0 at the top of the picture, and the
    // fan relies on the four being added in a row.
    const int first = out_->ClipVertex(Clip(centre - halfRight + halfUp), colour, 0, 0);
    out_->ClipVertex(Clip(centre + halfRight + halfUp), colour, 1, 0);
    out_->ClipVertex(Clip(centre + halfRight - halfUp), colour, 1, 1);
    out_->ClipVertex(Clip(centre - halfRight - halfUp), colour, 0, 1);
    out_->Fan(first, 4);
}

// The ring's "_Arc2" is the angle still to go: 360 shows only the track, 0 the whole ring,
// filling clockwise from the top.
void WorldPass::DrawRing(const SpriteRenderer& sprite, glm::vec3 centre, glm::vec3 right,
                         glm::vec3 up, float radius) {
    const float depth = Depth(centre);
    if (!std::isfinite(depth) || depth < near_) return;
    // With "_Arc2" at 90 the shown part is 1 - 0.25 = 0.75. A sprite without the value falls back
    // to 0 and shows a full ring.
    const float shown = std::clamp(1.0f - sprite.GetFloat("_Arc2", 0) / 360.0f, 0.0f, 1.0f);
    const float inner = radius * 0.62f;
    constexpr int kSegments = 40;
    auto band = [&](float from, float fraction, float r0, float r1, Rgba colour) {
        // A whole turn takes 40 steps and 0.75 of one takes 30; a sliver still gets one.
        const int steps = std::max(1, static_cast<int>(std::ceil(kSegments * fraction)));
        int previous = -1;
        for (int s = 0; s <= steps; ++s) {
            const float a =
                2.0f * kPi * (from + fraction * static_cast<float>(s) / static_cast<float>(steps));
            // Angle 0 points up and growing angles turn toward the right, which is clockwise as
            // the camera sees it.
            const glm::vec3 dir = right * std::sin(a) + up * std::cos(a);
            const int a0 = out_->ClipVertex(Clip(centre + dir * r0), colour);
            out_->ClipVertex(Clip(centre + dir * r1), colour);
            // Each step adds an inner and then an outer vertex, and two triangles join the pair to
            // the previous one. The first step has no previous pair, marked by -1.
            if (previous >= 0) {
                out_->Triangle(previous, previous + 1, a0 + 1);
                out_->Triangle(previous, a0 + 1, a0);
            }
            previous = a0;
        }
    };
    out_->Begin({0, -depth, 0});
    // The track reaches past the fill on both sides: at radius 1 it covers 0.57 to 1.05 and the
    // fill 0.62 to 1. It goes in first so that the fill lies on top, and the sprite's alpha fades
    // it too.
    band(0, 1, inner * 0.92f, radius * 1.05f, ToRgba(kRingTrack, 1, sprite.colour.a));
    if (shown > 0) band(0, shown, inner, radius, ToRgba(sprite.colour));
}

void WorldPass::DrawText(const WorldText& text, const glm::mat4& model) {
    if (text.text.empty() || text.colour.a <= 0) return;
    const glm::vec3 at(model[3]);
    const float depth = Depth(at);
    if (!std::isfinite(depth) || depth < near_) return;
    // The line's height on screen in pixels, from the font size, the object's vertical scale and
    // the distance. Text is made at that size rather than stretched, and is skipped under three
    // pixels.
    const float lineHeight =
        text.fontSize * glm::length(glm::vec3(model[1])) * PixelsPerUnit(depth);
    if (lineHeight < 3) return;
    // The font cache is asked for an em size, not a line height: a line of 35.1 pixels asks for
    // 30.
    const TextLabel& label = fonts_.Label(
        text.font.path(), FontCache::QuantizedPixels(lineHeight / kLineOverEm), text.text);
    if (label.glyphs.empty()) return;
    const glm::vec4 anchor = Clip(at);
    // Counts row by row in threes: 0 puts the label's top left at the anchor, 4 its centre and 8
    // its bottom right.
    const int align = static_cast<int>(text.alignment);
    const float ax = static_cast<float>(align % 3) * 0.5f,
                ay = static_cast<float>(align / 3) * 0.5f;
    // Whole pixels about the projected anchor, so that the glyphs stay crisp.
    const float px = (anchor.x / anchor.w * 0.5f + 0.5f) * target_.x,
                py = (0.5f - anchor.y / anchor.w * 0.5f) * target_.y;
    const float left = std::round(px - ax * static_cast<float>(label.width));
    const float top = std::round(py - ay * static_cast<float>(label.height));
    auto glyphs = [&](float dx, float dy, Rgba colour) {
        for (const GlyphQuad& g : label.glyphs) {
            auto corner = [&](float x, float y, float u, float v) {
                // Goes back from pixels to clip space. Multiplying by the anchor's w cancels the
                // later division, so the glyphs keep their whole pixels while z and w give them
                // the anchor's depth.
                const float nx = (left + dx + x) / target_.x * 2 - 1,
                            ny = 1 - (top + dy + y) / target_.y * 2;
                return out_->ClipVertex({nx * anchor.w, ny * anchor.w, anchor.z, anchor.w}, colour,
                                        u, v);
            };
            const int first = corner(g.x0, g.y0, g.u0, g.v0);
            corner(g.x1, g.y0, g.u1, g.v0);
            corner(g.x1, g.y1, g.u1, g.v1);
            corner(g.x0, g.y1, g.u0, g.v1);
            out_->Fan(first, 4);
        }
    };
    out_->Begin({0, -depth, 0}, label.texture);
    // The shadow is added before the text so that it stays underneath. It moves right and down by
    // 1/16 of the line height, at least one pixel: 32 gives 2.
    if (IsLightColour(text.colour)) {
        const float offset = std::max(1.0f, std::round(lineHeight / 16));
        glyphs(offset, offset, ToRgba({0.1f, 0.15f, 0.25f, text.colour.a}, 1, 0.45f));
    }
    glyphs(0, 0, ToRgba(text.colour));
}

void WorldPass::DrawParticles(const ParticleEffect& effect) {
    for (const Particle& particle : effect.particles()) {
        const float depth = Depth(particle.position);
        if (!std::isfinite(depth) || depth < near_) continue;
        // A particle without a positive lifetime counts as finished; its fade is then 0 and the
        // alpha test below skips it.
        const float life =
            particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
        // Full strength for the first 60 percent of its life, then a straight fade to nothing: at
        // 0.8 the fade is 0.5.
        const float fade = life < 0.6f ? 1.0f : 1.0f - (life - 0.6f) / 0.4f;
        const Rgba colour = ToRgba(effect.colour, 1, fade);
        if (colour.a == 0) continue;
        // The soft spot fades out toward its rim: a little larger than the particle reads the same
        // size.
        const float half = 0.65f * effect.size;
        const glm::vec3 r = cameraRight_ * half, u = cameraUp_ * half;
        // Each particle begins its own item, so particles of one effect carry separate depths.
        // They go to the particle list, while sprites, rings and text go to the overlays.
        particles_->Begin({0, -depth, 0}, textures_.SoftDot());
        const int first = particles_->ClipVertex(Clip(particle.position - r + u), colour, 0, 0);
        particles_->ClipVertex(Clip(particle.position + r + u), colour, 1, 0);
        particles_->ClipVertex(Clip(particle.position + r - u), colour, 1, 1);
        particles_->ClipVertex(Clip(particle.position - r - u), colour, 0, 1);
        particles_->Fan(first, 4);
    }
}

}  // namespace engine::sdl
