// The crate of one worker, whose tap hires the worker, its status saved.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ClassInfo.h"

// The crate of one worker, with its own status saved under `keystring`:
// 0 no crate and no worker, 1 the crate shows and waits for a tap (SetUnlocked, from the island
// upgrade that adds a worker), 2 the worker is hired (BoxTapped). At load the saved status
// restores the same picture; SetUnlocked on a crate already showing or opened changes and writes
// nothing, so replaying the upgrade at level start is harmless. The tap test runs only while the
// status is Unlocked; after the tap the crate is inactive, so the in-memory status stays Unlocked.
class UnlockWorkerBox : public engine::Behaviour {
    ENGINE_CLASS(UnlockWorkerBox);

public:
    engine::Ref<engine::ParticleEffect> smokeEffect;
    engine::Ref<engine::BoxCollider> tapDetectCollider;
    GPPStatus gPPStatus = GPPStatus::Not_Unlocked;
    std::string keystring;
    engine::Ref<engine::GameObject> Worker;

    void SetUnlocked();
    void BoxTapped();
    void GetStatus();

private:
    void OnCreate() override;
    void EachFrame() override;

    bool loaded_ = false;  // OnCreate has read the saved status
};
