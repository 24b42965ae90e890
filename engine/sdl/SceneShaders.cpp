// The GLSL sources of the 3D scene: the lit pass, the depth-only pass and the sea.
#include "engine/sdl/SceneShaders.h"

namespace engine::sdl {
namespace {

// Builds GLSL ES 3.00 shader sources by joining text blocks. An instanced vertex shader is this
// input block, then one of two definitions of InstanceModel(), then a main that calls it, so the
// choice of posed or still placement never touches main. The lit and water fragment shaders share
// kGrade, so both end in the same colours. Every source must open with its #version line, which is
// why these raw strings start on it with no newline before.
constexpr const char* kInstanceInputs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in float aNode;
layout(location = 9) in float aPose;
uniform mat4 uViewProjection;
)";

// The four attributes are columns, so they go into mat4 as they are. kPosedModel defines the same
// function from texture rows and has to transpose them.
constexpr const char* kStillModel = R"(
mat4 InstanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
)";

// The node matrices of this frame's posed models, a node's matrix from node to world space as
// three texels, its rows; a posed instance's aPose is where its node 0 would start.
constexpr const char* kPosedModel = R"(
uniform highp sampler2D uPoses;
mat4 InstanceModel() {
    int at = int(aPose) + 3 * int(aNode + 0.5);
    int width = textureSize(uPoses, 0).x;
    ivec2 texel = ivec2(at % width, at / width);
    return transpose(mat4(texelFetch(uPoses, texel, 0), texelFetch(uPoses, texel + ivec2(1, 0), 0),
                          texelFetch(uPoses, texel + ivec2(2, 0), 0), vec4(0.0, 0.0, 0.0, 1.0)));
}
)";

// Expects linear colour of zero or more. Filmic takes 0.18 to about 0.27 and 1.0 to about 0.80.
// The 1e-4 keeps black from dividing by zero. Raising saturation can push a channel below zero:
// luma 0.5 with a channel at 0.05 gives 0.5 - 1.15 * 0.45 = -0.0175. The clamp must therefore come
// before pow, which is undefined for a negative base.
constexpr const char* kGrade = R"(
vec3 Filmic(vec3 x) { return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14); }
vec3 Grade(vec3 c) {
    c *= 1.05 * vec3(1.05, 1.0, 0.93);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    vec3 byLuma = c * (Filmic(vec3(luma)).x / max(luma, 1e-4));
    c = mix(Filmic(c), byLuma, 0.6);
    luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = clamp(mix(vec3(luma), c, 1.15), 0.0, 1.0);
    return pow(c, vec3(1.0 / 2.2));
}
)";

// Sums three crossing swells; the derivatives give the surface's normal. Positions are world
// x and z, so neighbouring water objects join without a seam.
constexpr const char* kWaves = R"(
uniform float uTime;
uniform vec3 uWave;  // amplitude, length, speed
const vec2 kDirection0 = vec2(0.958, 0.287);
const vec2 kDirection1 = vec2(-0.371, 0.928);
const vec2 kDirection2 = vec2(0.659, -0.753);
vec3 Waves(vec2 p) {
    vec3 sum = vec3(0.0);  // height, d/dx, d/dz
    vec2 directions[3] = vec2[3](kDirection0, kDirection1, kDirection2);
    float lengths[3] = float[3](1.0, 0.61, 1.37);
    float weights[3] = float[3](0.5, 0.3, 0.2);
    for (int i = 0; i < 3; ++i) {
        float k = 6.2831853 / max(uWave.y * lengths[i], 0.01);
        float phase = k * (dot(directions[i], p) - uWave.z * uTime);
        float a = uWave.x * weights[i];
        sum += vec3(a * sin(phase), a * k * cos(phase) * directions[i]);
    }
    return sum;
}
)";

}  // namespace

// With `posed`, a node's matrix is read from three neighbouring texels of one row, so it must not
// straddle a row's end. For aPose 12, node 2 and a texture 15 wide, the index is 12 + 3 * 2 = 18,
// which is texel (3, 1). vNormal leaves here at any length, and the fragment shader normalises it.
std::string SceneShaders::LitVertex(bool posed) {
    return std::string(kInstanceInputs) + (posed ? kPosedModel : kStillModel) + R"(
// The sun's projection is orthographic, so a point's place in its map needs no w: one value
// fewer for the rasteriser to carry across each triangle, and no division per pixel.
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec4 vColour;
out vec3 vShadow;
void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix turns normals right under any scale, without an inverse per vertex.
    vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
    vColour = aColour * aTint;
    vShadow = (uLightMatrix * world).xyz;
    gl_Position = uViewProjection * world;
}
)";
}

