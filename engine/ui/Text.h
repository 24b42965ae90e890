// A UI text label drawn in its element's rectangle, in a font, size and alignment.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/TextAlignment.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI text label drawn in its element's rectangle: the text in the colour, at fontSize canvas
// units, in the named font (none: the renderer's default font), aligned in the rectangle.
// Unlike images, labels take no pointer hits unless raycastTarget is set.
//
// Shrink to fit (on unless switched off): a label never spills out of its rectangle into a
// neighbour. The size it is drawn at, FittedFontSize, is fontSize made smaller until its longest
// line ("\n" breaks lines) fits the rectangle's width and its lines fit the height, but never
// below minFontSize. Widths are measured by the layout itself, renderer-independent, with a
// glyph advance of kAdvance em (a little above that of the game's rounded fonts, digits
// included) and lines kLineHeight em apart, so the fit holds whatever draws it.
class Text : public Graphic {
    ENGINE_CLASS(Text);

public:
    static constexpr float kAdvance = 0.62f;
    static constexpr float kLineHeight = 1.2f;

    std::string text;
    float fontSize = 36.0f;
    FontRef font;
    TextAlignment alignment = TextAlignment::Centre;
    bool shrinkToFit = true;
    float minFontSize = 10.0f;

    Text() { raycastTarget = false; }

    // The font size to draw at in a rectangle of `box` canvas units.
    float FittedFontSize(glm::vec2 box) const;
};

}  // namespace engine
