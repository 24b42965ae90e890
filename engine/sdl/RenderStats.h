#pragma once

#include <cstdint>

namespace engine::sdl {

// What one frame cost the GPU, as counted by the passes that drew it: every draw call, and the
// triangles they drew (an instanced draw counts each instance's).
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
};

}  // namespace engine::sdl
