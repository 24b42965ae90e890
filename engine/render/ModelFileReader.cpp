// Turns a glTF binary into a ModelFile: nodes parents first, meshes merged, colours per vertex.
#include "engine/render/ModelFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/render/ModelFile.h"
#include "engine/render/TinyGltf.h"

namespace engine {

namespace {

// What is wrong with the file; Read puts the file's name in front.
struct BadModel : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Labels a mesh for error messages: `mesh "Body"` for a named one, `mesh 3` for an unnamed one.
// The index is used unchecked, so the caller must pass one that lies inside gltf.meshes.
std::string MeshName(const tinygltf::Model& gltf, int mesh) {
    const std::string& name = gltf.meshes[static_cast<std::size_t>(mesh)].name;
    return name.empty() ? fmt::format("mesh {}", mesh) : fmt::format("mesh \"{}\"", name);
}

// One component of an accessor element as a float, normalized integers mapped as glTF defines.
float ReadComponent(const unsigned char* at, int componentType, bool normalized) {
    // The unnamed argument only selects T. The bytes are copied out with memcpy because a position
    // inside a byte buffer need not be aligned for T.
    auto read = [at]<class T>(T) {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return read(float{});
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            // Signed values are divided by 127, so 127 gives 1 and -127 gives -1. The one value
            // beyond that, -128, would give about -1.008, and the max holds it at -1. The 16-bit
            // case below does the same with 32767.
            const float v = read(std::int8_t{});
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            const float v = read(std::uint8_t{});
            return normalized ? v / 255.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const float v = read(std::int16_t{});
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const float v = read(std::uint16_t{});
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(read(std::uint32_t{}));
        // AccessorView lets through a component type whose size tinygltf knows, and that includes
        // doubles. Those are refused here, at the first element read.
        default: throw BadModel(fmt::format("component type {} is not a glTF type", componentType));
    }
}

// Walks the elements of one accessor after checking that they lie inside their buffer.
class AccessorView {
public:
    // Does the checking up front, since Get and GetIndex read without bounds checks: an element
    // index below count() stays inside the buffer. `what` is the label that opens the error
    // messages, such as `mesh "Body" primitive 0 POSITION`.
    AccessorView(const tinygltf::Model& gltf, int index, std::string what)
        : what_(std::move(what)) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
            throw BadModel(
                fmt::format("{} names accessor {}, which the file does not hold", what_, index));
        accessor_ = &gltf.accessors[static_cast<std::size_t>(index)];
        if (accessor_->sparse.isSparse)
            throw BadModel(what_ + " is a sparse accessor, which the engine does not read");
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type));
        const int size =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
        // tinygltf reports a type it does not know as a negative number. This has to be caught
        // before the casts to std::size_t below, which would turn it into a huge size.
        if (components_ <= 0 || size <= 0) throw BadModel(what_ + " has an unknown element type");
        componentSize_ = static_cast<std::size_t>(size);
        // data_ stays null here, and that is how Get and GetIndex recognise the all-zero case. The
        // component count is already set, because Get still needs it to tell present components
        // from missing ones.
        if (accessor_->bufferView < 0) return;  // all zeros, as glTF defines
        if (static_cast<std::size_t>(accessor_->bufferView) >= gltf.bufferViews.size())
            throw BadModel(fmt::format("{} names buffer view {}, which the file does not hold",
                                       what_, accessor_->bufferView));
        const tinygltf::BufferView& view =
            gltf.bufferViews[static_cast<std::size_t>(accessor_->bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf.buffers.size())
            throw BadModel(what_ + " lies in a buffer the file does not hold");
        const std::vector<unsigned char>& buffer =
            gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
        // For tightly packed data tinygltf returns the element size here. For a stride that breaks
        // glTF's rules it returns a negative number.
        const int stride = accessor_->ByteStride(view);
        if (stride <= 0)
            throw BadModel(what_ + " has a byte stride that does not fit its elements");
        stride_ = static_cast<std::size_t>(stride);
        const std::size_t element = componentSize_ * static_cast<std::size_t>(components_);
        // The last element needs its own bytes but no padding after it. Ten float vec3 elements at
        // stride 32 span 32 * 9 + 12 = 300 bytes, not 320. Zero elements are handled apart because
        // count() - 1 is unsigned and would wrap round.
        const std::size_t span = count() == 0 ? 0 : stride_ * (count() - 1) + element;
        // Two nested ranges are checked: the view must end inside the buffer, and the accessor
        // must end inside the view. The pointer formed below adds both offsets, so it relies on
        // both.
        if (view.byteOffset + view.byteLength > buffer.size() ||
            accessor_->byteOffset + span > view.byteLength)
            throw BadModel(what_ + " reaches past the end of its buffer");
        data_ = buffer.data() + view.byteOffset + accessor_->byteOffset;
    }

