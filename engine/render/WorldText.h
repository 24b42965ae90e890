// A text label drawn in the world at its object, such as amount labels over the island.
#pragma once

#include <string>

#include "engine/anim/AlphaTarget.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A text label drawn in the world at its object (amount labels over the island): `fontSize` is the
// height of a line in world units before the Transform's scale; the alignment places the text
// around the object's position; the font is the renderer's default when none is named. Clips can
// fade it through its colour's alpha.
class WorldText : public Behaviour, public AlphaTarget {
    ENGINE_CLASS(WorldText);

public:
    std::string text;
    Colour colour;
    float fontSize = 0.5f;
    TextAlignment alignment = TextAlignment::Centre;
    FontRef font;

    float alpha() const override { return colour.a; }
    void SetAlpha(float alpha) override { colour.a = alpha; }
};

}  // namespace engine
