#pragma once

#include <string>

namespace engine::sdl {

// The GLSL ES 3.00 sources of the 3D scene: the lit opaque pass, the depth-only pass (the sun's
// shadow map and the depth the sea reads), and the sea. Attribute locations: 0 position, 1 normal,
// 2 colour, 3..6 the instance's model matrix columns, 7 the instance's tint.
//
// The colour treatment, shared by the lit pass and the sea, is chosen for a sunny island: light is
// added up in linear colour; then a slight exposure lift (x1.05) and a warm white balance (red
// +5%, blue -7%) so the sand reads golden rather than grey; a filmic shoulder (the fitted ACES
// curve) that brightens the mid tones and rolls off the sunlit highlights instead of clipping
// them to white; saturation raised by 25% after the curve, which otherwise washes colours out;
// then the display's gamma (1/2.2).
struct SceneShaders {
    static std::string LitVertex();
    static std::string LitFragment();
    static std::string DepthVertex();
    static std::string DepthFragment();
    static std::string WaterVertex();
    static std::string WaterFragment();
};

}  // namespace engine::sdl
