// The world's enabled cameras in the order they were enabled, and which one is the main camera.
#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"

namespace engine {

Camera* CameraRegistry::Main() const {
    for (Camera* camera : cameras_)
        if (camera->gameObject().CompareTag(Camera::kMainCameraTag)) return camera;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void CameraRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace engine
