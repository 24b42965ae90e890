// The sun's depth picture of the ground the camera sees, framed each frame for shadows.
#include "engine/sdl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine::sdl {
namespace {

// How far the ground is framed from the camera when it looks toward the horizon.
constexpr float kFarthestGround = 120.0f;
constexpr float kBelowSea = -1.0f;
// How far behind the framed ground, toward the sun, casters are still drawn.
constexpr float kCasterReach = 60.0f;

// Where the camera ray through a viewport corner meets the level y, or its point at most
// kFarthestGround along the ray when it meets that level far off or not at all.
glm::vec3 OnLevel(const glm::mat4& inverse, float x, float y, float level) {
    const glm::vec4 nearH = inverse * glm::vec4(x, y, 0.0f, 1.0f);
    const glm::vec4 farH = inverse * glm::vec4(x, y, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(nearH) / nearH.w;
    const glm::vec3 to = glm::vec3(farH) / farH.w;
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    if (length <= 0) return from;
    const glm::vec3 unit = along / length;
    float t = std::abs(unit.y) > 1e-6f ? (level - from.y) / unit.y : kFarthestGround;
    if (t < 0 || t > kFarthestGround) t = std::clamp(t, 0.0f, kFarthestGround);
    return from + unit * std::min(t, length);
}

}  // namespace

ShadowMap::ShadowMap(int size) : size_(size) {
    if (!target_.Make(size, size, DepthTarget::Reading::Compared) ||
        !still_.Make(size, size, DepthTarget::Reading::Plain)) {
        target_.Free();
        still_.Free();
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
    }
}

ShadowMap::~ShadowMap() {
    target_.Free();
    still_.Free();
}

void ShadowMap::CopyStill() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
}

void ShadowMap::Fit(const glm::mat4& cameraViewProjection, glm::vec3 towardSun) {
    const glm::vec3 up = std::abs(towardSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    view_ = glm::lookAt(glm::vec3(0.0f), -towardSun, up);
    const glm::mat4 inverse = glm::inverse(cameraViewProjection);
    low_ = glm::vec3(1e30f);
    high_ = glm::vec3(-1e30f);
    for (float level : {kBelowSea, kCasterHeight})
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                const glm::vec3 p(view_ * glm::vec4(OnLevel(inverse, x, y, level), 1.0f));
                low_ = glm::min(low_, p);
                high_ = glm::max(high_, p);
            }
    // The light looks down -z: casters between the sun and the ground have a larger z.
    high_.z += kCasterReach;
    const float texel = std::max(high_.x - low_.x, high_.y - low_.y) / static_cast<float>(size_);
    if (texel > 0) {
        low_.x = std::floor(low_.x / texel) * texel;
        low_.y = std::floor(low_.y / texel) * texel;
        high_.x = low_.x + texel * static_cast<float>(size_);
        high_.y = low_.y + texel * static_cast<float>(size_);
    }
    viewProjection_ = glm::ortho(low_.x, high_.x, low_.y, high_.y, -high_.z, -low_.z) * view_;
}

glm::mat4 ShadowMap::textureMatrix() const {
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return toTexture * viewProjection_;
}

bool ShadowMap::MayCast(glm::vec3 centre, float radius) const {
    const glm::vec3 p(view_ * glm::vec4(centre, 1.0f));
    return p.x + radius >= low_.x && p.x - radius <= high_.x && p.y + radius >= low_.y &&
           p.y - radius <= high_.y && p.z - radius <= high_.z;
}

}  // namespace engine::sdl
