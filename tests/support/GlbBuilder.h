// Writes small glTF binaries for model tests: meshes, nodes, animations and a palette.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TinyGltf.h"

namespace testing_support {

// Writes small glTF binaries for model tests: meshes, a hierarchy of nodes, animations and a
// 4 x 1 palette texture, all data in one buffer. `gltf` stays open for tests that break a file
// on purpose.
class GlbBuilder {
public:
    // The palette's texels, left to right (sRGB bytes): red, green, grey 128, white at alpha 128.
    static constexpr float kPaletteU[4] = {0.125f, 0.375f, 0.625f, 0.875f};

    struct Primitive {
        std::vector<glm::vec3> positions;
        std::vector<std::uint16_t> indices;  // empty: none
        std::vector<glm::vec3> normals;      // empty: none
        std::vector<glm::vec4> colours;      // empty: none
        std::vector<glm::vec2> texCoords;    // empty: none
        int material = -1;
        int mode = TINYGLTF_MODE_TRIANGLES;
    };
    struct Channel {
        int node = 0;
        std::string path{};  // "translation", "rotation", "scale"
        std::vector<float> times{};
        std::vector<glm::vec4> values{};  // xyz, or a rotation's xyzw
        std::string interpolation = "LINEAR";
    };

    GlbBuilder();

    int AddPalette();  // the texture index
    int AddMaterial(glm::vec4 baseColour, int texture = -1);
    int AddMesh(const std::vector<Primitive>& primitives, std::string name = "");
    int AddNode(std::string name, int parent = -1, int mesh = -1,
                glm::vec3 translation = glm::vec3(0.0f),
                glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    void AddAnimation(std::string name, const std::vector<Channel>& channels);
    void Write(const std::filesystem::path& file);

    tinygltf::Model gltf;

private:
    int AddData(const void* data, std::size_t bytes);
    int AddAccessor(const void* data, std::size_t count, int type, int componentType,
                    std::size_t elementBytes);
    template <class T>
    int AddAccessor(const std::vector<T>& values, int type, int componentType) {
        return AddAccessor(values.data(), values.size(), type, componentType, sizeof(T));
    }
};

}  // namespace testing_support
