// A view of the world from a scene object, orthographic or perspective, and its screen conversions.
#pragma once

#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/physics/Ray.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

class World;

// A view of the world from a scene object: it looks along the object's forward (+z) axis with
// the object's up as its up; the object's scale plays no part. Orthographic (`orthographicSize`
// is half the view height in world units) or perspective (`fieldOfView` is the vertical angle in
// degrees); the width follows the screen's aspect (the world's Screen service). It covers the
// whole screen. A scene framed for a screen shape keeps its width on narrower screens with
// `minAspect` (width over height, 0.5625 for 9:16): on a screen narrower than that the view grows
// taller instead, by minAspect / aspect, so a tall phone sees as much across as a 9:16 one, and
// more above and below. 0 keeps the height on every screen.
// Coordinates: screen points are pixels from the bottom-left corner; viewport points run 0..1
// across the screen from the bottom-left; in both, z is depth: the distance from the camera along
// its forward axis (not along the ray). So ScreenToWorldPoint({x, y, d}) lies on the plane d in
// front of the camera, and WorldToScreenPoint gives that d back. Points behind the camera get a
// negative depth (and, in perspective, mirrored x, y); points in the camera's own plane have no
// perspective projection (non-finite x, y).
// Rays from screen points start on the near plane, in both projections, so nothing nearer than
// the near plane (which is not drawn) is hit.
// Matrices, for the renderer: ViewMatrix maps world points into camera space (x right, y up,
// z forward = depth); ProjectionMatrix maps camera space to clip space, with x, y in [-1, 1]
// (y up) and z in [0, 1] from the near to the far plane after the divide by w.
// `background` is the colour behind everything the camera sees: the sky over the horizon.
// Authored values out of range are used clamped, with a warning when the camera is enabled: a
// field of view within [0.01, 179], an orthographic size and a perspective near plane of at least
// 1e-5, a far plane at least 1e-5 beyond the near one.
class Camera : public Behaviour {
    ENGINE_CLASS(Camera);

public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float minAspect = 0.0f;
    Colour background{0.74f, 0.88f, 1.0f, 1.0f};

    // The world camera: the first enabled camera on an active object tagged "MainCamera", else
    // the first enabled camera on an active object (in the order they were enabled); or none.
    static Camera* Main(World& world);

    float aspect() const;  // width over height, from the screen
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

private:
    // The authored values made safe to compute with.
    struct Lens {
        float halfHeight;  // orthographic: world units; perspective: per unit of depth
        float aspect;
        float nearPlane;
        float farPlane;
    };

    void OnEnable() override;
    void OnDisable() override;
    void WarnAboutRanges() const;
    Lens lens() const;
    glm::vec3 ViewportToCameraSpace(glm::vec3 viewport) const;
    glm::vec3 CameraSpaceToViewport(glm::vec3 cameraSpace) const;
    glm::vec2 screenSize() const;
};

}  // namespace engine
