// A subscription's hand-over and its leaving the event.
#include "engine/object/Subscription.h"

namespace engine {

// Moves and ends a handler's place on an event. An id of 0 means no place, so handing over zeroes
// the source and its destructor then drops nothing.
Subscription::Subscription(Subscription&& other) noexcept
    : hub_(std::move(other.hub_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    hub_ = std::move(other.hub_);
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void Subscription::Reset() {
    // Cleared before Drop, so a Reset re-entered from there returns at once.
    const std::uint64_t id = std::exchange(id_, 0);
    if (id == 0) return;
    if (const std::shared_ptr<detail::EventHub> hub = hub_.lock()) hub->Drop(id);
    hub_.reset();
}

Subscription::operator bool() const {
    const std::shared_ptr<detail::EventHub> hub = hub_.lock();
    return hub && id_ != 0 && hub->Has(id_);
}

bool Subscription::IsOn(const detail::EventHub* hub) const {
    return id_ != 0 && hub_.lock().get() == hub;
}

}  // namespace engine
