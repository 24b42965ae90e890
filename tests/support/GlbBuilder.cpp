// Writes small glTF binaries for model tests: meshes, nodes, animations and a palette.
#include "tests/support/GlbBuilder.h"

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {
// A 4 x 1 RGBA PNG: red, green, grey 128, white at alpha 128.
constexpr unsigned char kPalettePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf9, 0x3c, 0x0f,
    0xcd, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x04, 0x1b, 0x1a, 0x1a, 0xfe, 0x03, 0x41, 0x03, 0x00, 0x49, 0xd2, 0x09, 0xf9, 0x4a, 0x45,
    0x3d, 0x55, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}  // namespace

// Creates the buffer and the scene that AddData and AddNode later reach as element 0 without a
// check. The Add methods append to the shared model, and those that return an index give the
// position just filled, for later calls to use as texture, material, mesh or parent. Of these only
// a parent is looked up at once; the others are stored as given, with no range check.
GlbBuilder::GlbBuilder() {
    gltf.asset.version = "2.0";
    gltf.buffers.emplace_back();
    gltf.scenes.emplace_back();
    gltf.defaultScene = 0;
}

// Starts each view on a multiple of 4, which suits both the floats and the 16-bit indices stored
// here. Three indices take 6 bytes, so the next call adds two zeros and starts at 8. The padding
// belongs to no view, as byteLength counts only the caller's bytes.
int GlbBuilder::AddData(const void* data, std::size_t bytes) {
    std::vector<unsigned char>& buffer = gltf.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    // The offset is taken before the buffer grows, and the copy asks for data() afterwards,
    // because growing may move the storage. For the same reason the source must not lie inside
    // this buffer.
    buffer.resize(buffer.size() + bytes);
    std::memcpy(buffer.data() + view.byteOffset, data, bytes);
    gltf.bufferViews.push_back(view);
    return static_cast<int>(gltf.bufferViews.size() - 1);
}

int GlbBuilder::AddAccessor(const void* data, std::size_t count, int type, int componentType,
                            std::size_t elementBytes) {
    tinygltf::Accessor accessor;
    // Each accessor has a view to itself, so its offset within the view stays 0 and its elements
    // are tightly packed: three vec3 positions make a view of 36 bytes. elementBytes has to agree
    // with type and componentType; nothing compares them.
    accessor.bufferView = AddData(data, count * elementBytes);
    accessor.count = count;
    accessor.type = type;
    accessor.componentType = componentType;
    gltf.accessors.push_back(accessor);
    return static_cast<int>(gltf.accessors.size() - 1);
}

int GlbBuilder::AddPalette() {
    tinygltf::Image image;
    image.bufferView = AddData(kPalettePng, sizeof kPalettePng);
    image.mimeType = "image/png";
    gltf.images.push_back(image);
    tinygltf::Sampler sampler;
    // Nearest filtering returns one texel unblended. kPaletteU holds the texel centres, (i + 0.5)
    // / 4, so 0.375 reads the second texel alone.
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    gltf.samplers.push_back(sampler);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(gltf.images.size() - 1);
    texture.sampler = static_cast<int>(gltf.samplers.size() - 1);
    gltf.textures.push_back(texture);
    return static_cast<int>(gltf.textures.size() - 1);
}

int GlbBuilder::AddMaterial(glm::vec4 baseColour, int texture) {
    tinygltf::Material material;
    material.pbrMetallicRoughness.baseColorFactor = {baseColour.x, baseColour.y, baseColour.z,
                                                     baseColour.w};
    // An index of -1 means no texture. Otherwise glTF multiplies the texel by the base colour, so
    // a white base shows the palette unchanged.
    material.pbrMetallicRoughness.baseColorTexture.index = texture;
    gltf.materials.push_back(material);
    return static_cast<int>(gltf.materials.size() - 1);
}