    std::size_t count() const { return accessor_->count; }
    int components() const { return components_; }
    int componentType() const { return accessor_->componentType; }
    const std::string& what() const { return what_; }

    // Element `i` with its missing components taken from `fill`.
    glm::vec4 Get(std::size_t i, glm::vec4 fill = glm::vec4(0.0f)) const {
        // Starting from `fill` is what supplies the missing components: a vec3 colour read with a
        // fill of ones comes out with alpha 1. With no buffer view the present components become
        // 0, while the missing ones still come from `fill`.
        glm::vec4 out = fill;
        const int used = std::min(components_, 4);
        for (int k = 0; k < used; ++k)
            out[k] = data_ ? ReadComponent(
                                 data_ + i * stride_ + static_cast<std::size_t>(k) * componentSize_,
                                 accessor_->componentType, accessor_->normalized)
                           : 0.0f;
        return out;
    }

    // Reads element `i` as a whole number instead of going through Get, because a float cannot
    // hold all integers above 2^24 exactly. The result is not compared with the vertex count;
    // AddPrimitive does that.
    std::uint32_t GetIndex(std::size_t i) const {
        if (!data_) return 0;
        const unsigned char* at = data_ + i * stride_;
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, at, sizeof v);
                return v;
            }
            default: throw BadModel(what_ + " holds indices that are not unsigned integers");
        }
    }

private:
    // Points into the tinygltf model, as data_ does, so a view must not outlive that model or see
    // its vectors resized.
    const tinygltf::Accessor* accessor_ = nullptr;
    std::string what_;
    // Null when the accessor has no buffer view, in which case its elements read as zeros.
    const unsigned char* data_ = nullptr;
    // Bytes from the start of one element to the start of the next. It is larger than the element
    // itself when attributes are interleaved.
    std::size_t stride_ = 0;
    std::size_t componentSize_ = 0;
    int components_ = 0;
};

// The sRGB decoding curve: linear near black, a power curve above. An input of 0.5 gives about
// 0.214. Alpha is not passed through it.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Brings a texture coordinate into the range 0 to 1 by the sampler's wrap mode. The upper end can
// be reached, so Sample has to clamp the texel index it derives from the result.
float Wrap(float t, int mode) {
    switch (mode) {
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return std::clamp(t, 0.0f, 1.0f);
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: {
            // `period` is the position within one forward and one mirrored copy, from 0 to 2. A t
            // of 1.25 gives 0.75. A t of -0.25 has period 1.75 and gives 0.25, since floor rounds
            // downwards for negative values too.
            const float period = t - 2.0f * std::floor(t / 2.0f);
            return period <= 1.0f ? period : 2.0f - period;
        }
        // Repeat, which also takes modes not named above. A t of -0.25 gives 0.75.
        default: return t - std::floor(t);
    }
}

// A material's base colour texture, decoded, sampled at the nearest texel.
class BaseColourTexture {
public:
    // Checks that the decoded image really holds the pixels its size promises, because Sample
    // reads from it without further checks. `what` names the primitive in error messages.
    BaseColourTexture(const tinygltf::Model& gltf, const tinygltf::Texture& texture,
                      const std::string& what) {
        if (texture.source < 0 || static_cast<std::size_t>(texture.source) >= gltf.images.size())
            throw BadModel(what + "'s base colour texture has no image");
        image_ = &gltf.images[static_cast<std::size_t>(texture.source)];
        // A negative width or height counts as 0 and so ends up in the error below, instead of
        // turning into a huge unsigned number.
        const std::size_t texels = static_cast<std::size_t>(std::max(image_->width, 0)) *
                                   static_cast<std::size_t>(std::max(image_->height, 0));
        channelBytes_ = image_->bits == 16 ? 2 : 1;
        // The byte count must cover the whole image: 2 by 2 texels with 4 channels of 8 bits need
        // 16 bytes, and twice that at 16 bits.
        if (texels == 0 || image_->component < 1 || image_->component > 4 ||
            image_->image.size() <
                texels * static_cast<std::size_t>(image_->component) * channelBytes_)
            throw BadModel(fmt::format("{}'s base colour image {} could not be decoded", what,
                                       texture.source));
        // A texture without a sampler keeps repeat on both axes, as glTF defines.
        if (texture.sampler >= 0 &&
            static_cast<std::size_t>(texture.sampler) < gltf.samplers.size()) {
            wrapS_ = gltf.samplers[static_cast<std::size_t>(texture.sampler)].wrapS;
            wrapT_ = gltf.samplers[static_cast<std::size_t>(texture.sampler)].wrapT;
        }
    }

