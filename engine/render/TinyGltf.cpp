// The one place tinygltf and the image decoder it uses are compiled; PNG is the only image format
// our models carry.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltf.h"