// Sunlit treats points outside the 0..1 box of the shadow map as lit, so uLightMatrix must already
// map to 0..1 rather than -1..1. Surfaces facing away from the sun skip the four lookups. Ambient
// is all sky at n.y = 1, all ground at -1 and half of each at 0. Alpha multiplies the colour after
// grading, so a graded 0.8 at alpha 0.5 is written as 0.4.
std::string SceneShaders::LitFragment() {
    // GLSL ES gives sampler2DShadow no default precision, so the source does not compile without
    // that line.
    return std::string(R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uTowardSun;
uniform vec3 uSunColour;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
uniform float uBlended;  // 1: see-through, drawn premultiplied by its alpha
in vec3 vNormal;
in vec4 vColour;
in vec3 vShadow;
out vec4 fragColour;
)") + kGrade +
           R"(
float Sunlit() {
    vec3 p = vShadow;
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
    // Four bilinear comparisons a texel apart: a soft edge about three texels wide.
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(1.0, -1.0) * uShadowTexel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-1.0, 1.0) * uShadowTexel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(1.0, 1.0) * uShadowTexel, p.z));
    return 0.25 * sum;
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, uTowardSun);
    float sun = facing > 0.0 ? facing * Sunlit() : 0.0;
    vec3 ambient = mix(uGroundColour, uSkyColour, 0.5 + 0.5 * n.y);
    float alpha = uBlended > 0.5 ? vColour.a : 1.0;
    fragColour = vec4(Grade(vColour.rgb * (ambient + uSunColour * sun)) * alpha, alpha);
}
)";
}

// Places vertices by the same InstanceModel() as the lit pass, so a mesh's depth matches its drawn
// shape. uViewProjection is that of whichever view the depth is for.
std::string SceneShaders::DepthVertex(bool posed) {
    return std::string(kInstanceInputs) + (posed ? kPosedModel : kStillModel) + R"(
void main() {
    gl_Position = uViewProjection * (InstanceModel() * vec4(aPosition, 1.0));
}
)";
}

// The body is empty because depth is written from gl_Position without any shader output.
std::string SceneShaders::DepthFragment() {
    return R"(#version 300 es
precision mediump float;
void main() {}
)";
}

// The sea is placed by a uniform, not by instance attributes. vViewDepth keeps the sign of view
// space z, and the fragment shader subtracts it from a depth rebuilt in the same space.
std::string SceneShaders::WaterVertex() {
    return R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorld;
out float vViewDepth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vViewDepth = (uView * world).z;
    gl_Position = uViewProjection * world;
}
)";
}

std::string SceneShaders::WaterFragment() {
    // uShallowDepth must be above zero, since smoothstep is undefined for equal edges. At 0.4 the
    // foam edge is 0.1: without ripple, foam is full up to a depth of 0.03 and gone at 0.1. Unlike
    // the lit pass, the colour is not multiplied by alpha.
    return std::string(R"(#version 300 es
precision highp float;
uniform sampler2D uSceneDepth;
uniform vec2 uTargetSize;
uniform vec4 uDepthTerms;  // the projection's z row and w row entries for view depth
uniform float uVerticalPerDepth;
uniform vec3 uToEye;
uniform vec3 uTowardSun;
uniform vec3 uSunColour;
uniform vec3 uSkyColour;
uniform vec3 uDeepColour;
uniform vec3 uShallowColour;
uniform vec4 uFoamColour;
uniform float uShallowDepth;
in vec3 vWorld;
in float vViewDepth;
out vec4 fragColour;
)") + kWaves +
           kGrade + R"(
float ViewDepth(float d) {
    return (uDepthTerms.y - d * uDepthTerms.w) / (d * uDepthTerms.z - uDepthTerms.x);
}
void main() {
    // The surface is drawn flat and the swell's height added here, per pixel, so the shore line
    // rises and falls with it without the grid's facets showing in the foam.
    vec3 w = Waves(vWorld.xz);
    float behind = texture(uSceneDepth, gl_FragCoord.xy / uTargetSize).r;
    float below = behind >= 1.0 ? 1e4 : max(0.0, (ViewDepth(behind) - vViewDepth) * uVerticalPerDepth + w.x);
    vec3 n = normalize(vec3(-w.y, 1.0, -w.z));

    float shallow = 1.0 - smoothstep(0.0, uShallowDepth, below);
    vec3 water = mix(uDeepColour, uShallowColour, shallow);
    float facing = max(dot(n, uTowardSun), 0.0);
    float fresnel = pow(1.0 - max(dot(n, uToEye), 0.0), 4.0);
    float glint = pow(max(dot(reflect(-uTowardSun, n), uToEye), 0.0), 80.0);
    vec3 colour = water * (0.55 + 0.45 * facing) * uSunColour + uSkyColour * fresnel * 0.5 + uSunColour * glint;

    // Foam hugs the shore and breaks up where the swell crosses it.
    float edge = min(0.12, 0.25 * uShallowDepth);
    float ripple = 0.6 * sin(dot(vWorld.xz, vec2(1.7, 0.6)) + uTime * 1.3) + 0.4 * sin(dot(vWorld.xz, vec2(-2.9, 1.1)) - uTime * 0.9);
    float foam = (1.0 - smoothstep(0.3 * edge, edge, below + 0.3 * edge * ripple)) * uFoamColour.a;
    colour = mix(colour, uFoamColour.rgb, foam);
    float alpha = max(mix(0.45, 0.92, smoothstep(0.0, 2.0 * uShallowDepth, below)), foam);
    fragColour = vec4(Grade(colour), alpha);
}
)";
}

}  // namespace engine::sdl
