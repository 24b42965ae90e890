// Turns a glTF binary into a ModelFile: nodes parents first, meshes merged, colours per vertex.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ModelFile;

// Turns a glTF 2.0 binary into a ModelFile: the default scene's nodes in hierarchy order (parents
// first), each mesh's triangle primitives merged into one list with their colours worked out per
// vertex, and the translation, rotation and scale channels of every animation.
// - A vertex's colour is the material's base colour factor times its COLOR_0 times the base colour
//   texture at its texture coordinate (nearest texel, the sampler's wrap modes, sRGB decoded), all
//   linear. Our textures are small palettes, so one texel per vertex is exact.
// - A primitive without normals gets flat ones, as glTF asks.
// - STEP keys are kept as held values; CUBICSPLINE keys keep their values and lose their tangents.
// - Morph weights, skins, cameras and lights are ignored. Anything else the engine cannot draw
//   (points, lines, strips, sparse accessors, data outside its buffer) fails the load.
class ModelFileReader {
public:
    // None on failure, with `error` naming the file and what is wrong with it.
    static std::shared_ptr<const ModelFile> Read(const std::filesystem::path& file,
                                                 std::string& error);
};

}  // namespace engine
