#pragma once

#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace engine {
class World;
}

namespace engine::sdl::software {

// Draws whole frames of a world onto an SDL renderer: it clears to the sky colour, draws the
// world through the main camera (shapes flat-shaded by one light and sorted back to front,
// sprites, world text, particles), then every enabled canvas scaled from its reference
// resolution to the target's size. The world's Screen service is set to the target's output
// size before drawing, so camera and UI layout agree with the pixels drawn.
// Textures (sprites/*.png) and fonts (fonts/*.ttf; none named: the default font) are loaded
// once per path and kept for the renderer's lifetime; an asset that fails to load is reported
// once on the world's log and drawn as a plain tinted rectangle.
// The target renderer must outlive this object; this object is not copyable.
class WorldRenderer {
public:
    WorldRenderer(SDL_Renderer* target, const std::filesystem::path& assetDir);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // One whole frame: clear, world, UI. Does not present.
    void Draw(World& world);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl::software
