#pragma once

namespace engine::sdl {

// What the renderer asked of the GPU for one frame, counted as it issues the calls, and the
// renderer's own time for the frame: from the start of drawing up to its last GL call before
// the frame is finished on the target (resolved, swapped or read back), so it leaves out waiting
// for the rasteriser there. On a driver that rasterises on the CPU it still holds the driver's
// own work inside those calls.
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
