// A box-shaped volume on a scene object that ray casts and taps can hit.
#pragma once

#include <cstddef>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A box-shaped volume on a scene object that ray casts can hit. The box is `size` across along
// the object's local axes, centred on `center` (local); in the world it turns with the object's
// rotation and stretches with its lossy scale (by magnitude: a mirrored object keeps its box).
// While it is enabled on an active object it is listed in the world's PhysicsWorld; disabling it,
// deactivating its object or destroying it takes it off the list. Moving the object, or editing
// `center` or `size`, needs no call: the next ray cast sees it.
class BoxCollider : public Behaviour {
    ENGINE_CLASS(BoxCollider);

public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

private:
    friend class ColliderSet;
    static constexpr std::size_t kUnlisted = std::numeric_limits<std::size_t>::max();

    void OnEnable() override;
    void OnDisable() override;

    std::size_t listIndex_ = kUnlisted;  // kept by the collider set
};

}  // namespace engine
