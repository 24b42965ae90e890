// The GLSL sources of the 3D scene: the lit pass, the depth-only pass and the sea.
#pragma once

#include <string>

namespace engine::sdl {

// The GLSL ES 3.00 sources of the 3D scene: the lit opaque pass, the depth-only pass (the sun's
// shadow map and the depth the sea reads), and the sea. Attribute locations: 0 position, 1 normal,
// 2 colour, 3..6 the instance's model matrix columns, 7 the instance's tint, 8 the vertex's node
// in a posed model, 9 where the instance's node matrices start in the poses texture (`uPoses`;
// -1 for an instance placed by its model matrix alone).
//
// The colour treatment, shared by the lit pass and the sea, is chosen for a sunny island: light is
// added up in linear colour; then a slight exposure lift (x1.05) and a warm white balance (red
// +5%, blue -7%) so the sand reads golden rather than grey; a filmic shoulder (the fitted ACES
// curve) that brightens the mid tones and rolls the sunlit highlights off instead of clipping
// them to white, applied 60% to the brightness alone (which keeps each colour's hue and
// saturation, as the painted palette intends) and 40% per channel (which softens the brightest
// colours toward white, as sunlight does); saturation raised by 15% after the curve; then the
// display's gamma (1/2.2). Shade keeps about two thirds of the sunlit brightness, so shadows read
// as shadows without going grey.
struct SceneShaders {
    // `posed`: for meshes whose vertices name their node, placed by the poses texture.
    static std::string LitVertex(bool posed);
    static std::string LitFragment();
    static std::string DepthVertex(bool posed);
    static std::string DepthFragment();
    static std::string WaterVertex();
    static std::string WaterFragment();
};

}  // namespace engine::sdl
