// The 3D scene through the main camera: shapes and models lit by sun and sky, with shadows.
#include "engine/sdl/ScenePass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/ModelPoser.h"
#include "engine/render/Shape.h"
#include "engine/render/Water.h"
#include "engine/sdl/GlContext.h"
#include "engine/sdl/LinearColour.h"
#include "engine/sdl/SceneShaders.h"
#include "engine/world/World.h"

namespace engine::sdl {
namespace {

const glm::vec3 kTowardSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.5f));
const glm::vec3 kSunColour{1.05f, 0.95f, 0.80f};
const glm::vec3 kSkyColour{0.27f, 0.34f, 0.45f};
const glm::vec3 kGroundColour{0.28f, 0.22f, 0.15f};
// Depth offset of the shadow map's casters, in the slope-scaled units of glPolygonOffset, so that
// a lit surface does not shadow itself in stripes.
constexpr float kShadowSlopeBias = 2.0f;
constexpr float kShadowConstantBias = 4.0f;
// Frames a batch's casters keep exactly still before they join the still casters' picture: a
// thing that moves now and then would otherwise have the picture drawn again each time.
constexpr int kSettleFrames = 30;

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// The camera's projection puts depth in [0, 1]; GL clips z to [-w, w].
glm::mat4 GlClip(const glm::mat4& projection) {
    glm::mat4 remap(1.0f);
    remap[2][2] = 2.0f;
    remap[3][2] = -1.0f;
    return remap * projection;
}

float LargestScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

