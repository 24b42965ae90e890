#pragma once

namespace engine::sdl {

// What the renderer asked of the GPU for one frame, counted as it issues the calls.
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;

    void Add(long drawnTriangles) {
        ++drawCalls;
        triangles += drawnTriangles;
    }
};

}  // namespace engine::sdl
