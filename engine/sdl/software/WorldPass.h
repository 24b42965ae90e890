#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Shape.h"
#include "engine/sdl/software/DrawList.h"

namespace engine {
class Camera;
class GameObject;
class ParticleEffect;
class SpriteRenderer;
class Transform;
class World;
class WorldText;
}  // namespace engine

namespace engine::sdl::software {

class FontCache;
class TextureCache;

// The world as one camera sees it, as painter's-order items of a DrawList: every enabled shape
// (flat-shaded by one light from the upper left, faces turned away left out), sprite, progress
// ring, world text and particle on an active object. Flat shapes lying on the ground (planes,
// thin low slabs) go first, lowest first; everything else follows from far to near by the depth
// of its centre. Walking objects bob and carrying ones hold a tray (their Animator's state).
class WorldPass {
public:
    WorldPass(TextureCache& textures, FontCache& fonts) : textures_(textures), fonts_(fonts) {}

    void Build(World& world, const Camera& camera, glm::vec2 targetPixels, DrawList& out);

private:
    // A world point on the target: pixels from the top-left, and the clip w (1 in orthographic).
    struct Projected {
        float x, y, w;
    };

    void Walk(const Transform& transform, const glm::mat4& parentMatrix);
    void DrawObjectLook(const GameObject& object, glm::mat4& matrix);
    void DrawMesh(ShapeKind kind, const glm::mat4& model, const Colour& colour);
    bool OffScreen(const std::vector<glm::vec3>& viewPoints) const;
    void DrawClippedTriangle(const glm::vec3 (&view)[3], const SDL_Color (&colours)[3]);
    void DrawSprite(const SpriteRenderer& sprite, const glm::mat4& model);
    void DrawRing(const SpriteRenderer& sprite, glm::vec3 centre, glm::vec3 right, glm::vec3 up, float radius);
    void DrawText(const WorldText& text, const glm::mat4& model);
    void DrawParticles(const ParticleEffect& effect);

    Projected Project(glm::vec3 viewPoint) const;
    float Depth(glm::vec3 world) const;
    float PixelsPerUnit(float depth) const;
    float Shade(glm::vec3 worldNormal) const;

    TextureCache& textures_;
    FontCache& fonts_;
    DrawList* out_ = nullptr;
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    glm::vec2 target_{1.0f};
    float near_ = 0;
};

}  // namespace engine::sdl::software
