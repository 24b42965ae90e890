// Runs a world's routines and delayed calls from flat per-frame loops in a fixed order.
#include "engine/routine/Scheduler.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/Fault.h"
#include "engine/scene/ClassInfo.h"
#include "engine/time/Time.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Heap order of waits: the earliest due on top, ties in the order they began.
constexpr auto kTimerLater = [](const auto& a, const auto& b) {
    // The standard heap functions keep the greatest element on top, so "greater" here has to mean
    // due earlier. A wait of 3 begun at 2 is due at 5 and sits below a wait of 0.5 begun at 4, due
    // at 4.5.
    double da = a.start + a.wait, db = b.start + b.wait;
    return da != db ? da > db : a.order > b.order;
};

// An exception_ptr can't be read directly, so it is rethrown to reach its text. It must not be
// null; Resume checks that first.
std::string FaultText(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}
}  // namespace

Scheduler::Scheduler(World& world) : world_(world) {
    slots_.emplace_back();
}  // slot 0 is never used

// Finish empties a slot's frame when it frees the slot, so what is left here is the frames of
// routines that have not ended.
Scheduler::~Scheduler() {
    for (Slot& s : slots_)
        if (s.frame) s.frame.destroy();
}

// Takes the frame over from the Routine and runs it to its first wait. The returned handle may
// already be out of date if the body ended without waiting.
RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame) return {};
    std::uint32_t index;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.frame = frame;
    slot.owner = &owner;
    slot.state = State::Waiting;
    slot.waiter = 0;
    ++live_;
    RoutineHandle handle{index, slot.generation};
    // The promise and the owner's list must be filled in before Resume: the first co_await reads
    // scheduler and self, and a body that ends at once is looked up in the list to be removed.
    frame.promise().scheduler = this;
    frame.promise().self = handle;
    owner.routines_.push_back(handle);
    Resume(handle);
    return handle;
}

// A slot is reused, so its generation tells routines apart. When the routine {3, 5} ends, slot 3
// moves to generation 6 and the old handle no longer matches.
bool Scheduler::Current(RoutineHandle h) const {
    return h.slot > 0 && h.slot < slots_.size() && slots_[h.slot].generation == h.generation &&
           slots_[h.slot].state != State::Free;
}

// A routine told to stop while it runs counts as ended here, though its frame lives until it next
// suspends.
bool Scheduler::IsRunning(RoutineHandle h) const {
    return Current(h) && slots_[h.slot].state != State::StopRequested;
}

// Resumes one routine; when it ends, the routine awaiting it resumes next, in this same loop, so
// chains of awaits never nest resumes.
void Scheduler::Resume(RoutineHandle h) {
    // Queues and timers may still hold handles of stopped routines; this test skips them, which is
    // why Stop does not search those lists.
    while (Current(h) && slots_[h.slot].state == State::Waiting) {
        std::uint32_t index = h.slot;
        slots_[index].state = State::Running;
        Routine::Handle frame = slots_[index].frame;
        frame.resume();
        Slot& slot = slots_[index];  // the resume may have grown the slot table
        if (!frame.done()) {
            if (slot.state == State::StopRequested) Destroy(index);
            return;
        }
        // Must come before Finish, which clears the owner and destroys the promise holding the
        // fault.
        if (frame.promise().fault)
            world_.ReportFault(*slot.owner, "routine", FaultText(frame.promise().fault));
        // Waiters are stored as slot + 1 so that 0 can mean none: slot 4 is kept as 5. Read it
        // before Finish resets it.
        std::uint32_t waiter = slot.waiter;
        Finish(index);
        if (waiter == 0) return;
        h = RoutineHandle{waiter - 1, slots_[waiter - 1].generation};
    }
}

// Matches on the slot's current generation, so it has to run before Finish raises the generation
// and clears the owner.
void Scheduler::DetachFromOwner(std::uint32_t index) {
    Slot& slot = slots_[index];
    auto& list = slot.owner->routines_;
    RoutineHandle h{index, slot.generation};
    if (auto it = std::find(list.begin(), list.end(), h); it != list.end()) list.erase(it);
}