ScenePass::ScenePass(ModelLibrary& models)
    : models_(models),
      lit_("lit scene", SceneShaders::LitVertex(false), SceneShaders::LitFragment()),
      litPosed_("lit posed models", SceneShaders::LitVertex(true), SceneShaders::LitFragment()),
      depth_("scene depth", SceneShaders::DepthVertex(false), SceneShaders::DepthFragment()),
      depthPosed_("posed models' depth", SceneShaders::DepthVertex(true),
                  SceneShaders::DepthFragment()),
      shadow_(kShadowMapSize),
      handOver_(RasterisesOnCpu()) {
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &posesTexture_);
    glBindTexture(GL_TEXTURE_2D, posesTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ScenePass::~ScenePass() {
    glDeleteTextures(1, &posesTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
}

glm::vec3 ScenePass::TowardSun() { return kTowardSun; }

void ScenePass::DrawShadowMap(World& world, const Camera& camera, FrameStats& stats) {
    view_ = camera.ViewMatrix();
    projection_ = camera.ProjectionMatrix();
    clip_ = GlClip(projection_) * view_;
    // The view's sides as planes (x, y, z, w with inside where dot(p, xyz) + w >= 0).
    const glm::mat4 rows = glm::transpose(clip_);
    for (int i = 0; i < 3; ++i) {
        frustum_[2 * i] = rows[3] + rows[i];
        frustum_[2 * i + 1] = rows[3] - rows[i];
    }
    shadow_.Fit(projection_ * view_, kTowardSun);

    for (auto& [key, batch] : batches_) {
        for (auto& list : batch.lists) list.clear();
        batch.largest = 0;
    }
    water_.Clear();
    poses_.clear();
    for (const GameObject* root : world.roots()) Walk(root->transform(), glm::mat4(1.0f));
    for (const std::string& message : models_.takeFailures()) world.log().Warning(message);
    Order();
    UploadInstances();
    UploadPoses();

    BeginOpaque();
    // Each list in two runs: the still meshes, then the posed ones with the programs that read
    // the poses, so the vertices of still scenery do not pay for the lookup.
    const bool redrawStill = StillCastersChanged();
    glViewport(0, 0, shadow_.size(), shadow_.size());
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    if (redrawStill) {
        cachedFit_ = shadow_.viewProjection();
        for (auto& [key, batch] : batches_) batch.cached = batch.stillFrames >= kSettleFrames;
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.stillFramebuffer());
        stats.Time([] { glClear(GL_DEPTH_BUFFER_BIT); });
        DrawShadows(Casters::kStill, stats);
    }
    stats.Time([this] { shadow_.CopyStill(); });
    DrawShadows(Casters::kMoving, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    BindPoses(0);
    // A rasteriser on the CPU starts on a framebuffer's drawing only when it is handed over; its
    // threads draw the map while the caller goes on. A tiled GPU would store and reload its tiles
    // for a flush, and has no need of one.
    if (handOver_) stats.Time([] { glFlush(); });
}

void ScenePass::BeginOpaque() const {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    BindPoses(posesTexture_);
}

void ScenePass::BindPoses(GLuint texture) {
    // Unit 2, clear of the shadow map's and the sea's depth.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

void ScenePass::Draw(World& world, SceneTarget& target, FrameStats& stats) {
    BeginOpaque();
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    for (bool posed : {false, true}) {
        const GlProgram& program = posed ? litPosed_ : lit_;
        glUseProgram(program.id());
        glUniform1i(program.Uniform("uShadowMap"), 0);
        glUniform1i(program.Uniform("uPoses"), 2);
        glUniform2f(program.Uniform("uShadowTexel"), 1.0f / shadow_.size(), 1.0f / shadow_.size());
        glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(clip_));
        glUniformMatrix4fv(program.Uniform("uLightMatrix"), 1, GL_FALSE,
                           glm::value_ptr(shadow_.textureMatrix()));
        glUniform3fv(program.Uniform("uTowardSun"), 1, glm::value_ptr(kTowardSun));
        glUniform3fv(program.Uniform("uSunColour"), 1, glm::value_ptr(kSunColour));
        glUniform3fv(program.Uniform("uSkyColour"), 1, glm::value_ptr(kSkyColour));
        glUniform3fv(program.Uniform("uGroundColour"), 1, glm::value_ptr(kGroundColour));
        glUniform1f(program.Uniform("uBlended"), 0.0f);
        DrawList(kLit, posed, clip_, stats);
        // The still scenery, the ground with it, is drawn by the rasteriser's threads while
        // this one shades the posed figures' vertices.
        if (!posed && handOver_) stats.Time([] { glFlush(); });
    }
    // Only shapes are see-through; an outline on the ground shows from either side.
    glDisable(GL_CULL_FACE);
    glUseProgram(lit_.id());
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(lit_.Uniform("uBlended"), 1.0f);
    DrawList(kBlended, false, clip_, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    water_.Draw(view_, projection_, clip_, static_cast<float>(world.time().time()),
                {kTowardSun, kSunColour, kSkyColour}, target, stats);
    BindPoses(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

void ScenePass::DrawShadows(Casters casters, FrameStats& stats) {
    for (bool posed : {false, true}) {
        const GlProgram& program = posed ? depthPosed_ : depth_;
        glUseProgram(program.id());
        glUniform1i(program.Uniform("uPoses"), 2);
        glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(shadow_.viewProjection()));
        DrawList(kShadow, posed, shadow_.viewProjection(), stats, casters);
    }
}

void ScenePass::Walk(const Transform& transform, const glm::mat4& parentMatrix) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    const glm::mat4 matrix = parentMatrix * LocalMatrix(transform);
    for (const auto& component : object.components()) {
        // The exact type first: most components draw nothing, and a cast to find out costs more.
        const Component& c = *component;
        const std::type_info& type = typeid(c);
        if (type == typeid(Shape)) {
            const auto& shape = static_cast<const Shape&>(*component);
            if (shape.enabled() && shape.colour.a > 0) {
                const GpuMesh& mesh = meshes_.Shape(shape.shape);
                Add(mesh, mesh.centre, mesh.halfSize,
                    {glm::scale(matrix, shape.size), LinearColour(shape.colour)},
                    shape.shape != ShapeKind::Plane && shape.colour.a >= 1, shape.colour.a < 1);
            }
        } else if (type == typeid(Model)) {
            const auto& model = static_cast<const Model&>(*component);
            if (model.enabled()) AddModel(model, matrix);
        } else if (type == typeid(Water)) {
            const auto& water = static_cast<const Water&>(*component);
            if (water.enabled()) water_.Add(water, matrix);
        }
    }
    for (const Transform* child : transform.children()) Walk(*child, matrix);
}

void ScenePass::AddModel(const Model& model, const glm::mat4& matrix) {
    if (!model.model) return;
    const std::shared_ptr<const ModelFile> file = models_.Get(model.model.path());
    if (!file) return;
    const glm::vec4 tint = LinearColour(model.tint);
    const bool still = !file->FindAnimation(model.clip()) &&
                       (model.fade() >= 1 || !file->FindAnimation(model.previousClip()));
    if (still) {
        const DrawnNodes drawn = ModelPoser::NodesDrawn(*file, model);
        if (drawn.empty()) return;
        if (const GpuMesh* merged = meshes_.Merged(*file, model.node.empty() ? -1 : drawn.first))
            Add(*merged, merged->centre, merged->halfSize, {matrix, tint}, model.castShadows);
        return;
    }
    nodeMatrices_.resize(file->nodes().size());
    const DrawnNodes drawn = poser_.Pose(*file, model, nodeMatrices_);
    if (drawn.empty()) return;
    const GpuMesh* mesh = meshes_.Posed(*file, model.node.empty() ? -1 : drawn.first);
    if (!mesh) return;
    // Slots for every node up to the last drawn, so a vertex finds its node by its index alone.
    const auto pose = static_cast<float>(poses_.size());
    poses_.resize(poses_.size() + 3 * static_cast<std::size_t>(drawn.end));
    glm::vec3 low(1e30f), high(-1e30f);
    for (int n = drawn.first; n < drawn.end; ++n) {
        const auto node = static_cast<std::size_t>(n);
        const glm::mat4 world = matrix * nodeMatrices_[node];
        const glm::mat4 rows = glm::transpose(world);
        std::copy(&rows[0], &rows[0] + 3,
                  poses_.begin() + static_cast<std::ptrdiff_t>(pose) + 3 * n);
        if (const int m = file->nodes()[node].mesh; m >= 0) {
            // The part's box as posed, in the object's space.
            const ModelMesh& part = file->meshes()[static_cast<std::size_t>(m)];
            const glm::mat4& local = nodeMatrices_[node];
            const glm::vec3 centre(local *
                                   glm::vec4(0.5f * (part.boundsMin + part.boundsMax), 1.0f));
            const glm::vec3 size = 0.5f * (part.boundsMax - part.boundsMin);
            const glm::vec3 half = glm::abs(glm::vec3(local[0])) * size.x +
                                   glm::abs(glm::vec3(local[1])) * size.y +
                                   glm::abs(glm::vec3(local[2])) * size.z;
            low = glm::min(low, centre - half);
            high = glm::max(high, centre + half);
        }
    }
    Add(*mesh, 0.5f * (low + high), 0.5f * (high - low), {matrix, tint, pose}, model.castShadows);
}

void ScenePass::Add(const GpuMesh& mesh, glm::vec3 boxCentre, glm::vec3 halfSize,
                    const Instance& instance, bool casts, bool blended) {
    if (mesh.indexCount == 0) return;
    const glm::mat4& matrix = instance.model;
    const glm::vec3 centre(matrix * glm::vec4(boxCentre, 1.0f));
    const float radius = glm::length(halfSize) * LargestScale(matrix);
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0;
    const auto [found, added] = batches_.try_emplace(BatchKey{&mesh, mirrored});
    Batch& batch = found->second;
    if (added) batch.seen = batches_.size();
    if (casts && shadow_.MayCast(centre, radius)) batch.lists[kShadow].push_back(instance);
    for (const glm::vec4& plane : frustum_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * glm::length(glm::vec3(plane)))
            return;
    if (blended) return batch.lists[kBlended].push_back(instance);
    batch.lists[kLit].push_back(instance);
    batch.largest = std::max(batch.largest, radius);
}

void ScenePass::Order() {
    // Smaller things first, the ground they stand on last: the depth test then spares shading the
    // ground under them, where a rasteriser tests depth before it shades. Equals keep the order the
    // scene first showed them in, so the same scene draws the same pixels on every run.
    order_.clear();
    for (auto& [key, batch] : batches_) order_.emplace_back(key, &batch);
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->largest, a.second->seen) <
               std::tie(b.second->largest, b.second->seen);
    });
}