    // Linear RGBA at texture coordinate `uv` (origin at the image's top left, as glTF has it).
    glm::vec4 Sample(glm::vec2 uv) const {
        // A coordinate of exactly 1 would give x equal to the width, one past the last column, and
        // the clamp brings it back. With width 4, a wrapped 0.6 gives 2.4 and so column 2.
        const int x =
            std::clamp(static_cast<int>(Wrap(uv.x, wrapS_) * static_cast<float>(image_->width)), 0,
                       image_->width - 1);
        const int y =
            std::clamp(static_cast<int>(Wrap(uv.y, wrapT_) * static_cast<float>(image_->height)), 0,
                       image_->height - 1);
        const std::size_t channels = static_cast<std::size_t>(image_->component);
        // Counted in channels, not bytes; the lambda below multiplies by the channel size. For x
        // 1, y 2 in an image 4 wide with 3 channels this is (2 * 4 + 1) * 3 = 27.
        const std::size_t texel =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->width) +
             static_cast<std::size_t>(x)) *
            channels;
        auto channel = [&](std::size_t c) {
            const unsigned char* at = image_->image.data() + (texel + c) * channelBytes_;
            if (channelBytes_ == 1) return *at / 255.0f;
            std::uint16_t v;
            std::memcpy(&v, at, sizeof v);
            return v / 65535.0f;
        };
        // One channel is grey, two are grey and alpha.
        const float r = channel(0);
        const float g = channels >= 3 ? channel(1) : r;
        const float b = channels >= 3 ? channel(2) : r;
        const float a = channels == 4 ? channel(3) : channels == 2 ? channel(1) : 1.0f;
        // Alpha is left as stored because sRGB encoding applies to the colour channels only. The
        // conversion must come before the colour is multiplied with the material factor and vertex
        // colour, which glTF defines as linear.
        return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a};
    }

private:
    // Points into the tinygltf model, which must outlive this object. The pixels are not copied.
    const tinygltf::Image* image_ = nullptr;
    std::size_t channelBytes_ = 1;
    int wrapS_ = TINYGLTF_TEXTURE_WRAP_REPEAT;
    int wrapT_ = TINYGLTF_TEXTURE_WRAP_REPEAT;
};

const char* ModeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS: return "points";
        case TINYGLTF_MODE_LINE: return "lines";
        case TINYGLTF_MODE_LINE_LOOP: return "a line loop";
        case TINYGLTF_MODE_LINE_STRIP: return "a line strip";
        case TINYGLTF_MODE_TRIANGLE_STRIP: return "a triangle strip";
        case TINYGLTF_MODE_TRIANGLE_FAN: return "a triangle fan";
        default: return "an unknown kind of primitive";
    }
}