void Scheduler::Finish(std::uint32_t index) {
    DetachFromOwner(index);
    Slot& slot = slots_[index];
    Routine::Handle frame = std::exchange(slot.frame, {});
    slot.state = State::Free;
    slot.waiter = 0;
    slot.owner = nullptr;
    // Raising the generation makes old handles stale. The wrap goes to 1 because generation 0
    // marks an empty handle.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    freeSlots_.push_back(index);
    --live_;
    frame.destroy();  // after the slot is free: destructors of locals may start or stop routines
}

// Ends a routine that did not finish; the routine awaiting it ends too.
void Scheduler::Destroy(std::uint32_t index) {
    // Saved before Finish clears it. Stopping goes up the chain through Stop: if A awaits B and B
    // awaits C, stopping C ends B and then A.
    std::uint32_t waiter = slots_[index].waiter;
    Finish(index);
    if (waiter != 0) Stop(RoutineHandle{waiter - 1, slots_[waiter - 1].generation});
}

void Scheduler::Stop(RoutineHandle h) {
    if (!Current(h)) return;
    Slot& slot = slots_[h.slot];
    // A frame can't be destroyed while its code is executing, so it is marked and Resume destroys
    // it once it suspends.
    if (slot.state == State::Running) slot.state = State::StopRequested;
    else if (slot.state == State::Waiting) Destroy(h.slot);
}

void Scheduler::StopAll(Behaviour& owner) {
    // A copy, because each routine destroyed by Stop erases itself from the owner's list.
    std::vector<RoutineHandle> routines = owner.routines_;
    for (RoutineHandle h : routines) Stop(h);
}

// Files the routine under what it waits for. Returning false lets the coroutine carry on without
// suspending, as when the awaited routine has ended or is the caller itself.
bool Scheduler::Suspend(const detail::WaitAwaiter& wait, RoutineHandle self) {
    using Kind = detail::WaitAwaiter::Kind;
    Slot& slot = slots_[self.slot];
    if (wait.kind == Kind::Child) {
        if (!Current(wait.child) || wait.child == self) return false;  // ended already: go on
        Slot& child = slots_[wait.child.slot];
        // Thrown before the state changes, so the slot is still Running when the exception
        // surfaces at the co_await in the routine's body.
        if (child.waiter != 0) throw Fault("a routine can be awaited by one routine at a time");
        child.waiter = self.slot + 1;
    }
    // A pending StopRequested is left in place, so that Resume sees it and destroys the frame.
    if (slot.state == State::Running) slot.state = State::Waiting;
    switch (wait.kind) {
        case Kind::NextFrame: nextFrame_.push_back(self); break;
        case Kind::EndOfFrame: endOfFrame_.push_back(self); break;
        case Kind::PhysicsStep: physicsStep_.push_back(self); break;
        case Kind::Seconds:
            scaledTimers_.push_back({world_.time().time(), wait.seconds, order_++, self});
            std::push_heap(scaledTimers_.begin(), scaledTimers_.end(), kTimerLater);
            break;
        case Kind::RealSeconds:
            realTimers_.push_back(
                {world_.time().realtimeSinceStartup(), wait.seconds, order_++, self});
            std::push_heap(realTimers_.begin(), realTimers_.end(), kTimerLater);
            break;
        case Kind::Child: break;
    }
    return true;
}

void Scheduler::ResumeQueue(std::vector<RoutineHandle>& queue) {
    resumeScratch_.clear();
    resumeScratch_.swap(queue);  // waits begun while resuming go to the next round
    for (RoutineHandle h : resumeScratch_) Resume(h);
}

void Scheduler::ResumePhysicsStep() { ResumeQueue(physicsStep_); }
void Scheduler::ResumeEndOfFrame() { ResumeQueue(endOfFrame_); }

