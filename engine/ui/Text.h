#pragma once

#include <string>

#include "engine/render/TextAlignment.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI text label drawn in its element's rectangle: the text in the colour, at fontSize canvas
// units, in the named font (none: the renderer's default font), aligned in the rectangle.
// Unlike images, labels take no pointer hits unless raycastTarget is set.
class Text : public Graphic {
    ENGINE_CLASS(Text);

public:
    std::string text;
    float fontSize = 36.0f;
    FontRef font;
    TextAlignment alignment = TextAlignment::Centre;

    Text() { raycastTarget = false; }
};

}  // namespace engine
