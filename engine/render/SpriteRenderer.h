// A sprite drawn in the world at its object, tinted, billboarded or facing forward.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/anim/AlphaTarget.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

// One named value of a renderer's material ("_Arc2": 360).
struct MaterialFloat {
    std::string name;
    float value = 0;

    static void Reflect(StructReflector<MaterialFloat>& r);
};

// A sprite drawn in the world at its object: `size` world units across (x) and up (y) before the
// Transform's scale, tinted by the colour, facing the camera when `billboard` is set and along the
// object's forward axis otherwise. `material` names the material the renderer draws it with
// (empty: the default sprite look); `materialFloats` are this renderer's own values for that
// material's named properties, set apart from every other renderer that shares the material.
// Authored as a list of {"name", "value"} pairs; the first entry of a name counts.
class SpriteRenderer : public Behaviour, public AlphaTarget {
    ENGINE_CLASS(SpriteRenderer);

public:
    SpriteRef sprite;
    glm::vec2 size{1.0f};
    Colour colour;
    bool billboard = false;
    std::string material;
    std::vector<MaterialFloat> materialFloats;

    void SetFloat(std::string_view name, float value);
    // The value set for `name`, or `fallback` when none is.
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;
    void ClearFloats() { materialFloats.clear(); }

    float alpha() const override { return colour.a; }
    void SetAlpha(float alpha) override { colour.a = alpha; }

private:
    const MaterialFloat* Find(std::string_view name) const;
};

}  // namespace engine
