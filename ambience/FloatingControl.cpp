// Makes its object bob and rock about its rest pose, for anything that floats.
#include "ambience/FloatingControl.h"

#include <cmath>

#include "engine/world/World.h"

// One sine of game time drives both the height and the lean. The per-frame step relies on the
// first frame having stored the rest position and drawn the three scaled values. Height is rebuilt
// from the rest position each time, so rounding errors do not add up.
ENGINE_REFLECT(FloatingControl) {
    r.Field("floatStrength", &FloatingControl::floatStrength)
        .Field("floatSpeed", &FloatingControl::floatSpeed)
        .Field("rotateStrength", &FloatingControl::rotateStrength)
        .Field("floatZ", &FloatingControl::floatZ);
}

namespace {
constexpr float kMinFactor = 0.8f;
constexpr float kMaxFactor = 1.2f;
}  // namespace

void FloatingControl::OnFirstFrame() {
    startPosition = transform().localPosition();
    AdjustFloatingBehavior();
}

void FloatingControl::AdjustFloatingBehavior() {
    engine::Random& random = world().random();
    // An authored strength of 0.5 ends up between 0.4 and 0.6.
    randomFloatStrength = floatStrength * random.Range(kMinFactor, kMaxFactor);
    randomFloatSpeed = floatSpeed * random.Range(kMinFactor, kMaxFactor);
    randomRotateStrength = rotateStrength * random.Range(kMinFactor, kMaxFactor);
}

void FloatingControl::EachFrame() {
    const auto time = static_cast<float>(world().time().time());
    // All instances read the same clock, so only their drawn speeds set them apart: a full cycle
    // takes about 6.3 s at speed 1 and 7.9 s at 0.8.
    const float s = std::sin(time * randomFloatSpeed);
    transform().SetLocalPosition(startPosition + glm::vec3(0, randomFloatStrength * s, 0));
    const float lean = randomRotateStrength * s;
    const glm::vec3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(floatZ ? glm::vec3(angles.x, angles.y, lean)
                                           : glm::vec3(lean, angles.y, angles.z));
}
