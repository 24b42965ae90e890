// The unlock-sequence advert demo: an empty island comes to life key by key.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

class CustomerManager;
class GetProductPoint;
class ProductionPoint;
class ProductionUpgrade;

// The unlock-sequence advert demo: an empty island comes to life as the digit keys 1 to 9 are
// pressed in turn (station bought, customer points opened with their customers, two workers
// hired, the station's extra pick-up slots opened), each step the island's own behaviour.
//
// Contract:
// - Every load of the scene starts from a never-bought station: before any station, level or slot
//   reads its key on create, this behaviour deletes the keys of `PP`, `pUgrade` and the four
//   slots (its class runs its create hook first). No other saved key is touched.
// - `currentCP` starts at 1 and only grows; a press past the last customer point, or a step whose
//   task board or point is missing, does nothing and logs one line.
class CreativeControl_V1_2 : public engine::Behaviour {
    ENGINE_CLASS(CreativeControl_V1_2);

public:
    engine::Ref<ProductionPoint> PP;
    engine::Ref<ProductionUpgrade> pUgrade;
    engine::Ref<GetProductPoint> gpp_1;
    engine::Ref<GetProductPoint> gpp_2;
    engine::Ref<GetProductPoint> gpp_3;
    engine::Ref<GetProductPoint> gpp_4;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<engine::GameObject> firstCustomerPoint;
    engine::Ref<engine::GameObject> worker1;
    engine::Ref<engine::GameObject> worker2;

    void Unlock_firstCP();
    void UnlockNextCP();
    int nextCustomerPoint() const { return currentCP; }

private:
    void OnCreate() override;
    void EachFrame() override;
    void UnlockPP();
    void UnlockNewOutputPoint();
    static void Show(const engine::Ref<engine::GameObject>& object);
    void Complain(const std::string& what);

    int currentCP = 1;
};
