// A sprite drawn in the world at its object, tinted, billboarded or facing forward.
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Lists the sprite's authored fields and keeps its material values in a flat list searched from
// the front. Reads go through Find, and SetFloat walks the list in the same order, so they agree
// on which entry of a repeated name counts.
void MaterialFloat::Reflect(StructReflector<MaterialFloat>& r) {
    r.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

ENGINE_REFLECT(SpriteRenderer) {
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("colour", &SpriteRenderer::colour)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("material", &SpriteRenderer::material)
        .Field("materialFloats", &SpriteRenderer::materialFloats);
}

// The pointer aims into materialFloats, so use it before the list changes.
const MaterialFloat* SpriteRenderer::Find(std::string_view name) const {
    for (const MaterialFloat& entry : materialFloats)
        if (entry.name == name) return &entry;
    return nullptr;
}

void SpriteRenderer::SetFloat(std::string_view name, float value) {
    for (MaterialFloat& entry : materialFloats)
        if (entry.name == name) {
            entry.value = value;
            return;
        }
    // Reached when no entry matched. With authored pairs a=1 and a=2, setting a to 5 changes the
    // first, and GetFloat then returns 5.
    materialFloats.push_back({std::string(name), value});
}

float SpriteRenderer::GetFloat(std::string_view name, float fallback) const {
    const MaterialFloat* entry = Find(name);
    return entry ? entry->value : fallback;
}

bool SpriteRenderer::HasFloat(std::string_view name) const { return Find(name) != nullptr; }

}  // namespace engine
