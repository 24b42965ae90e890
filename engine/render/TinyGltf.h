// tinygltf as the engine builds it, with the same switches in every file that includes it.
#pragma once

// tinygltf as the engine builds it, for every file that includes it: the same switches in each,
// so the one file that compiles its implementation agrees with the rest. Models only need their
// small palette textures read (PNG); nothing here writes images.
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
