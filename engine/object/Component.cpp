// Something attached to a scene object, with its class's reflection.
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

}  // namespace engine
