// Base of everything a Ref can point at, with the slot table that tells dead targets from live.
#include "engine/object/Object.h"

namespace engine {

std::vector<std::uint32_t> Object::generations_{0};  // slot 0 is never handed out
std::vector<std::uint32_t> Object::freeSlots_;

Object::Object() {
    if (freeSlots_.empty()) {
        handle_.slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(1);
    } else {
        handle_.slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    handle_.generation = generations_[handle_.slot];
}

Object::~Object() {
    std::uint32_t& generation = generations_[handle_.slot];
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    freeSlots_.push_back(handle_.slot);
}

}  // namespace engine
