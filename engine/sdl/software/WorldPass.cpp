/*
 * Turns the active objects of a world into screen-space triangles in a DrawList, with all
 * projection done on the CPU. Build stores the camera and target for the call, then Walk goes down
 * the object tree multiplying matrices and hands each known component to its draw method. Those
 * methods take points from world to view space, test them against the near plane, project them to
 * pixels and open a list item with a sort key. Nothing is sorted or drawn here; the caller does
 * that once Build returns. View-space z grows away from the camera, so larger means farther.
 */
#include "engine/sdl/software/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/sdl/software/FontCache.h"
#include "engine/sdl/ShapeMesher.h"
#include "engine/sdl/software/TextureCache.h"
#include "engine/world/World.h"

namespace engine::sdl::software {
namespace {

constexpr float kPi = 3.14159265f;
const glm::vec3 kTowardLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
constexpr float kAmbient = 0.66f;
constexpr float kDiffuse = 0.40f;
constexpr float kWalkBob = 0.07f;
const Colour kTrayColour{0.96f, 0.87f, 0.70f, 1.0f};
const Colour kHandColour{1.0f, 0.84f, 0.65f, 1.0f};
const Colour kRingTrack{1.0f, 1.0f, 1.0f, 0.85f};

// Applied to a point, the scale comes first, then the rotation, then the move, so an object's
// scale does not stretch its own offset from its parent.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// Line height over em size of the fonts we draw with.
constexpr float kLineOverEm = 1.17f;


}  // namespace

// Adds to the list without clearing or sorting it. The draw methods depend on the fields set here,
// and out_ is null again afterwards, so they can run only inside this call.
void WorldPass::Build(World& world, const Camera& camera, glm::vec2 targetPixels, DrawList& out) {
    out_ = &out;
    view_ = camera.ViewMatrix();
    projection_ = camera.ProjectionMatrix();
    target_ = targetPixels;
    // Perspective divides by a w that shrinks with depth, so the near distance is held above zero
    // there. An orthographic view has no such divide and keeps its value, even zero or below.
    near_ = camera.orthographic ? camera.nearClipPlane : std::max(camera.nearClipPlane, 1e-5f);
    // The transpose of a pure rotation is its inverse, so this turns the camera's own axes back
    // into world directions for billboards.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(view_));
    cameraRight_ = glm::normalize(toWorld * glm::vec3(1, 0, 0));
    cameraUp_ = glm::normalize(toWorld * glm::vec3(0, 1, 0));
    for (const GameObject* root : world.roots()) Walk(root->transform(), glm::mat4(1.0f));
    out_ = nullptr;
}

// Parents come before children, since a child's matrix builds on its parent's. An inactive object
// ends the walk for its whole subtree, while a disabled component skips just itself.
void WorldPass::Walk(const Transform& transform, const glm::mat4& parentMatrix) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    glm::mat4 matrix = parentMatrix * LocalMatrix(transform);
    // Must run before the components and children are drawn: it may change the matrix, and that is
    // how a bob reaches everything below the object.
    DrawObjectLook(object, matrix);
    for (const auto& component : object.components()) {
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (!behaviour || !behaviour->enabled()) continue;
        // The exact type is compared, which makes the static_casts below valid; a class derived
        // from one of these four is not drawn.
        const std::type_info& type = typeid(*behaviour);
        if (type == typeid(Shape)) {
            const auto& shape = static_cast<const Shape&>(*behaviour);
            DrawMesh(shape.shape, glm::scale(matrix, shape.size), shape.colour);
        } else if (type == typeid(SpriteRenderer)) {
            DrawSprite(static_cast<const SpriteRenderer&>(*behaviour), matrix);
        } else if (type == typeid(WorldText)) {
            DrawText(static_cast<const WorldText&>(*behaviour), matrix);
        } else if (type == typeid(ParticleEffect)) {
            // Particle positions are used as world positions, so the object's matrix is not passed
            // on.
            DrawParticles(static_cast<const ParticleEffect&>(*behaviour));
        }
    }
    for (const Transform* child : transform.children()) Walk(*child, matrix);
}