int GlbBuilder::AddMesh(const std::vector<Primitive>& primitives, std::string name) {
    tinygltf::Mesh mesh;
    mesh.name = std::move(name);
    for (const Primitive& source : primitives) {
        tinygltf::Primitive primitive;
        primitive.mode = source.mode;
        primitive.material = source.material;
        primitive.attributes["POSITION"] =
            AddAccessor(source.positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
        // An empty list leaves its attribute out altogether instead of writing an accessor with no
        // elements. The list lengths are not compared with the number of positions.
        if (!source.normals.empty())
            primitive.attributes["NORMAL"] =
                AddAccessor(source.normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (!source.colours.empty())
            primitive.attributes["COLOR_0"] =
                AddAccessor(source.colours, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (!source.texCoords.empty())
            primitive.attributes["TEXCOORD_0"] =
                AddAccessor(source.texCoords, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT);
        // Without indices the field keeps its default of -1, and the vertices are drawn in the
        // order of the positions.
        if (!source.indices.empty())
            primitive.indices = AddAccessor(source.indices, TINYGLTF_TYPE_SCALAR,
                                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        mesh.primitives.push_back(primitive);
    }
    gltf.meshes.push_back(mesh);
    return static_cast<int>(gltf.meshes.size() - 1);
}

int GlbBuilder::AddNode(std::string name, int parent, int mesh, glm::vec3 translation,
                        glm::quat rotation) {
    tinygltf::Node node;
    node.name = std::move(name);
    node.mesh = mesh;
    node.translation = {translation.x, translation.y, translation.z};
    // The glm::quat constructor takes w first but glTF stores it last: the default rotation (1, 0,
    // 0, 0) is written as 0, 0, 0, 1.
    node.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    gltf.nodes.push_back(node);
    const int index = static_cast<int>(gltf.nodes.size() - 1);
    // A parent must have been added before its child, since its entry is changed here. A negative
    // parent makes the node a root of the scene.
    if (parent < 0) gltf.scenes[0].nodes.push_back(index);
    else gltf.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

void GlbBuilder::AddAnimation(std::string name, const std::vector<Channel>& channels) {
    tinygltf::Animation animation;
    animation.name = std::move(name);
    for (const Channel& source : channels) {
        tinygltf::AnimationSampler sampler;
        sampler.input =
            AddAccessor(source.times, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT);
        // Values arrive as vec4 for every path, but only rotations keep w. Two rotation keys
        // become 8 floats, two translation keys 6.
        const bool rotation = source.path == "rotation";
        std::vector<float> values;
        for (const glm::vec4& v : source.values) {
            values.insert(values.end(), {v.x, v.y, v.z});
            if (rotation) values.push_back(v.w);
        }
        // The count is the number of keys, not of floats, so two rotation keys give 2 elements of
        // 16 bytes.
        sampler.output = AddAccessor(
            values.data(), source.values.size(), rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
            TINYGLTF_COMPONENT_TYPE_FLOAT, (rotation ? 4 : 3) * sizeof(float));
        sampler.interpolation = source.interpolation;
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        // Sampler indices are local to their animation, so they start again at 0 for each one.
        channel.sampler = static_cast<int>(animation.samplers.size() - 1);
        channel.target_node = source.node;
        channel.target_path = source.path;
        animation.channels.push_back(channel);
    }
    gltf.animations.push_back(animation);
}

void GlbBuilder::Write(const std::filesystem::path& file) {
    tinygltf::TinyGLTF writer;
    // tinygltf cannot read back a binary whose data chunk is empty.
    tinygltf::Model written = gltf;
    // Clears the copy only, so the builder can take more data and be written again. A model made
    // of nodes alone gets here with an empty buffer.
    if (written.buffers[0].data.empty()) written.buffers.clear();
    if (!writer.WriteGltfSceneToFile(&written, file.string(), true, true, false, true))
        throw std::runtime_error("could not write " + file.string());
}

}  // namespace testing_support
