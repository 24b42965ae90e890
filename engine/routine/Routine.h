// Routines: a behaviour's resumable procedures and the waits they await.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;

// Names one started routine, for StopRoutine and for awaiting it from another routine.
// It stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// A resumable procedure owned by a behaviour: a C++20 coroutine returning Routine.
// Its body runs eagerly inside StartRoutine up to its first wait; the engine's scheduler resumes
// it from its flat per-frame loop, and frees its frame when it ends or is stopped.
// Take arguments by value: a routine outlives the expression that started it.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        RoutineHandle self;
        std::exception_ptr fault;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { fault = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits, for `co_await` inside a routine.
// clang-format off
struct NextFrame {};               // the next frame, after the each-frame hooks
struct EndOfFrame {};              // the end of this frame, after rendering
struct PhysicsStep {};             // the next physics step
struct Seconds { double seconds; };      // scaled time: stops while the time scale is 0
struct RealSeconds { double seconds; };  // real time: goes on through a pause
// clang-format on

namespace detail {
struct WaitAwaiter {
    enum class Kind { NextFrame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Child } kind;
    double seconds = 0;
    RoutineHandle child;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;  // false: go on at once (a child already ended)
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter operator co_await(NextFrame) {
    return {detail::WaitAwaiter::Kind::NextFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(EndOfFrame) {
    return {detail::WaitAwaiter::Kind::EndOfFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(PhysicsStep) {
    return {detail::WaitAwaiter::Kind::PhysicsStep, 0, {}};
}
inline detail::WaitAwaiter operator co_await(Seconds s) {
    return {detail::WaitAwaiter::Kind::Seconds, s.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(RealSeconds s) {
    return {detail::WaitAwaiter::Kind::RealSeconds, s.seconds, {}};
}
// Awaiting a started routine resumes in the same frame step in which that routine ends; if it is
// stopped instead, the awaiting routine is stopped too.
inline detail::WaitAwaiter operator co_await(RoutineHandle child) {
    return {detail::WaitAwaiter::Kind::Child, 0, child};
}

}  // namespace engine