// Gives the accessor index of a named attribute, or -1 when the primitive lacks it, so callers can
// test for a negative value.
int Attribute(const tinygltf::Primitive& primitive, const std::string& name) {
    auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

// Appends one primitive's triangles to `mesh`.
void AddPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive,
                  const std::string& what, ModelMesh& mesh) {
    // tinygltf uses -1 for a mode that was not set, and glTF's default mode is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        throw BadModel(fmt::format("{} draws {}; the engine draws triangles only", what,
                                   ModeName(primitive.mode)));
    const int positionIndex = Attribute(primitive, "POSITION");
    if (positionIndex < 0) throw BadModel(what + " has no POSITION attribute");
    const AccessorView positions(gltf, positionIndex, what + " POSITION");
    const std::size_t count = positions.count();
    // The vertex lambda reads the attributes with one shared index, so an accessor shorter than
    // POSITION would be read past its end. The view's own label goes into the message.
    auto sameCount = [&](const AccessorView& view) {
        if (view.count() != count)
            throw BadModel(view.what() + " does not have one entry per vertex");
    };

    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
        const AccessorView view(gltf, primitive.indices, what + " indices");
        indices.reserve(view.count());
        for (std::size_t i = 0; i < view.count(); ++i) indices.push_back(view.GetIndex(i));
    } else {
        // Without an index list the vertices are used in order, three to a triangle. Writing out
        // 0, 1, 2 and so on lets the rest of the function treat both forms alike.
        for (std::size_t i = 0; i < count; ++i) indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (indices.size() % 3 != 0)
        throw BadModel(what + " has a vertex count that is not a whole number of triangles");
    // Must come before the vertex lambda runs on these indices, since AccessorView::Get does not
    // check its argument. Indices count from the primitive's own first vertex at this point, so
    // `count` is the right limit even when `mesh` already holds other primitives.
    for (std::uint32_t index : indices)
        if (index >= count)
            throw BadModel(fmt::format("{} uses vertex {} of {}", what, index, count));

    // White is the neutral value: without a material, the vertex colour comes through unchanged. A
    // factor with fewer than four entries leaves the remaining components at 1.
    glm::vec4 factor(1.0f);
    std::optional<BaseColourTexture> texture;
    int texCoordSet = 0;
    if (primitive.material >= 0) {
        if (static_cast<std::size_t>(primitive.material) >= gltf.materials.size())
            throw BadModel(fmt::format("{} names material {}, which the file does not hold", what,
                                       primitive.material));
        const tinygltf::PbrMetallicRoughness& pbr =
            gltf.materials[static_cast<std::size_t>(primitive.material)].pbrMetallicRoughness;
        for (int k = 0; k < 4 && static_cast<std::size_t>(k) < pbr.baseColorFactor.size(); ++k)
            factor[k] = static_cast<float>(pbr.baseColorFactor[static_cast<std::size_t>(k)]);
        const int textureIndex = pbr.baseColorTexture.index;
        if (textureIndex >= 0) {
            if (static_cast<std::size_t>(textureIndex) >= gltf.textures.size())
                throw BadModel(fmt::format("{} names texture {}, which the file does not hold",
                                           what, textureIndex));
            texture.emplace(gltf, gltf.textures[static_cast<std::size_t>(textureIndex)], what);
            // A material may pick another set of coordinates than the first: a texCoord of 1 makes
            // the lookup below ask for TEXCOORD_1.
            texCoordSet = pbr.baseColorTexture.texCoord;
        }
    }

    std::optional<AccessorView> normals, colours, texCoords;
    if (int n = Attribute(primitive, "NORMAL"); n >= 0)
        sameCount(normals.emplace(gltf, n, what + " NORMAL"));
    if (int c = Attribute(primitive, "COLOR_0"); c >= 0)
        sameCount(colours.emplace(gltf, c, what + " COLOR_0"));
    // Texture coordinates are needed only to sample the texture, so without one they are neither
    // looked up nor checked.
    if (texture) {
        const std::string name = "TEXCOORD_" + std::to_string(texCoordSet);
        const int t = Attribute(primitive, name);
        if (t < 0) throw BadModel(what + " has a base colour texture but no " + name);
        sameCount(texCoords.emplace(gltf, t, what + " " + name));
    }

    // Builds vertex `i` of the primitive from the accessors. Where there are no normals it leaves
    // the default one, which the flat path below replaces.
    auto vertex = [&](std::size_t i) {
        ModelVertex v;
        v.position = glm::vec3(positions.Get(i));
        if (normals) v.normal = glm::vec3(normals->Get(i));
        v.colour = factor;
        // The fill of ones makes a three-component colour opaque. The factors multiply per
        // channel: a material factor of 0.8, a vertex colour of 0.5 and a linear texel of 0.5 give
        // 0.2.
        if (colours) v.colour *= colours->Get(i, glm::vec4(1.0f));
        if (texture) v.colour *= texture->Sample(glm::vec2(texCoords->Get(i)));
        return v;
    };
    // Primitives share one vertex list, so indices are shifted by what is already there: after a
    // primitive of 24 vertices, index 5 of the next becomes 29. It has to be taken before this
    // primitive's vertices are added.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    if (normals) {
        for (std::size_t i = 0; i < count; ++i) mesh.vertices.push_back(vertex(i));
        for (std::uint32_t index : indices) mesh.indices.push_back(base + index);
        return;
    }
    // Flat normals need a vertex per triangle corner.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Shared vertices are copied, because neighbouring faces need different normals at the
        // same point. A quad with 4 vertices and 6 indices ends up as 6 vertices.
        ModelVertex corners[3] = {vertex(indices[t]), vertex(indices[t + 1]),
                                  vertex(indices[t + 2])};
        // The cross product of two edges is perpendicular to the triangle, and the corner order
        // decides which side it points to: counter-clockwise corners give a normal towards the
        // viewer.
        const glm::vec3 cross = glm::cross(corners[1].position - corners[0].position,
                                           corners[2].position - corners[0].position);
        const float length = glm::length(cross);
        for (ModelVertex& corner : corners) {
            // A triangle without area has a cross product of length 0, and dividing by it would
            // give NaN. Such a triangle gets the up vector instead.
            corner.normal = length > 0 ? cross / length : glm::vec3(0.0f, 1.0f, 0.0f);
            // The size before the push is the index the new vertex will have. It already counts
            // earlier primitives, so `base` is not added here.
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(corner);
        }
    }
}

