// Runs a world's routines and delayed calls from flat per-frame loops in a fixed order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;
class World;
struct MethodInfo;

// Runs every routine and delayed call of a world, from flat per-frame loops.
// Order inside the frame's routine step: routines waiting for the next frame, in the order they
// began waiting; then routines whose scaled or real wait ran out, in the order they began waiting;
// then delayed calls that came due, in due order. A wait that begins during a step never resumes in
// that same step, and a wait for the next frame never resumes in the frame it began in: one begun
// in an each-frame hook resumes after the next frame's hooks, not after this frame's. Frames are
// destroyed here only, never from inside an awaiter; a routine stopped while it is running is
// destroyed as soon as it next suspends.
class Scheduler {
public:
    explicit Scheduler(World& world);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle h) const;
    std::size_t liveRoutines() const { return live_; }

    void Invoke(Behaviour& owner, const MethodInfo& method, double delay,
                std::optional<double> repeat);
    void CancelInvokes(const Behaviour& owner, std::optional<std::string_view> method);
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;
    // The behaviour is about to be freed: its routines stop and its delayed calls are dropped.
    void Forget(Behaviour& owner);

    // Frame steps, called by the world in frame order.
    void BeginFrame();
    void ResumePhysicsStep();
    void ResumeFrame(double scaledNow, double realNow);
    void ResumeEndOfFrame();
    void FireInvokes(double scaledNow);

    // Registration of waits, by the awaiters.
    bool Suspend(const detail::WaitAwaiter& wait, RoutineHandle self);

private:
    enum class State : std::uint8_t { Free, Running, Waiting, StopRequested };
    struct Slot {
        Routine::Handle frame;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        State state = State::Free;
        std::uint32_t waiter = 0;  // slot index + 1 of the routine awaiting this one
    };
    struct Timer {
        double start, wait;
        std::uint64_t order;
        RoutineHandle routine;
    };
    struct DelayedCall {
        Behaviour* owner;
        Object::Handle ownerHandle;
        const MethodInfo* method;
        double due;
        std::optional<double> repeat;
        std::uint64_t order;
    };

    bool Current(RoutineHandle h) const;
    void Resume(RoutineHandle h);
    void Finish(std::uint32_t index);
    void Destroy(std::uint32_t index);
    void ResumeQueue(std::vector<RoutineHandle>& queue);
    void DetachFromOwner(std::uint32_t index);

    World& world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    std::uint64_t order_ = 0;

    // Waits for the next frame begun before this frame, and those begun since.
    std::vector<RoutineHandle> thisFrame_, nextFrame_;
    std::vector<RoutineHandle> endOfFrame_, physicsStep_;
    std::vector<RoutineHandle> resumeScratch_;
    std::vector<Timer> dueScratch_;
    std::vector<Timer> scaledTimers_, realTimers_;  // heaps on (start + wait)
    std::vector<DelayedCall> delayedCalls_;
};

}  // namespace engine
