// What the renderer asked of the GPU for one frame, and its own CPU time for it.
#pragma once

#include <ctime>

namespace engine::sdl {

// The calling thread's own CPU time, without the time it spends waiting.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// What the renderer asked of the GPU for one frame, counted as it issues the calls, and the
// renderer's own CPU time for the frame: the drawing thread's, from the start of drawing up to
// its last GL call before the frame is finished on the target (resolved, swapped or read back),
// so waiting for the rasteriser is left out. On a driver that rasterises on the CPU it still
// holds the driver's own work on that thread (vertex shading, binning); `inDrawSeconds` is the
// part of it spent inside the calls that draw, clear or copy pixels, where such a driver does that
// work (a GPU's driver returns from them at once), so cpuSeconds - inDrawSeconds is the
// renderer's own share: walking the scene, culling, batching, state, buffer and uniform uploads.
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    double cpuSeconds = 0;
    double inDrawSeconds = 0;

    void Add(long drawnTriangles) {
        ++drawCalls;
        triangles += drawnTriangles;
    }
    // Makes a GL call that draws, clears or copies pixels, timing it into inDrawSeconds.
    template <class Call>
    void Time(Call&& call) {
        const double start = ThreadCpuSeconds();
        call();
        inDrawSeconds += ThreadCpuSeconds() - start;
    }
};

}  // namespace engine::sdl
