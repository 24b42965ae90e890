// Base of the drawn UI elements: a colour and whether the element takes pointer hits.
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/World.h"

namespace engine {

Graphic::~Graphic() {
    if (registry_) registry_->Unregister(*this);
}

void Graphic::OnEnable() { world().Service<UiEventSystem>().Register(*this); }

void Graphic::OnDisable() {
    if (registry_) registry_->Unregister(*this);
}

}  // namespace engine
