// Draws whole frames of a world with OpenGL ES: background, 3D scene, see-through things, UI.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/sdl/FrameStats.h"

namespace engine {
class World;
}

namespace engine::sdl {

class RenderTarget;

// Draws whole frames of a world into a render target with OpenGL ES 3.0, in the order of one
// frame: the main camera's background clears colour and depth; the 3D scene through that camera
// (ScenePass: shapes and models with depth, the sun's shadows, then the sea); particles, blended
// far to near, tested against that depth; the edge filter smooths the world so far; the world's
// overlays (sprites, progress rings, world text) over it all, far to near; then every enabled
// canvas on top, scaled from its reference resolution to the target's size. The world's Screen
// service is set to the target's size before drawing, so camera and UI layout agree with the pixels
// drawn. Textures (sprites/*.png) and fonts (fonts/*.ttf; none named: the default font) are loaded
// once per path and kept for the renderer's lifetime; an asset that fails to load is reported
// once on the world's log and drawn as a plain tinted rectangle. stats() counts the draw calls
// and triangles of the last frame.
// The target must outlive this object; this object is not copyable.
class WorldRenderer {
public:
    WorldRenderer(RenderTarget& target, const std::filesystem::path& assetDir);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // One whole frame, ended on the target (resolved, not read back, not presented).
    void Draw(World& world);
    const FrameStats& stats() const { return stats_; }

private:
    struct Impl;
    RenderTarget& target_;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace engine::sdl