// Merges the primitives in file order and then measures the result. An error in one of them throws
// and so fails the whole file. `index` must be in range.
ModelMesh ReadMesh(const tinygltf::Model& gltf, int index) {
    ModelMesh mesh;
    const tinygltf::Mesh& source = gltf.meshes[static_cast<std::size_t>(index)];
    for (std::size_t p = 0; p < source.primitives.size(); ++p)
        AddPrimitive(gltf, source.primitives[p],
                     fmt::format("{} primitive {}", MeshName(gltf, index), p), mesh);
    if (!mesh.vertices.empty()) {
        // Starts from a real vertex; starting from zero would stretch the box to the origin for a
        // mesh that lies away from it. A mesh without vertices keeps the zero bounds.
        mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
        for (const ModelVertex& v : mesh.vertices) {
            mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
            mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
        }
    }
    return mesh;
}

// Takes the transform from either form glTF allows, a matrix or separate parts. Parts the file
// leaves out keep ModelNode's identity defaults. subtreeEnd is not set here, since it depends on
// nodes not yet read; ReadHierarchy fills it in.
ModelNode ReadNode(const tinygltf::Node& source, int parent) {
    ModelNode node;
    node.name = source.name;
    node.parent = parent;
    node.mesh = source.mesh;
    if (source.matrix.size() == 16) {
        glm::mat4 matrix;
        // glTF and glm both store matrices by column, so i / 4 is the column and i % 4 the row.
        // Elements 12 to 14 land in matrix[3], the translation.
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<std::size_t>(i)]);
        glm::vec3 skew;
        glm::vec4 perspective;
        // The matrix is split because a pose keeps translation, rotation and scale apart and an
        // animation channel drives one of them. Skew and perspective have no place in ModelNode
        // and are dropped.
        glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective);
        return node;
    }
    if (source.translation.size() == 3)
        node.translation = {source.translation[0], source.translation[1], source.translation[2]};
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first, hence element
    // 3 in front.
    if (source.rotation.size() == 4)
        node.rotation = glm::quat(
            static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
            static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]));
    if (source.scale.size() == 3) node.scale = {source.scale[0], source.scale[1], source.scale[2]};
    return node;
}

