// Routine frames recycled by size class, and the routine promise's bookkeeping.
#include "engine/routine/Routine.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {
// Routine frames are small and short-lived; recycling them by size class keeps starting a
// routine off the general allocator. The engine runs on one thread, so the pool needs no lock.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes to the allocator, so a use after free is still caught.
std::size_t ClassOf(std::size_t) { return kClasses; }
#else
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
#endif
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    auto& list = Pool().free[c];
    if (list.empty()) return ::operator new((c + 1) * kGranule);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator delete(frame);
    Pool().free[c].push_back(frame);
}

}  // namespace engine