bool ScenePass::StillCastersChanged() {
    bool changed = cachedFit_ != shadow_.viewProjection();
    for (auto& [key, batch] : batches_) {
        const std::vector<Instance>& casters = batch.lists[kShadow];
        // A posed figure's instance stays the same while its pose changes under it.
        const bool same = !key.mesh->posed && !casters.empty() &&
                          casters.size() == batch.lastCasters.size() &&
                          std::memcmp(casters.data(), batch.lastCasters.data(),
                                      casters.size() * sizeof(Instance)) == 0;
        if (!same) batch.lastCasters = casters;
        batch.stillFrames = same ? batch.stillFrames + 1 : 0;
        if ((batch.stillFrames >= kSettleFrames) != batch.cached) changed = true;
    }
    return changed;
}

void ScenePass::UploadInstances() {
    staging_.clear();
    for (auto& [key, batch] : batches_)
        for (int list = 0; list < kLists; ++list) {
            batch.offsets[list] = static_cast<GLintptr>(staging_.size() * sizeof(Instance));
            staging_.insert(staging_.end(), batch.lists[list].begin(), batch.lists[list].end());
        }
    const auto bytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    instanceCapacity_ = std::max(bytes, instanceCapacity_);
    // A fresh store each frame, so the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
}

void ScenePass::UploadPoses() {
    if (poses_.empty()) return;
    const int rows = static_cast<int>((poses_.size() + kPoseTextureWidth - 1) / kPoseTextureWidth);
    poses_.resize(static_cast<std::size_t>(rows) * kPoseTextureWidth);
    glBindTexture(GL_TEXTURE_2D, posesTexture_);
    if (rows > poseRows_) {
        poseRows_ = rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPoseTextureWidth, poseRows_, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPoseTextureWidth, rows, GL_RGBA, GL_FLOAT,
                    poses_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ScenePass::DrawList(List list, bool posed, const glm::mat4& viewProjection, FrameStats& stats,
                         Casters casters) {
    // GL's own projections turn space inside out (a negative determinant) and show outward faces
    // counter-clockwise; a projection that keeps space as it is shows them clockwise.
    const bool turned = glm::determinant(viewProjection) > 0;
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (const auto& [key, at] : order_) {
        const Batch& batch = *at;
        const GpuMesh* mesh = key.mesh;
        const auto count = static_cast<GLsizei>(batch.lists[list].size());
        if (count == 0 || mesh->posed != posed) continue;
        if (casters != Casters::kAll && batch.cached != (casters == Casters::kStill)) continue;
        glFrontFace(key.mirrored != turned ? GL_CW : GL_CCW);
        glBindVertexArray(mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint at = 3 + column;
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(
                at, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(batch.offsets[list] + column * sizeof(glm::vec4)));
            glVertexAttribDivisor(at, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(
            7, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(batch.offsets[list] + offsetof(Instance, tint)));
        glVertexAttribDivisor(7, 1);
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(
            9, 1, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(batch.offsets[list] + offsetof(Instance, pose)));
        glVertexAttribDivisor(9, 1);
        stats.Time([&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(mesh->firstIndexByte), count);
        });
        stats.Add(static_cast<long>(mesh->indexCount / 3) * count);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace engine::sdl
