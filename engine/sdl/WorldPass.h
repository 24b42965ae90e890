// The see-through things of the world as draw items ordered far to near: sprites, text, particles.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/sdl/DrawList.h"

namespace engine {
class Camera;
class ParticleEffect;
class SpriteRenderer;
class Transform;
class World;
class WorldText;
}  // namespace engine

namespace engine::sdl {

class FontCache;
class TextureCache;

// The see-through things of the world as DrawList items in clip space, for drawing after the
// opaque pass, ordered far to near by the depth of their anchors. Particles (camera-facing soft
// spots) are things in the world: drawn with the depth test, what stands in front hides them.
// Sprites (quads of their size, facing the camera when billboards), progress rings and world
// text (at its own pixel size about its projected anchor) are the world's overlays, bubbles and
// labels meant to be read: drawn over the whole opaque world, as labels sit inside the counters
// they name.
class WorldPass {
public:
    WorldPass(TextureCache& textures, FontCache& fonts) : textures_(textures), fonts_(fonts) {}

    // `viewProjection` maps the world to GL clip space.
    void Build(World& world, const Camera& camera, const glm::mat4& viewProjection,
               glm::vec2 targetPixels, DrawList& particles, DrawList& overlays);

private:
    void Walk(const Transform& transform, const glm::mat4& parent);
    void DrawSprite(const SpriteRenderer& sprite, const glm::mat4& model);
    void DrawRing(const SpriteRenderer& sprite, glm::vec3 centre, glm::vec3 right, glm::vec3 up,
                  float radius);
    void DrawText(const WorldText& text, const glm::mat4& model);
    void DrawParticles(const ParticleEffect& effect);

    glm::vec4 Clip(glm::vec3 world) const { return viewProjection_ * glm::vec4(world, 1.0f); }
    // The distance in front of the camera, for the far-to-near order.
    float Depth(glm::vec3 world) const;
    float PixelsPerUnit(float depth) const;

    TextureCache& textures_;
    FontCache& fonts_;
    DrawList* out_ = nullptr;  // the overlays
    DrawList* particles_ = nullptr;
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    glm::vec2 target_{1.0f};
    float near_ = 0;
};

}  // namespace engine::sdl
