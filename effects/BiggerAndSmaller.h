// An endless gentle pulse of an object's scale around the scale it was shown at.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

// An endless, gentle, triangle-shaped pulse of an object's scale around the scale it had when it
// was shown.
//
// Contract: on enable the local scale is captured as `orignalScale`; the object is set to
// `smallScale` ((2 − `targetScale`) × `orignalScale`) and swings linearly to `bigScale`
// (`targetScale` × `orignalScale`) and back without end, each half at `effectSpeed` per second of
// scaled time. Disabling stops the pulse and restores `orignalScale`.
class BiggerAndSmaller : public engine::Behaviour {
    ENGINE_CLASS(BiggerAndSmaller);

public:
    float effectSpeed = 2.0f;
    float targetScale = 1.05f;
    glm::vec3 orignalScale{0.0f};  // run time, as are the two below
    glm::vec3 bigScale{0.0f};
    glm::vec3 smallScale{0.0f};

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine ScaleEffect(float rate, engine::Ref<engine::GameObject> target);
};