// Walking bobs the object and all below it; carrying adds a tray held out at its stacking point.
void WorldPass::DrawObjectLook(const GameObject& object, glm::mat4& matrix) {
    const auto* animator = object.GetComponent<Animator>();
    if (!animator || !animator->enabled()) return;
    const std::string& state = animator->currentState();
    // "Walk" may stand anywhere in the state name but "Carry" must begin it, so a state named
    // "CarryWalk" gets both the bob and the tray.
    if (state.find("Walk") != std::string::npos) {
        const double phase = animator->normalizedTime() - std::floor(animator->normalizedTime());
        // The absolute sine gives two rises per animation cycle: 0 at phase 0, 0.07 at 0.25, 0 at
        // 0.5 and 0.07 again at 0.75.
        const float bob = kWalkBob * std::abs(std::sin(2.0f * kPi * static_cast<float>(phase)));
        // Multiplying from the left moves the object along the world's y axis, so its own rotation
        // and scale do not alter the bob.
        matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0, bob, 0)) * matrix;
    }
    if (state.rfind("Carry", 0) == 0) {
        const Transform* stack = object.transform().Find("Stack");
        const glm::vec3 at = stack ? stack->localPosition() : glm::vec3(0, 1.0f, 0.45f);
        const glm::mat4 hold = glm::translate(matrix, at + glm::vec3(0, -0.06f, 0));
        DrawMesh(ShapeKind::Box, glm::scale(hold, glm::vec3(0.62f, 0.06f, 0.46f)), kTrayColour);
        for (float side : {-1.0f, 1.0f}) {
            const glm::mat4 hand = glm::translate(hold, glm::vec3(side * 0.33f, 0.0f, -0.05f));
            DrawMesh(ShapeKind::Sphere, glm::scale(hand, glm::vec3(0.16f)), kHandColour);
        }
    }
}

// Expects a unit normal. The result runs from 0.66 for faces turned from the light to 1.06 for
// those straight towards it; a normal pointing straight up gets about 0.995, close to the plain
// colour.
float WorldPass::Shade(glm::vec3 worldNormal) const {
    return kAmbient + kDiffuse * std::max(0.0f, glm::dot(worldNormal, kTowardLight));
}

// Takes a view-space point that the caller has already checked against the near plane. The y axis
// is flipped because pixels count downwards: on an 800 x 600 target, clip x/w and y/w of 0.5 give
// pixel (600, 150).
WorldPass::Projected WorldPass::Project(glm::vec3 viewPoint) const {
    const glm::vec4 clip = projection_ * glm::vec4(viewPoint, 1.0f);
    const float w = clip.w;
    return {(clip.x / w * 0.5f + 0.5f) * target_.x, (0.5f - clip.y / w * 0.5f) * target_.y, w};
}

// Just the z row of the view matrix times the point, which saves a full transform where only the
// sorting depth is wanted.
float WorldPass::Depth(glm::vec3 world) const {
    return view_[0][2] * world.x + view_[1][2] * world.y + view_[2][2] * world.z + view_[3][2];
}

// Clip space is 2 units high, hence half the target height. With an orthographic scale of 0.2 and
// 600 pixels, w is 1 and a unit covers 60 pixels; in perspective w grows with depth and the size
// shrinks.
float WorldPass::PixelsPerUnit(float depth) const {
    const float w = projection_[2][3] * depth + projection_[3][3];
    return projection_[1][1] * 0.5f * target_.y / w;
}

