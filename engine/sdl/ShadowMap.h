// The sun's depth picture of the ground the camera sees, framed each frame for shadows.
#pragma once

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/sdl/DepthTarget.h"

namespace engine::sdl {

// The sun's depth picture of the part of the world the camera sees, for shadows: a square depth
// texture of `size` texels, compared in the shader with linear filtering (four-texel soft edges).
// Fit() frames the light's box round the camera's view of the ground, from a little below the
// sea to `kCasterHeight` metres up, where people, stations and palms stand, and reaches far
// enough toward the sun that anything between the sun and that ground casts into it. The box
// moves in whole texels so that edges do not crawl as the camera pans.
// Casters that keep still are drawn once into a second depth picture of the same box, kept while
// they and the box stay as they are; each frame the map starts as a copy of it and only the
// moving casters are drawn on top (ScenePass decides which is which).
// Needs a current GL context for its whole life. Not copyable.
class ShadowMap {
public:
    static constexpr float kCasterHeight = 6.0f;

    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // `cameraViewProjection` maps world to clip space with z in [0, 1] (the Camera's own
    // convention); `towardSun` is a unit vector.
    void Fit(const glm::mat4& cameraViewProjection, glm::vec3 towardSun);

    // World to the light's clip space (GL convention), for drawing the map.
    const glm::mat4& viewProjection() const { return viewProjection_; }
    // World to the map's texture space (x, y, depth all in [0, 1]), for reading it: orthographic,
    // so w stays 1 and the shader reads x, y and depth as they come.
    glm::mat4 textureMatrix() const;
    // Whether a sphere can fall in the light's box (so casts into the view).
    bool MayCast(glm::vec3 centre, float radius) const;

    GLuint framebuffer() const { return target_.framebuffer; }
    // The still casters' picture, drawn into like the map.
    GLuint stillFramebuffer() const { return still_.framebuffer; }
    // Binds the map's framebuffer with the still casters' picture copied into it.
    void CopyStill() const;
    GLuint texture() const { return target_.texture; }
    int size() const { return size_; }

private:
    int size_;
    DepthTarget target_;
    DepthTarget still_;
    glm::mat4 view_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 low_{0.0f}, high_{0.0f};  // the box in the light's view space
};

}  // namespace engine::sdl
