// The sea drawn over the opaque scene, its colour from the depth of water at each point.
#include "engine/sdl/WaterPass.h"

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Water.h"
#include "engine/sdl/LinearColour.h"
#include "engine/sdl/SceneShaders.h"

namespace engine::sdl {
namespace {

// The colour's alpha is dropped, as these uniforms take three components.
void SetColour(GLint location, const Colour& colour) {
    const glm::vec4 c = LinearColour(colour);
    glUniform3f(location, c.x, c.y, c.z);
}

}  // namespace

WaterPass::WaterPass()
    : program_("water", SceneShaders::WaterVertex(), SceneShaders::WaterFragment()) {
    // The surface is flat (the swell is shaded per pixel), so one quad covers it.
    const glm::vec3 corners[] = {
        {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // Two triangles share the diagonal from corner 0 to corner 2. The quad has sides of 1 about
    // the origin, so Draw can scale it directly by the water's size.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &quad_);
    glGenBuffers(1, &quadVertices_);
    glGenBuffers(1, &quadIndices_);
    glBindVertexArray(quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // The vertex array records this binding, so the index buffer must be bound while quad_ is, and
    // quad_ must be released before any index buffer is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

WaterPass::~WaterPass() {
    glDeleteVertexArrays(1, &quad_);
    glDeleteBuffers(1, &quadVertices_);
    glDeleteBuffers(1, &quadIndices_);
}

// Keeps only a pointer, so the water must live until the surfaces are drawn or cleared. Draw
// leaves the list as it is; without Clear, the next frame would draw these surfaces again.
void WaterPass::Add(const Water& water, const glm::mat4& world) {
    surfaces_.push_back({&water, world});
}

void WaterPass::Draw(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& clip,
                     float time, const Light& light, SceneTarget& target, FrameStats& stats) {
    if (surfaces_.empty()) return;
    // Compared before lastSea_ is overwritten on the next line. Only the first surface added
    // decides, so the order of Add calls matters when there are several.
    const bool anotherSea = lastSea_.get() != surfaces_.front().water;
    lastSea_ = surfaces_.front().water;
    const GLuint behind = target.ReadableDepth(anotherSea, stats);
    const glm::vec2 targetSize(target.size());
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, behind);
    glUniform1i(program_.Uniform("uSceneDepth"), 1);
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(clip));
    glUniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniform2f(program_.Uniform("uTargetSize"), targetSize.x, targetSize.y);
    // These are the terms that turn view depth into clip z and w: z = [2][2] * d + [3][2] and w =
    // [2][3] * d + [3][3]. With all four, a stored depth can be turned back into a distance under
    // both perspective and orthographic cameras.
    glUniform4f(program_.Uniform("uDepthTerms"), projection[2][2], projection[3][2],
                projection[2][3], projection[3][3]);
    // The camera's forward in world space is the view matrix's third row.
    const glm::vec3 forward(view[0][2], view[1][2], view[2][2]);
    // The vertical share of a step along the view direction: a camera pitched 30 degrees down
    // gives 0.5. The floor of 0.05 keeps it above zero when the camera looks level.
    glUniform1f(program_.Uniform("uVerticalPerDepth"), std::max(0.05f, std::abs(forward.y)));
    glUniform3f(program_.Uniform("uToEye"), -forward.x, -forward.y, -forward.z);
    glUniform3fv(program_.Uniform("uTowardSun"), 1, glm::value_ptr(light.towardSun));
    glUniform3fv(program_.Uniform("uSunColour"), 1, glm::value_ptr(light.sunColour));
    glUniform3fv(program_.Uniform("uSkyColour"), 1, glm::value_ptr(light.skyColour));
    glUniform1f(program_.Uniform("uTime"), time);

    glEnable(GL_BLEND);
    // The frame's alpha stays opaque, so a captured picture has no see-through sea.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The surface must not write depth, or it would hide see-through things below it that are
    // drawn later.
    glDepthMask(GL_FALSE);
    glBindVertexArray(quad_);
    for (const Surface& s : surfaces_) {
        const Water& w = *s.water;
        // The scale is applied in the water's own space, before its world matrix. A size of 200 by
        // 100 reaches 100 either way along x and 50 along z.
        const glm::mat4 model = glm::scale(s.world, glm::vec3(w.size.x, 1.0f, w.size.y));
        glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform3f(program_.Uniform("uWave"), w.waveAmplitude, w.waveLength, w.waveSpeed);
        SetColour(program_.Uniform("uDeepColour"), w.deepColour);
        SetColour(program_.Uniform("uShallowColour"), w.shallowColour);
        // Foam is the one colour that keeps its alpha, limited to 0 to 1.
        const glm::vec4 foam = LinearColour(w.foamColour);
        glUniform4f(program_.Uniform("uFoamColour"), foam.x, foam.y, foam.z,
                    std::clamp(foam.w, 0.0f, 1.0f));
        // The floor keeps a zero or negative depth setting from reaching the shader.
        glUniform1f(program_.Uniform("uShallowDepth"), std::max(0.01f, w.shallowDepth));
        stats.Time([] { glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr); });
        // Six indices make two triangles.
        stats.Add(2);
    }
    glBindVertexArray(0);
    // Depth writes go back on and blending off; with the mask left off, a later depth clear would
    // have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::sdl