void WorldPass::DrawMesh(ShapeKind kind, const glm::mat4& model, const Colour& colour) {
    if (colour.a <= 0) return;
    const ShapeMesh& mesh = ShapeMesher::UnitMesh(kind);
    const glm::vec3 centre(model[3]);
    const float depth = Depth(centre);
    // A NaN depth compares false with everything and would upset the ordering that sorting relies
    // on.
    if (!std::isfinite(depth)) return;

    // Ground slabs go under everything standing on them, whatever their centre's depth.
    const glm::vec3 half = 0.5f * (glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[2])) +
                                   (kind == ShapeKind::Plane ? glm::vec3(0) : glm::abs(glm::vec3(model[1]))));
    const float top = centre.y + half.y;
    // A 10 x 0.1 x 10 box centred at height 0 passes: half.y is 0.05 and top is 0.05. A 0.3 x 0.1
    // x 0.3 box fails, as 0.05 is over a quarter of 0.15. The limit on top keeps raised flat
    // things, such as a carried tray, in the depth-sorted group.
    const bool ground = (kind == ShapeKind::Plane || kind == ShapeKind::Box) && half.y < 0.1f &&
                        half.y < 0.25f * std::min(half.x, half.z) && top < 0.4f;
    const glm::mat4 modelView = view_ * model;
    // The inverse transpose keeps normals at right angles to their surface when the scale differs
    // between axes; the plain matrix would tilt them.
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(model)));
    const glm::mat3 worldToView(view_);
    const bool orthographic = projection_[2][3] == 0.0f;

    // These scratch vectors keep their capacity between calls, so drawing many shapes does not
    // allocate for each one. Their contents must be reset on entry.
    thread_local std::vector<glm::vec3> viewPoints;
    viewPoints.clear();
    bool clipped = false;
    for (const auto& corner : mesh.corners) {
        viewPoints.push_back(glm::vec3(modelView * glm::vec4(corner.position, 1.0f)));
        clipped = clipped || viewPoints.back().z < near_;
    }
    // Projection is meaningless for points behind the camera, so the screen test is made only when
    // no corner lies before the near plane.
    if (!clipped && OffScreen(viewPoints)) return;
    thread_local std::vector<glm::vec3> normals;
    normals.clear();
    for (const auto& corner : mesh.corners) normals.push_back(glm::normalize(normalToWorld * corner.normal));
    out_->Begin(ground ? DrawOrder{0, top, -depth} : DrawOrder{1, -depth, 0});
    // Maps a mesh corner to its vertex in the list, or -1 while it has none, so neighbouring front
    // faces share projected vertices.
    thread_local std::vector<int> vertexOf;
    vertexOf.assign(mesh.corners.size(), -1);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        glm::vec3 faceNormal = normals[i[0]] + normals[i[1]] + normals[i[2]];
        // Orthographic rays all run along +z, while in perspective the ray from the eye, at the
        // origin, to a corner is used. Only the sign of the dot product matters, so the summed
        // face normal needs no normalizing.
        const glm::vec3 look = orthographic ? glm::vec3(0, 0, 1) : viewPoints[i[0]];
        const bool facing = glm::dot(worldToView * faceNormal, look) < 0;
        if (!facing && !mesh.doubleSided) continue;
        // The back of a double-sided mesh is lit with its normals reversed, as if it were a front.
        const float flip = facing ? 1.0f : -1.0f;
        // One corner behind the near plane sends all triangles of the mesh this way, as cutting
        // makes new points that do not match mesh corners.
        if (clipped) {
            const glm::vec3 points[3] = {viewPoints[i[0]], viewPoints[i[1]], viewPoints[i[2]]};
            const SDL_Color colours[3] = {ToSdlColour(colour, Shade(flip * normals[i[0]])),
                                          ToSdlColour(colour, Shade(flip * normals[i[1]])),
                                          ToSdlColour(colour, Shade(flip * normals[i[2]]))};
            DrawClippedTriangle(points, colours);
            continue;
        }
        int v[3];
        for (int k = 0; k < 3; ++k) {
            // Back faces get their own vertices and leave vertexOf alone, because their reversed
            // normals give another shade than a front face sharing the corner.
            if (!facing || vertexOf[i[k]] < 0) {
                const Projected p = Project(viewPoints[i[k]]);
                v[k] = out_->Vertex(p.x, p.y, ToSdlColour(colour, Shade(flip * normals[i[k]])));
                if (facing) vertexOf[i[k]] = v[k];
            } else {
                v[k] = vertexOf[i[k]];
            }
        }
        out_->Triangle(v[0], v[1], v[2]);
    }
}

// True when every point, projected, lies beyond one edge of the target: nothing of it shows.
bool WorldPass::OffScreen(const std::vector<glm::vec3>& viewPoints) const {
    // The bounds start inside out, so an empty list counts as off screen. The test is cautious: a
    // shape whose bounding box touches the target is kept even if its outline misses it.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& point : viewPoints) {
        const Projected p = Project(point);
        lo = glm::min(lo, glm::vec2(p.x, p.y));
        hi = glm::max(hi, glm::vec2(p.x, p.y));
    }
    return hi.x < 0 || hi.y < 0 || lo.x > target_.x || lo.y > target_.y;
}

// A triangle cut at the near plane: the part in front of it, as a fan.
void WorldPass::DrawClippedTriangle(const glm::vec3 (&view)[3], const SDL_Color (&colours)[3]) {
    // Cutting a triangle by one plane leaves at most four corners: two kept and two on the cut.
    glm::vec3 points[4];
    SDL_Color cols[4];
    int count = 0;
    auto lerp = [](SDL_Color a, SDL_Color b, float t) {
        // The subtraction is done in int, so a falling channel gives a negative difference instead
        // of wrapping.
        auto mix = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(x + (y - x) * t); };
        return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    };
    for (int k = 0; k < 3; ++k) {
        const glm::vec3& a = view[k];
        const glm::vec3& b = view[(k + 1) % 3];
        const bool aIn = a.z >= near_, bIn = b.z >= near_;
        if (aIn) {
            points[count] = a;
            cols[count++] = colours[k];
        }
        if (aIn != bIn) {
            // The ends lie on different sides, so their depths differ and the division is sound.
            // With near_ at 0.3 and depths 0.1 and 0.5, t is 0.5, the middle of the edge. Going
            // round the edges in order keeps the points fit for a fan.
            const float t = (near_ - a.z) / (b.z - a.z);
            points[count] = a + (b - a) * t;
            cols[count++] = lerp(colours[k], colours[(k + 1) % 3], t);
        }
    }
    if (count < 3) return;
    int first = -1;
    for (int k = 0; k < count; ++k) {
        const Projected p = Project(points[k]);
        const int v = out_->Vertex(p.x, p.y, cols[k]);
        if (k == 0) first = v;
    }
    out_->Fan(first, count);
}

