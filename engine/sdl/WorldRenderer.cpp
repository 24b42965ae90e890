// Draws whole frames of a world with OpenGL ES: background, 3D scene, see-through things, UI.
#include "engine/sdl/WorldRenderer.h"

#include <GLES3/gl3.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/ModelLibrary.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/EdgeSmoother.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/GlContext.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/RenderTarget.h"
#include "engine/sdl/ScenePass.h"
#include "engine/sdl/SceneTarget.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/UiPass.h"
#include "engine/sdl/WorldPass.h"
#include "engine/world/World.h"

namespace engine::sdl {
namespace {

// Behind everything when no camera looks at the world.
constexpr Colour kNoCamera{0.74f, 0.88f, 1.0f, 1.0f};

std::filesystem::path DefaultFont(const std::filesystem::path& assetDir) {
    std::filesystem::path shipped = assetDir / "fonts" / "DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::exists(shipped, error)) return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The camera's projection maps depth to [0, 1]; GL clips depth to [-1, 1].
glm::mat4 GlClip(const Camera& camera) {
    glm::mat4 depthToGl(1.0f);
    depthToGl[2][2] = 2.0f;
    depthToGl[3][2] = -1.0f;
    return depthToGl * camera.ProjectionMatrix() * camera.ViewMatrix();
}

}  // namespace

struct WorldRenderer::Impl {
    explicit Impl(const std::filesystem::path& assetDir)
        : fonts(DefaultFont(assetDir)),
          sprites(DrawList::MakeProgram()),
          particleList(*sprites, textures.White()),
          overlayList(*sprites, textures.White()),
          uiList(*sprites, textures.White()),
          scene(models),
          world(textures, fonts),
          ui(textures, fonts) {}

    void ReportFailures(World& w) {
        for (const std::string& message : textures.takeFailures()) w.log().Warning(message);
        for (const std::string& message : fonts.takeFailures()) w.log().Warning(message);
    }

    TextureCache textures;
    FontCache fonts;
    std::unique_ptr<GlProgram> sprites;  // the lists' shader
    // One list (and buffer) per pass: refilling a buffer that a draw of this frame still reads
    // would wait for the rasteriser.
    DrawList particleList;
    DrawList overlayList;
    DrawList uiList;
    SceneTarget sceneTarget;
    EdgeSmoother smoother;
    ModelLibrary models;
    ScenePass scene;
    WorldPass world;
    UiPass ui;
};

WorldRenderer::WorldRenderer(RenderTarget& target, const std::filesystem::path& assetDir)
    : target_(target) {
    target_.context().MakeCurrent();
    impl_ = std::make_unique<Impl>(assetDir);
}

WorldRenderer::~WorldRenderer() { target_.context().MakeCurrent(); }

void WorldRenderer::Draw(World& world) {
    Impl& r = *impl_;
    stats_ = {};
    const double start = ThreadCpuSeconds();
    const glm::ivec2 size = target_.BeginFrame();
    if (size.x <= 0 || size.y <= 0) return;
    Screen& screen = world.Service<Screen>();
    if (screen.width() != size.x || screen.height() != size.y) screen.SetSize(size.x, size.y);

    GLint shown = 0;  // the target's own framebuffer
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &shown);
    const Camera* camera = Camera::Main(world);
    // The sun's shadow map first, which reads none of the pictures and glyphs gathered below:
    // the rasteriser draws it while they are gathered. They are gathered before the world and the
    // UI are drawn, for the same reason as the lists' buffers.
    if (camera) r.scene.DrawShadowMap(world, *camera, stats_);
    const glm::mat4 clip = camera ? GlClip(*camera) : glm::mat4(1.0f);
    r.particleList.Clear(size);
    r.overlayList.Clear(size);
    if (camera) {
        r.world.Build(world, *camera, clip, glm::vec2(size), r.particleList, r.overlayList);
        r.particleList.Sort();
        r.overlayList.Sort();
    }
    r.uiList.Clear(size);
    r.ui.Build(world, glm::vec2(size), r.uiList);

    r.sceneTarget.Begin(size);
    const Colour sky = camera ? camera->background : kNoCamera;
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    stats_.Time([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    if (camera) {
        r.scene.Draw(world, r.sceneTarget, stats_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        r.particleList.Flush(stats_);
        glDisable(GL_DEPTH_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(shown));
    r.smoother.Draw(r.sceneTarget.colour(), size, stats_);
    r.overlayList.Flush(stats_);
    r.uiList.Flush(stats_);
    glDepthMask(GL_TRUE);
    stats_.cpuSeconds = ThreadCpuSeconds() - start;
    target_.EndFrame();
    r.fonts.EndFrame();
    r.ReportFailures(world);
}

}  // namespace engine::sdl
