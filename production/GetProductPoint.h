// One pick-up slot of a station: where a worker waits while the slot's ring makes a unit.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

class PlayerControl;
class ProductionPoint;
class ProgressCircle;
class UnlockBoxControl;
class WaitPoint;

// One pick-up slot of a production station: the spot where one worker at a time waits while the
// slot's ring fills, after which one unit of the station's product is made there for that worker.
//
// Status, saved under `keystring` at the moment of each change and never going back:
// Not_Unlocked (0, nothing shows) → Unlocked (1, its crate shows; SetUnlocked, from the station)
// → Ready (2, its equipment shows and workers may use it; SetReady, from the crate).
// At load status 2 shows the equipment without its appear effect and status 1 shows the crate
// again. `gPPStatus` is the status read at load; later changes go to the key and the two flags.
// The station pushes product, time and itself through GetProductPointSetup; the ring's duration
// always equals `getProductTime`. The worker holds the slot through `isUsed` / `currentPlayer`.
class GetProductPoint : public engine::Behaviour {
    ENGINE_CLASS(GetProductPoint);

public:
    engine::Ref<WaitPoint> playerWaitPoint;
    engine::Ref<ProgressCircle> progressCircle;
    engine::Ref<ProductionPoint> productionPoint;
    engine::Ref<engine::GameObject> productObj;
    float getProductTime = 0;
    bool isUnlocked = false;
    bool isReady = false;
    bool isUsed = false;
    std::string keystring;
    GPPStatus gPPStatus = GPPStatus::Not_Unlocked;
    engine::Ref<PlayerControl> currentPlayer;
    engine::Ref<UnlockBoxControl> unlockBox;
    engine::Ref<engine::GameObject> productionObj;

    // The price is taken to match the station's call and is not kept.
    void GetProductPointSetup(engine::Ref<engine::GameObject> _productObj, int _productPrice,
                              float _getProductTime, engine::Ref<ProductionPoint> _productionPoint);
    void SetUnlocked();
    void SetReady();
    void ShowProductObj(bool withEffect);
    void StartGetProduct();
    void GetProductComplete();
    void GetStatus();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
};