void WorldPass::DrawSprite(const SpriteRenderer& sprite, const glm::mat4& model) {
    if (sprite.colour.a <= 0) return;
    const glm::vec3 centre(model[3]);
    const glm::vec3 axisX(model[0]), axisY(model[1]);
    const float width = sprite.size.x * glm::length(axisX);
    const float height = sprite.size.y * glm::length(axisY);
    // A billboard keeps its position and scaled size but takes the camera's axes in place of its
    // own rotation.
    const glm::vec3 right = sprite.billboard ? cameraRight_ : glm::normalize(axisX);
    const glm::vec3 up = sprite.billboard ? cameraUp_ : glm::normalize(axisY);
    if (sprite.material == "ProgressRing" || sprite.HasFloat("_Arc2")) {
        DrawRing(sprite, centre, right, up, 0.5f * std::min(width, height));
        return;
    }
    // Clockwise from the top left, matching the u and v below, where v is 0 at the top of the
    // picture.
    const glm::vec3 corners[4] = {centre - right * (0.5f * width) + up * (0.5f * height),
                                  centre + right * (0.5f * width) + up * (0.5f * height),
                                  centre + right * (0.5f * width) - up * (0.5f * height),
                                  centre - right * (0.5f * width) - up * (0.5f * height)};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    SDL_Texture* texture = sprite.sprite ? textures_.Get(sprite.sprite.path()).texture : nullptr;
    const float depth = Depth(centre);
    if (!std::isfinite(depth)) return;
    out_->Begin({1, -depth, 0}, texture);
    const SDL_Color colour = ToSdlColour(sprite.colour);
    int first = -1;
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 viewPoint = glm::vec3(view_ * glm::vec4(corners[k], 1.0f));
        // Sprites are not cut at the near plane: one corner behind it drops the whole sprite
        // before any triangle is added.
        if (viewPoint.z < near_) return;
        const Projected p = Project(viewPoint);
        const int index = out_->Vertex(p.x, p.y, colour, u[k], v[k]);
        if (k == 0) first = index;
    }
    out_->Triangle(first, first + 1, first + 2);
    out_->Triangle(first, first + 2, first + 3);
}

// The ring's "_Arc2" is the angle still to go: 360 shows only the track, 0 the whole ring,
// filling clockwise from the top.
void WorldPass::DrawRing(const SpriteRenderer& sprite, glm::vec3 centre, glm::vec3 right, glm::vec3 up, float radius) {
    const float depth = Depth(centre);
    if (!std::isfinite(depth) || depth < near_) return;
    // With 90 degrees to go, 0.75 of the ring is filled, which the band below draws in 30 of its
    // 40 segments. A sprite without the value counts as 0 and shows a full ring.
    const float shown = std::clamp(1.0f - sprite.GetFloat("_Arc2", 0) / 360.0f, 0.0f, 1.0f);
    const float inner = radius * 0.62f;
    constexpr int kSegments = 40;
    auto band = [&](float from, float fraction, float r0, float r1, SDL_Color colour) {
        const int steps = std::max(1, static_cast<int>(std::ceil(kSegments * fraction)));
        int previous = -1;
        for (int s = 0; s <= steps; ++s) {
            const float a = 2.0f * kPi * (from + fraction * static_cast<float>(s) / static_cast<float>(steps));
            // Angle 0 points up and a quarter turn points right, which makes the band run
            // clockwise.
            const glm::vec3 dir = right * std::sin(a) + up * std::cos(a);
            const Projected p0 = Project(glm::vec3(view_ * glm::vec4(centre + dir * r0, 1.0f)));
            const Projected p1 = Project(glm::vec3(view_ * glm::vec4(centre + dir * r1, 1.0f)));
            // Inner and outer vertices are added in pairs, so an inner index plus one is its outer
            // partner; the triangles below depend on that.
            const int a0 = out_->Vertex(p0.x, p0.y, colour);
            out_->Vertex(p1.x, p1.y, colour);
            if (previous >= 0) {
                out_->Triangle(previous, previous + 1, a0 + 1);
                out_->Triangle(previous, a0 + 1, a0);
            }
            previous = a0;
        }
    };
    out_->Begin({1, -depth, 0});
    // The track reaches a little past the fill on both sides, leaving a rim. Both bands go into
    // one item, track first, so the fill lies on top.
    band(0, 1, inner * 0.92f, radius * 1.05f, ToSdlColour(kRingTrack, 1, sprite.colour.a));
    if (shown > 0) band(0, shown, inner, radius, ToSdlColour(sprite.colour));
}

