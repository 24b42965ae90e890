// Base of everything a Ref can point at, with the slot table that tells dead targets from live.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Base of everything a Ref<T> can point at: scene objects and their components.
// Each live object holds a slot in a process-wide table; the slot's generation moves on when the
// object is freed, so weak references can tell a dead target from a live one without touching it.
class Object {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    static bool IsAlive(Handle h) {
        return h.generation != 0 && h.slot < generations_.size() &&
               generations_[h.slot] == h.generation;
    }

private:
    Handle handle_;
    static std::vector<std::uint32_t> generations_;
    static std::vector<std::uint32_t> freeSlots_;
};

}  // namespace engine
