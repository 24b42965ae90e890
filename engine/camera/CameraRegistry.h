// The world's enabled cameras in the order they were enabled, and which one is the main camera.
#pragma once

#include <vector>

#include "engine/world/WorldService.h"

namespace engine {

class Camera;
class World;

// The cameras of a world that are enabled on active objects, in the order they were enabled.
// Cameras list and unlist themselves; Camera::Main reads it.
class CameraRegistry : public WorldService {
public:
    explicit CameraRegistry(World&) {}

    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The first listed camera whose object is tagged "MainCamera", else the first listed; or none.
    Camera* Main() const;

private:
    friend class Camera;
    void Add(Camera& camera);
    void Remove(Camera& camera);

    std::vector<Camera*> cameras_;
};

}  // namespace engine
