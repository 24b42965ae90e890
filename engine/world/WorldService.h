// An engine module that takes part in the frame at the steps it overrides.
#pragma once

#include <cstdint>

namespace engine {

class World;

// The frame steps a service can take part in; the world calls a service only at the steps whose
// hook its class overrides.
enum ServicePhase : std::uint32_t {
    kInputPhase = 1,
    kPhysicsPhase = 2,
    kFramePhase = 4,
    kLatePhase = 8,
    kRenderPhase = 16,
    kUnloadPhase = 32,
};

// An engine module that takes part in the frame (physics integration, navigation, UI pointer
// dispatch, cameras, rendering). The world calls each registered service at its step of the frame,
// in frame order.
class WorldService {
public:
    virtual ~WorldService() = default;
    // Services run in this order within each step (lower first), ties in creation order.
    virtual int frameOrder() const { return 0; }
    virtual void OnInput(World&) {}                         // step 2, after the pointer is read
    virtual void OnPhysicsStep(World&, double /*step*/) {}  // step 4, after the physics hooks
    virtual void OnFrame(World&) {}                         // step 5, after the each-frame hooks
    virtual void OnLate(World&) {}                          // step 7, after the late hooks
    virtual void OnRender(World&) {}                        // step 8
    virtual void OnSceneUnloaded(World&) {}                 // after a scene's objects are gone

private:
    friend class World;
    std::uint32_t phases_ = 0;  // the steps whose hooks the service's class overrides
};

}  // namespace engine
