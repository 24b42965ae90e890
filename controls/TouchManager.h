// Keeps the level's presses from fighting: at most one station upgrade menu open.
#pragma once

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

class ProductionUpgrade;

// Keeps the level's presses from fighting each other: at most one station upgrade menu is open.
// - TouchEffective: whatever menu was recorded is closed first (even if it is the caller's own),
//   then the given upgrade, if any, becomes the record. A station opening its menu passes itself;
//   the camera starting a drag passes none, which closes any open menu.
// - TouchEnded: closes the given upgrade's menu, if any, and forgets the record without closing
//   the recorded menu.
// - The touch type only describes the caller; the outcome never depends on it.
// - A recorded upgrade that has since been destroyed reads as none and is skipped.
// One per level scene.
class TouchManager : public engine::Behaviour {
    ENGINE_CLASS(TouchManager);

public:
    void TouchEffective(TouchType touchType, engine::Ref<ProductionUpgrade> productionUpgrade);
    void TouchEnded(TouchType touchType, engine::Ref<ProductionUpgrade> productionUpgrade);

private:
    engine::Ref<ProductionUpgrade> currentPP_Upgrade;
};