// Waits begun after this call land in nextFrame_ and stay there until the next BeginFrame, so call
// it ahead of ResumeFrame. Appending keeps handles that were not resumed yet.
void Scheduler::BeginFrame() {
    thisFrame_.insert(thisFrame_.end(), nextFrame_.begin(), nextFrame_.end());
    nextFrame_.clear();
}

// Resumes the frame waits first, then the timers that are due. Those are all collected before one
// is resumed, so a wait begun by a timer's routine is left for a later call, however short it is.
void Scheduler::ResumeFrame(double scaledNow, double realNow) {
    ResumeQueue(thisFrame_);
    std::vector<Timer>& due = dueScratch_;
    due.clear();
    auto collect = [&due](std::vector<Timer>& timers, double now) {
        while (!timers.empty() && Time::Due(now - timers.front().start, timers.front().wait)) {
            std::pop_heap(timers.begin(), timers.end(), kTimerLater);
            due.push_back(timers.back());
            timers.pop_back();
        }
    };
    collect(scaledTimers_, scaledNow);
    collect(realTimers_, realNow);
    // Timers from both clocks are merged by when their waits began, not by due time: order 4 on
    // the scaled clock resumes before order 7 on the real one.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.order < b.order; });
    for (const Timer& t : due) Resume(t.routine);
}

void Scheduler::Invoke(Behaviour& owner, const MethodInfo& method, double delay,
                       std::optional<double> repeat) {
    delayedCalls_.push_back(
        {&owner, owner.handle(), &method, world_.time().time() + delay, repeat, order_++});
}

// Without a method name, all of the owner's delayed calls go.
void Scheduler::CancelInvokes(const Behaviour& owner, std::optional<std::string_view> method) {
    std::erase_if(delayedCalls_, [&](const DelayedCall& c) {
        return c.owner == &owner && (!method || c.method->name == *method);
    });
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return c.owner == &owner && c.method->name == method;
    });
}

// Slots and delayed calls hold plain pointers to the owner, so both kinds are dropped together.
void Scheduler::Forget(Behaviour& owner) {
    StopAll(owner);
    CancelInvokes(owner, std::nullopt);
}

void Scheduler::FireInvokes(double scaledNow) {
    // Order numbers are kept rather than iterators, since a fired method may add or cancel calls
    // and shift the list.
    std::vector<std::uint64_t> due;
    for (const DelayedCall& c : delayedCalls_)
        if (Time::Due(scaledNow, c.due)) due.push_back(c.order);
    if (due.empty()) return;
    auto byOrder = [this](std::uint64_t order) {
        return std::find_if(delayedCalls_.begin(), delayedCalls_.end(),
                            [order](const DelayedCall& c) { return c.order == order; });
    };
    // Earliest due first, ties by order: a call due at 1.5 with order 12 fires before one due at
    // 2.0 with order 9.
    std::sort(due.begin(), due.end(), [&](std::uint64_t a, std::uint64_t b) {
        auto ia = byOrder(a), ib = byOrder(b);
        return ia->due != ib->due ? ia->due < ib->due : a < b;
    });
    for (std::uint64_t order : due) {
        auto it = byOrder(order);  // an earlier call may have cancelled this one
        if (it == delayedCalls_.end() || !Object::IsAlive(it->ownerHandle)) continue;
        // The entry is copied and then moved on or erased before the call, so the method can
        // cancel its own repeat and change the list freely.
        DelayedCall call = *it;
        // The next time counts from the last due time, not from now, so lateness does not add up:
        // due at 1.0, fired at 1.02, repeat 0.5 gives 1.5. The floor keeps a zero or negative
        // repeat moving forward.
        if (call.repeat) it->due += std::max(*call.repeat, 1e-6);
        else delayedCalls_.erase(it);
        world_.CallGuarded(*call.owner, call.method->name,
                           [&] { call.method->call(*call.owner, MethodArg{}); });
    }
}

// Relies on Start having set scheduler and self in the promise.
bool detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
    return h.promise().scheduler->Suspend(*this, h.promise().self);
}

}  // namespace engine
