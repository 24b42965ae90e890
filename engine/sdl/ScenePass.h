// The 3D scene through the main camera: shapes and models lit by sun and sky, with shadows.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelPoser.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/GpuMeshStore.h"
#include "engine/sdl/SceneTarget.h"
#include "engine/sdl/ShadowMap.h"
#include "engine/sdl/WaterPass.h"

namespace engine {
class Camera;
class Model;
class Transform;
class World;
}  // namespace engine

namespace engine::sdl {

// The 3D scene as the main camera sees it: every enabled Shape and Model on an active object,
// lit by one sun with shadows and by the sky, into a SceneTarget begun and cleared by the
// caller, then every enabled Water over them.
// Opaque things rely on the depth buffer; their batches go smallest first, so the broad ground
// is drawn last and its pixels under everything standing on it fail the depth test unshaded.
// See-through shapes (alpha below 1: outlines on the ground) follow the opaque ones, blended,
// without writing depth or casting shadows. Opaque triangles turned away from the eye (or from the
// sun, in the shadow map) are left out: the meshes are wound outward (GpuMeshStore), and mirrored
// instances are batched apart and drawn with the winding turned round.
//
// Light: a sun from high on the camera's left and behind it (so a standing figure's shadow falls
// beside it, toward the top of the screen), warm white; every surface also gets the sky's light,
// pale blue from above blending into a warm bounce from the sand below, so shaded sides keep
// their colour. Only the sunlight is shadowed: the sun's shadow map (ShadowMap) frames the
// ground the camera sees; models cast when `castShadows` is set, shapes other than planes always.
// The colour treatment is described in SceneShaders.
//
// Batching: the walk gathers instances by mesh, and each mesh is one instanced draw per pass
// (the shadow map, the lit pass), whatever the number of objects showing it: a
// shape kind, a still model merged into one mesh, or a posed model file's (or node's) parts in
// one mesh whose vertices name their node (GpuMeshStore). A Model whose Animator plays no clip
// the file holds is still; one that plays a clip is posed from its clip, its time and its
// cross-fade each frame, its node matrices written to a texture the vertex shader reads, so a
// posed figure costs one draw per pass however many parts it has and however each instance is
// posed. Instances outside the camera's view are left out of the lit pass, those that cannot
// shade the view out of the shadow map. A batch of still meshes whose casters have not moved for
// half a second goes into the shadow map's picture of still casters (ShadowMap), drawn again only
// when such a batch moves or a batch settles, or the sun's box moves; posed figures always move.
//
// Models come from the library given, by the file the Model's reference resolved to; a file that
// does not load shows nothing, with its message on the world's log once. Needs a current GL ES 3.0
// context for its whole life. Not copyable.
class ScenePass {
public:
    static constexpr int kShadowMapSize = 1024;
    // Texels per row of the poses texture: three per node matrix, so none straddles two rows.
    static constexpr int kPoseTextureWidth = 1536;

    explicit ScenePass(ModelLibrary& models);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // A frame in two calls, each adding what it drew to `stats`. First the walk over the world
    // and the sun's shadow map, handed over to the rasteriser: the caller can do work of its own
    // while the map is drawn, before the lit pass needs it (a rasteriser on the CPU waits for a
    // texture it draws before it samples it).
    void DrawShadowMap(World& world, const Camera& camera, FrameStats& stats);
    // Then the scene into `target`, begun for this frame (which binds it and sets the viewport)
    // and cleared.
    void Draw(World& world, SceneTarget& target, FrameStats& stats);

    // Unit vector from the ground toward the sun.
    static glm::vec3 TowardSun();

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
        float pose = -1;  // where its node matrices start in the poses texture; -1: not posed
    };
    // The three lists an instance can join, in the order the passes draw them.
    enum List { kShadow, kLit, kBlended, kLists };
    struct Batch {
        std::vector<Instance> lists[kLists];
        float largest = 0;     // the radius of its largest lit instance
        std::size_t seen = 0;  // how many batches there were when this one began: the scene's order
        GLintptr offsets[kLists] = {};
        std::vector<Instance> lastCasters;  // last frame's shadow list, to tell whether it moved
        int stillFrames = 0;                // frames its shadow list has stayed exactly as it is
        bool cached = false;                // drawn into the still casters' picture
    };
    // Which of the shadow casters a draw takes: those in the still casters' picture or the rest.
    enum class Casters { kAll, kStill, kMoving };
    // A mesh, and whether its instances are mirrored (placed by a matrix that turns space inside
    // out, so their triangles wind the other way round on screen).
    struct BatchKey {
        const GpuMesh* mesh;
        bool mirrored;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& key) const {
            return std::hash<const GpuMesh*>()(key.mesh) ^ static_cast<std::size_t>(key.mirrored);
        }
    };

    void Walk(const Transform& transform, const glm::mat4& parentMatrix);
    void AddModel(const Model& model, const glm::mat4& matrix);
    // `centre` and `halfSize`: the box round what the instance shows, in its own space.
    void Add(const GpuMesh& mesh, glm::vec3 centre, glm::vec3 halfSize, const Instance& instance,
             bool casts, bool blended = false);
    void UploadInstances();
    void UploadPoses();
    void Order();
    // Whether the still casters' picture must be drawn again: a batch has begun or stopped
    // moving, or the sun's box has moved.
    bool StillCastersChanged();
    void DrawShadows(Casters casters, FrameStats& stats);
    // Binds the poses texture (or none) to the unit the vertex shaders read it from.
    static void BindPoses(GLuint texture);
    // The state both halves of a frame draw opaque things with: depth tested and written, back
    // faces culled, no blending, this frame's poses bound. The caller may have changed any of it
    // between the two.
    void BeginOpaque() const;
    // The batches of `list` whose meshes are posed, or those whose are not, as `viewProjection`
    // shows them (which tells their front faces' winding on screen).
    void DrawList(List list, bool posed, const glm::mat4& viewProjection, FrameStats& stats,
                  Casters casters = Casters::kAll);

    ModelLibrary& models_;
    GpuMeshStore meshes_;
    GlProgram lit_;
    GlProgram litPosed_;
    GlProgram depth_;
    GlProgram depthPosed_;
    ShadowMap shadow_;
    bool handOver_;  // hand work over to the rasteriser as soon as a part of the frame is complete
    WaterPass water_;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint posesTexture_ = 0;
    int poseRows_ = 0;

    std::unordered_map<BatchKey, Batch, BatchKeyHash> batches_;
    std::vector<std::pair<BatchKey, Batch*>> order_;  // the batches in the order they are drawn
    std::vector<Instance> staging_;
    ModelPoser poser_;
    std::vector<glm::mat4> nodeMatrices_;
    std::vector<glm::vec4> poses_;  // this frame's node matrices, as the poses texture's texels
    glm::vec4 frustum_[6];
    glm::mat4 cachedFit_{0.0f};  // the sun's box the still casters' picture was drawn for
    // This frame's camera: its view, its projection (depth in [0, 1]) and its GL clip matrix.
    glm::mat4 view_{1.0f}, projection_{1.0f}, clip_{1.0f};
};

}  // namespace engine::sdl
