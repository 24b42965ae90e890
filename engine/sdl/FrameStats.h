// What the renderer asked of the GPU for one frame, and its own CPU time for it.
#pragma once

namespace engine::sdl {

// What the renderer asked of the GPU for one frame, counted as it issues the calls, and the
// renderer's own CPU time for the frame: the drawing thread's, from the start of drawing up to
// its last GL call before the frame is finished on the target (resolved, swapped or read back),
// so waiting for the rasteriser is left out. On a driver that rasterises on the CPU it still
// holds the driver's own work on that thread (vertex shading, binning).
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    double cpuSeconds = 0;

    void Add(long drawnTriangles) {
        ++drawCalls;
        triangles += drawnTriangles;
    }
};

}  // namespace engine::sdl