void WorldPass::DrawText(const WorldText& text, const glm::mat4& model) {
    if (text.text.empty() || text.colour.a <= 0) return;
    const glm::vec3 at(model[3]);
    const glm::vec3 viewPoint = glm::vec3(view_ * glm::vec4(at, 1.0f));
    if (viewPoint.z < near_) return;
    const float lineHeight = text.fontSize * glm::length(glm::vec3(model[1])) * PixelsPerUnit(viewPoint.z);
    // The cache is asked for an em size, not a line height: a line of 23.4 pixels gives 20 before
    // quantizing.
    const int fontPixels = FontCache::QuantizedPixels(lineHeight / kLineOverEm);
    if (lineHeight < 3) return;
    const TextureInfo& label = fonts_.Label(text.font.path(), fontPixels, text.text);
    if (!label.texture) return;
    const float scale = 1;  // drawn at its own size: the software renderer copies that fastest
    const float w = static_cast<float>(label.width) * scale, h = static_cast<float>(label.height) * scale;
    const int align = static_cast<int>(text.alignment);
    // Alignments are numbered row by row, three to a row. Value 5 is column 2, row 1, so ax is 1
    // and ay 0.5: the text ends at the point and is centred on its height.
    const float ax = static_cast<float>(align % 3) * 0.5f, ay = static_cast<float>(align / 3) * 0.5f;
    const Projected p = Project(viewPoint);
    // Whole pixel positions let the label be copied unscaled without blurring.
    const float x0 = std::round(p.x - ax * w), y0 = std::round(p.y - ay * h);
    out_->Begin({1, -viewPoint.z, 0}, label.texture);
    if (IsLightColour(text.colour)) {
        // The shadow under light text is a sixteenth of the line height away, at least one pixel;
        // 32 pixels give 2. It is added before the text so that it lies beneath.
        const float offset = std::max(1.0f, std::round(lineHeight / 16));
        out_->Quad(x0 + offset, y0 + offset, x0 + offset + w, y0 + offset + h,
                   ToSdlColour({0.1f, 0.15f, 0.25f, text.colour.a}, 1, 0.45f));
    }
    out_->Quad(x0, y0, x0 + w, y0 + h, ToSdlColour(text.colour));
}

void WorldPass::DrawParticles(const ParticleEffect& effect) {
    constexpr int kSides = 8;
    for (const Particle& particle : effect.particles()) {
        const glm::vec3 viewPoint = glm::vec3(view_ * glm::vec4(particle.position, 1.0f));
        if (viewPoint.z < near_) continue;
        // A particle with no lifetime counts as finished, which fades it out fully and skips it.
        const float life = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
        // Full strength for the first 60% of life, then a straight fade: at 0.8 half is left.
        const float fade = life < 0.6f ? 1.0f : 1.0f - (life - 0.6f) / 0.4f;
        const SDL_Color colour = ToSdlColour(effect.colour, 1, fade);
        if (colour.a == 0) continue;
        const float radius = 0.5f * effect.size * PixelsPerUnit(viewPoint.z);
        const Projected p = Project(viewPoint);
        // One item per particle, so particles sort among other objects by their own depth.
        out_->Begin({1, -viewPoint.z, 0});
        const int first = out_->Vertex(p.x, p.y, colour);
        for (int s = 0; s < kSides; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSides;
            out_->Vertex(p.x + radius * std::cos(a), p.y + radius * std::sin(a), colour);
        }
        // The remainder closes the disc: the last side joins rim vertex 7 back to rim vertex 0.
        for (int s = 0; s < kSides; ++s) out_->Triangle(first, first + 1 + s, first + 1 + (s + 1) % kSides);
    }
}

}  // namespace engine::sdl::software
