// The small world-space ring that fills while an order is taken or a unit is made.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

class CustomerPoint;
class GetProductPoint;

// The small world-space ring of a customer point (taking an order) or a pick-up slot (making one
// unit). StartCounting shows it, pops it up over 0.1 s, then runs "_Arc2" on `doneCircle` from
// `startPercent` to `endPercent` over `fillingDuration` seconds of scaled time, and on the frame
// after the fill ends hides the ring and reports to its owner: `getProductPoint` when the section
// is GetProductionPoint, `customerPoint` when it is CustomerPoint.
// The duration and percents are read when the fill begins, after the pop-up, so a change made
// during the pop-up reaches this fill and one made during the fill only the next. A time scale of
// 0 freezes the ring. Each owner runs one fill at a time; StartCounting restarts a running fill.
class ProgressCircle : public engine::Behaviour {
    ENGINE_CLASS(ProgressCircle);

public:
    engine::Ref<engine::SpriteRenderer> doneCircle;
    // This ring's own material values, applied to doneCircle on each SetCircle.
    std::vector<engine::MaterialFloat> materialPropertyBlock;
    float currentPercent = 0;
    float startPercent = 360;
    float endPercent = 0;
    float fillingDuration = 0;
    engine::Ref<CustomerPoint> customerPoint;
    engine::Ref<GetProductPoint> getProductPoint;
    ProgressCircleSection progressCircleSection = ProgressCircleSection::CustomerPoint;

    void StartCounting();
    void StartOver();
    void SetCircle();
    void Filled();

    static constexpr const char* kArcProperty = "_Arc2";
    static constexpr float kPopUpSeconds = 0.1f;

private:
    void OnCreate() override;
    engine::Routine FillCircleCoro();

    engine::RoutineHandle filling_;
};
