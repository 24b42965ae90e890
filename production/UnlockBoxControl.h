// The crate of one pick-up slot, opened by a tap to make the slot ready.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ClassInfo.h"

class GetProductPoint;

// The crate of one pick-up slot. Its object is inactive until the slot opens and shows it
// (SetAppear); while it shows, a world tap whose nearest hit is `tapDetectCollider` (pressed this
// frame, no UI under the pointer) opens it: sound and a light vibration, a smoke puff, the crate
// hides for good and the slot becomes ready. The crate saves nothing; its slot keeps the status.
class UnlockBoxControl : public engine::Behaviour {
    ENGINE_CLASS(UnlockBoxControl);

public:
    engine::Ref<GetProductPoint> getProductPoint;
    bool isAppeared = false;
    engine::Ref<engine::ParticleEffect> smokeEffect;
    engine::Ref<engine::BoxCollider> tapDetectCollider;

    void SetAppear(engine::Ref<GetProductPoint> _getProductPoint);
    void BoxTapped();

private:
    void EachFrame() override;
};
