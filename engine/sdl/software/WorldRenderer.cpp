/*
 * Runs one frame in fixed steps: match Screen to the output size, clear, draw the world, draw the
 * UI, then let the caches age and log their failures. World and UI take turns with one DrawList,
 * and both passes share the same texture and font caches. The world's items are sorted before
 * flushing; the UI's keep the order they were built in.
 */
#include "engine/sdl/software/WorldRenderer.h"

#include <SDL.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/sdl/software/DrawList.h"
#include "engine/sdl/software/FontCache.h"
#include "engine/sdl/software/TextureCache.h"
#include "engine/sdl/software/UiPass.h"
#include "engine/sdl/software/WorldPass.h"
#include "engine/world/World.h"

namespace engine::sdl::software {
namespace {

// The sky behind the sea, where the world does not cover the view.
constexpr SDL_Color kSky{189, 224, 254, 255};

// The error_code form of exists does not throw, so a failed lookup just falls back to the system
// font.
std::filesystem::path DefaultFont(const std::filesystem::path& assetDir) {
    const std::filesystem::path shipped = assetDir / "fonts" / "DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::exists(shipped, error)) return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace

// The passes hold references to the caches, so the caches must stay declared before them: members
// are built in this order and destroyed in reverse.
struct WorldRenderer::Impl {
    Impl(SDL_Renderer* target, const std::filesystem::path& assetDir)
        : renderer(target), textures(target), fonts(target, DefaultFont(assetDir)), world(textures, fonts),
          ui(textures, fonts) {}

    void ReportFailures(World& w) {
        for (const std::string& message : textures.takeFailures()) w.log().Warning(message);
        for (const std::string& message : fonts.takeFailures()) w.log().Warning(message);
    }

    SDL_Renderer* renderer;
    TextureCache textures;
    FontCache fonts;
    WorldPass world;
    UiPass ui;
    DrawList list;
};

WorldRenderer::WorldRenderer(SDL_Renderer* target, const std::filesystem::path& assetDir)
    : impl_(std::make_unique<Impl>(target, assetDir)) {}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::Draw(World& world) {
    Impl& r = *impl_;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(r.renderer, &width, &height);
    // With no area to draw on, the frame is skipped whole and the caches do not age.
    if (width <= 0 || height <= 0) return;
    Screen& screen = world.Service<Screen>();
    if (screen.width() != width || screen.height() != height) screen.SetSize(width, height);
    const glm::vec2 target(static_cast<float>(width), static_cast<float>(height));

    SDL_SetRenderDrawColor(r.renderer, kSky.r, kSky.g, kSky.b, kSky.a);
    SDL_RenderClear(r.renderer);
    if (const Camera* camera = Camera::Main(world)) {
        r.list.Clear(width, height);
        r.world.Build(world, *camera, target, r.list);
        r.list.Sort();
        r.list.Flush(r.renderer);
    }
    // Also needed when there is no main camera, since the list may still hold the last frame's UI.
    r.list.Clear(width, height);
    r.ui.Build(world, target, r.list);
    r.list.Flush(r.renderer);
    // Comes after the last flush, because ageing may drop pictures that queued items still point
    // to.
    r.fonts.EndFrame();
    r.textures.EndFrame();
    r.ReportFailures(world);
}

}  // namespace engine::sdl::software