// The scene's nodes depth first, so that parents come before children and each subtree is one
// run; `remap` maps glTF node indices to ours (-1: not in the scene).
std::vector<ModelNode> ReadHierarchy(const tinygltf::Model& gltf, std::vector<int>& remap) {
    const std::size_t total = gltf.nodes.size();
    remap.assign(total, -1);
    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
        // A negative defaultScene means that the file names none; the first scene is used then.
        const std::size_t scene =
            gltf.defaultScene >= 0 ? static_cast<std::size_t>(gltf.defaultScene) : 0;
        if (scene >= gltf.scenes.size())
            throw BadModel(fmt::format("the default scene {} does not exist", scene));
        roots = gltf.scenes[scene].nodes;
    } else {
        // A file without scenes has no list of roots, so the roots are the nodes that no other
        // node names as a child. Child indices out of range are passed over here; the walk below
        // throws when it meets one.
        std::vector<bool> isChild(total, false);
        for (const tinygltf::Node& node : gltf.nodes)
            for (int child : node.children)
                if (child >= 0 && static_cast<std::size_t>(child) < total)
                    isChild[static_cast<std::size_t>(child)] = true;
        for (std::size_t i = 0; i < total; ++i)
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
    }
    std::vector<ModelNode> nodes;
    std::vector<std::pair<int, int>> stack;  // glTF index, our parent
    // Pushed in reverse because the stack hands back the last entry first, so the first root is
    // visited first. Children are pushed the same way below: for children 3 and 7, node 3 and its
    // whole subtree come before 7.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, -1);
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        if (index < 0 || static_cast<std::size_t>(index) >= total)
            throw BadModel(
                fmt::format("the hierarchy names node {}, which the file does not hold", index));
        // A node with two parents would break the rule of one run per subtree. The check also ends
        // the walk on a cycle: when A holds B and B holds A, the second visit to A throws.
        if (remap[static_cast<std::size_t>(index)] >= 0)
            throw BadModel(fmt::format("node {} appears twice in the hierarchy", index));
        const tinygltf::Node& source = gltf.nodes[static_cast<std::size_t>(index)];
        // A mesh of -1 means none and passes this test. Mesh indices are kept as they are, because
        // Read stores the meshes in glTF order.
        if (source.mesh >= static_cast<int>(gltf.meshes.size()))
            throw BadModel(fmt::format("node {} names mesh {}, which the file does not hold", index,
                                       source.mesh));
        // Set before the node is appended, so the current size is the index it will get. It also
        // marks the node as visited for the check above.
        remap[static_cast<std::size_t>(index)] = static_cast<int>(nodes.size());
        nodes.push_back(ReadNode(source, parent));
        const int self = remap[static_cast<std::size_t>(index)];
        for (auto child = source.children.rbegin(); child != source.children.rend(); ++child)
            stack.emplace_back(*child, self);
    }
    // Subtrees are runs: a node's run ends where the next node outside it starts.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        int end = static_cast<int>(i) + 1;
        while (end < static_cast<int>(nodes.size()) &&
               nodes[static_cast<std::size_t>(end)].parent == static_cast<int>(i))
            end = nodes[static_cast<std::size_t>(end)].subtreeEnd;
        nodes[i].subtreeEnd = end;
    }
    return nodes;
}

std::optional<ModelChannel::Path> ChannelPath(const std::string& path) {
    if (path == "translation") return ModelChannel::Path::Translation;
    if (path == "rotation") return ModelChannel::Path::Rotation;
    if (path == "scale") return ModelChannel::Path::Scale;
    return std::nullopt;  // morph weights: not drawn
}

// Converts the glTF interpolation modes to plain linear keys, the one form ModelChannel has. The
// result holds at least one key, which ReadAnimations relies on when it takes the last time.
// `node` is an index into ModelFile::nodes, already remapped.
ModelChannel ReadChannel(const tinygltf::Model& gltf, const tinygltf::Animation& animation,
                         const tinygltf::AnimationChannel& source, ModelChannel::Path path,
                         int node, const std::string& what) {
    if (source.sampler < 0 || static_cast<std::size_t>(source.sampler) >= animation.samplers.size())
        throw BadModel(what + " names a sampler the animation does not hold");
    const tinygltf::AnimationSampler& sampler =
        animation.samplers[static_cast<std::size_t>(source.sampler)];
    const AccessorView input(gltf, sampler.input, what + " key times");
    const AccessorView output(gltf, sampler.output, what + " key values");
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    const bool step = sampler.interpolation == "STEP";
    // A cubic spline stores three values per key: incoming tangent, value, outgoing tangent. Only
    // the middle one is used, so key 2 reads element 2 * 3 + 1 = 7 and the curve becomes straight
    // segments between its keys.
    const std::size_t perKey = cubic ? 3 : 1;
    if (input.count() == 0 || output.count() != input.count() * perKey)
        throw BadModel(what + " does not have one value per key time");
    ModelChannel channel;
    channel.node = node;
    channel.path = path;
    const glm::vec4 fill =
        path == ModelChannel::Path::Rotation ? glm::vec4(0, 0, 0, 1) : glm::vec4(0.0f);
    for (std::size_t k = 0; k < input.count(); ++k) {
        const float time = input.Get(k).x;
        // Equal times are accepted; a time that falls back is not.
        if (!channel.times.empty() && time < channel.times.back())
            throw BadModel(what + " has key times that do not rise");
        const glm::vec4 value = output.Get(k * perKey + (cubic ? 1 : 0), fill);
        // A held value is a linear segment between two equal values that ends where the next key
        // starts (sampling takes the later of two keys at the same time).
        if (step && !channel.values.empty()) {
            // Keys at 0, 1, 2 with values A, B, C become times 0, 1, 1, 2, 2 with values A, A, B,
            // B, C. The copy has to go in before the new key, so that the later of the two equal
            // times carries the new value.
            channel.times.push_back(time);
            channel.values.push_back(channel.values.back());
        }
        channel.times.push_back(time);
        channel.values.push_back(value);
    }
    return channel;
}

