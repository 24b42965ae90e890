// A view of the world from a scene object, orthographic or perspective, and its screen conversions.
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Screen.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Converts points between world, camera, viewport and screen space, and builds the matrices that
// draw the same view. The conversions and the projection take their numbers from lens(), which
// clamps the authored fields afresh on each call, so picking and drawing agree and a field changed
// at run time takes effect at once. Enabling a camera lists it in the world's CameraRegistry and
// disabling removes it; Main only asks that registry. Screen size and aspect come from the Screen
// service.
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
// Keeps the view height and the depth range from reaching zero, which the projections divide by.
constexpr float kMinExtent = 1e-5f;

std::string Number(float value) {
    std::string text = std::to_string(value);
    // Stops at the decimal point, so whole numbers keep their zeros: "100.000000" becomes "100."
    // and then "100".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

ENGINE_REFLECT(Camera) {
    r.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("minAspect", &Camera::minAspect)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("background", &Camera::background);
}

Camera* Camera::Main(World& world) { return world.Service<CameraRegistry>().Main(); }

void Camera::OnEnable() {
    WarnAboutRanges();
    world().Service<CameraRegistry>().Add(*this);
}

void Camera::OnDisable() { world().Service<CameraRegistry>().Remove(*this); }

// Only reports: the fields keep their authored values, and lens() does the clamping.
void Camera::WarnAboutRanges() const {
    const auto warn = [this](const char* field, float value, const std::string& range) {
        world().log().Warning("Camera on '" + gameObject().path() + "': " + field + " " +
                              Number(value) + " is out of range (" + range + "); it is clamped");
    };
    // Written as a negated range test so that NaN, which fails every comparison, counts as out of
    // range.
    const bool badFov = !(fieldOfView >= kMinFieldOfView && fieldOfView <= kMaxFieldOfView);
    if (orthographic && !(orthographicSize >= kMinExtent))
        warn("orthographicSize", orthographicSize, "above 0");
    if (!orthographic && badFov) warn("fieldOfView", fieldOfView, "0.01 to 179 degrees");
    // Not asked of an orthographic camera, whose near plane may be zero or negative.
    if (!orthographic && !(nearClipPlane >= kMinExtent))
        warn("nearClipPlane", nearClipPlane, "above 0");
    if (!(farClipPlane > nearClipPlane)) warn("farClipPlane", farClipPlane, "beyond nearClipPlane");
}

Camera::Lens Camera::lens() const {
    Lens l{};
    l.aspect = aspect();
    if (orthographic) {
        // NaN needs its own test, since std::max would return it unchanged from the first
        // argument.
        l.halfHeight =
            std::isnan(orthographicSize) ? kMinExtent : std::max(orthographicSize, kMinExtent);
        l.nearPlane = std::isfinite(nearClipPlane) ? nearClipPlane : 0.0f;
    } else {
        const float fov = std::isnan(fieldOfView)
                              ? kMaxFieldOfView
                              : std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
        // Half the view height at depth 1: 90 degrees gives 1, so at depth 10 the view reaches 10
        // up and 10 down.
        l.halfHeight = std::tan(glm::radians(fov) * 0.5f);
        l.nearPlane = std::isnan(nearClipPlane) ? kMinExtent : std::max(nearClipPlane, kMinExtent);
    }
    // A NaN far plane fails the comparison too and ends up just beyond the near plane.
    l.farPlane = farClipPlane > l.nearPlane + kMinExtent ? farClipPlane : l.nearPlane + kMinExtent;
    // With minAspect 0.5625 on a 0.45 screen, a half height of 5 grows to 6.25, and the half width
    // stays 2.8125. Scaling the tangent rather than the angle makes this hold in perspective as
    // well.
    if (minAspect > 0 && l.aspect < minAspect) l.halfHeight *= minAspect / l.aspect;
    return l;
}

float Camera::aspect() const { return world().Service<Screen>().aspect(); }

glm::vec2 Camera::screenSize() const {
    const Screen& screen = world().Service<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so a point is first moved relative to the camera and
    // then rotated.
    return glm::translate(rotation, -transform().position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const Lens l = lens();
    if (orthographic) {
        const float halfWidth = l.halfHeight * l.aspect;
        return glm::orthoLH_ZO(-halfWidth, halfWidth, -l.halfHeight, l.halfHeight, l.nearPlane,
                               l.farPlane);
    }
    // atan turns the half height back into an angle, so any growth from minAspect is included.
    return glm::perspectiveLH_ZO(2.0f * std::atan(l.halfHeight), l.aspect, l.nearPlane, l.farPlane);
}

// Exact reverse of CameraSpaceToViewport; change both together. In perspective with half height 1
// and aspect 2, viewport (1, 0.5, 10) gives (20, 0, 10).
glm::vec3 Camera::ViewportToCameraSpace(glm::vec3 viewport) const {
    const Lens l = lens();
    const float depth = viewport.z;
    const float halfHeight = orthographic ? l.halfHeight : l.halfHeight * depth;
    return {(viewport.x * 2.0f - 1.0f) * halfHeight * l.aspect,
            (viewport.y * 2.0f - 1.0f) * halfHeight, depth};
}

glm::vec3 Camera::CameraSpaceToViewport(glm::vec3 cameraSpace) const {
    const Lens l = lens();
    // A negative depth makes this negative as well, which is what mirrors points behind a
    // perspective camera.
    const float halfHeight = orthographic ? l.halfHeight : l.halfHeight * cameraSpace.z;
    return {cameraSpace.x / (halfHeight * l.aspect) * 0.5f + 0.5f,
            cameraSpace.y / halfHeight * 0.5f + 0.5f, cameraSpace.z};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& t = transform();
    return CameraSpaceToViewport(glm::inverse(t.rotation()) * (world - t.position()));
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCameraSpace(viewport);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    const glm::vec2 size = screenSize();
    // Screen::SetSize keeps both sides at 1 or more, so this never divides by zero.
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    const glm::vec2 size = screenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const Transform& t = transform();
    // lens() keeps a perspective near plane above zero, so the division by z below is defined.
    const glm::vec3 onNearPlane = ViewportToCameraSpace({viewport, lens().nearPlane});
    // In perspective every ray fans out from the camera: through the near-plane point at depth 1.
    const glm::vec3 direction = orthographic ? glm::vec3(0, 0, 1) : onNearPlane / onNearPlane.z;
    return Ray(t.position() + t.rotation() * onNearPlane, t.rotation() * direction);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    // The depth of 0 is a filler; only x and y go on.
    const glm::vec3 viewport = ScreenToViewportPoint({screen, 0.0f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace engine
