// A world for the effect tests, whose frames land phase boundaries on known frames.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "tests/support/TestWorld.h"

namespace effects_testing {

// A world for the effect tests. Frames of kFrame (1/8 s) make the rates used here (2, 4, 8 per
// second) advance a phase by exact binary fractions, so the phase boundaries fall on known frames.
class EffectTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    engine::World world{testing_support::TestSettings()};

    // An inactive object at `scale` carrying T: set its fields, then Show() it.
    template <class T>
    T& Make(glm::vec3 scale = glm::vec3(1.0f), const char* name = "Effect") {
        engine::GameObject& object = world.CreateObject(name);
        object.SetActive(false);
        object.transform().SetLocalScale(scale);
        return object.AddComponent<T>();
    }
    static void Show(engine::Component& c, bool active = true) { c.gameObject().SetActive(active); }
    static glm::vec3 ScaleOf(const engine::Component& c) { return c.transform().localScale(); }

    // One frame first, so that a routine started now reads kFrame as the frame delta.
    void Warm() { world.Step(kFrame); }
    void Frames(int count, double frame = kFrame) {
        for (int i = 0; i < count; ++i) world.Step(frame);
    }
};

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected,
                                       float tolerance = 1e-5f) {
    const glm::vec3 d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace effects_testing