// Needs the `remap` that ReadHierarchy filled, because channels name glTF nodes and the model
// stores them in another order. An animation whose channels are all skipped is still added, with
// length 0, so it can be found by name.
std::vector<ModelAnimation> ReadAnimations(const tinygltf::Model& gltf,
                                           const std::vector<int>& remap) {
    std::vector<ModelAnimation> animations;
    for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
        const tinygltf::Animation& source = gltf.animations[a];
        ModelAnimation animation;
        animation.name = source.name;
        const std::string name = source.name.empty() ? fmt::format("animation {}", a)
                                                     : fmt::format("animation \"{}\"", source.name);
        for (std::size_t c = 0; c < source.channels.size(); ++c) {
            const tinygltf::AnimationChannel& channel = source.channels[c];
            const std::optional<ModelChannel::Path> path = ChannelPath(channel.target_path);
            // Comes before the target check, so a skipped channel is not held to naming a valid
            // node.
            if (!path) continue;
            if (channel.target_node < 0 ||
                static_cast<std::size_t>(channel.target_node) >= remap.size())
                throw BadModel(
                    fmt::format("{} channel {} animates node {}, which the file does not hold",
                                name, c, channel.target_node));
            const int node = remap[static_cast<std::size_t>(channel.target_node)];
            if (node < 0) continue;  // a node outside the scene is never drawn
            animation.channels.push_back(ReadChannel(gltf, source, channel, *path, node,
                                                     fmt::format("{} channel {}", name, c)));
            // Times within a channel do not fall, so the last one is its largest. Channels ending
            // at 1.5 and 2 seconds give a length of 2.
            animation.length = std::max(animation.length, animation.channels.back().times.back());
        }
        animations.push_back(std::move(animation));
    }
    return animations;
}

}  // namespace

// Parses the file with tinygltf, then converts the result in steps that throw BadModel on a fault
// in the content. Both kinds of failure end as a null result with `error` set; on success `error`
// is left alone. Other exceptions, such as running out of memory, pass through to the caller.
std::shared_ptr<const ModelFile> ModelFileReader::Read(const std::filesystem::path& file,
                                                       std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string loadError;
    std::string loadWarning;
    if (!loader.LoadBinaryFromFile(&gltf, &loadError, &loadWarning, file.string())) {
        // Trailing line breaks and spaces are cut so that the message ends cleanly, and a text
        // left empty is replaced by "unknown error".
        while (!loadError.empty() && (loadError.back() == '\n' || loadError.back() == ' '))
            loadError.pop_back();
        error = fmt::format("{}: not a readable glTF binary: {}", file.string(),
                            loadError.empty() ? "unknown error" : loadError);
        return nullptr;
    }
    try {
        auto model = std::make_shared<ModelFile>();
        std::vector<int> remap;
        // Has to run before ReadAnimations, which needs `remap`. The conversion copies what it
        // keeps, so `gltf` can go at the end of this function.
        model->nodes_ = ReadHierarchy(gltf, remap);
        // Reads meshes that no node shows as well, which keeps the numbering equal to glTF's. A
        // fault in such a mesh therefore also fails the load.
        for (std::size_t m = 0; m < gltf.meshes.size(); ++m)
            model->meshes_.push_back(ReadMesh(gltf, static_cast<int>(m)));
        model->animations_ = ReadAnimations(gltf, remap);
        return model;
    } catch (const BadModel& e) {
        // The half-filled model has been released by now, so the caller gets a complete model or
        // none.
        error = fmt::format("{}: {}", file.string(), e.what());
        return nullptr;
    }
}

}  // namespace engine
