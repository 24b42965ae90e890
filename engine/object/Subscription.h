// A subscriber's place on a game event, which it gives up when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

template <class... Args>
class Event;

namespace detail {
// The subscriber list of one event, as a subscription reaches it. The event and any raise in
// progress own it; subscriptions only watch it, so they never keep a dead event's list alive.
class EventHub {
public:
    virtual ~EventHub() = default;
    virtual void Drop(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
};
}  // namespace detail

// One handler's subscription to an Event. It unsubscribes when it goes: on destruction, on Reset,
// or when another subscription is moved into it. Movable, not copyable: one handler, one owner.
// An event that is destroyed first leaves it empty, and resetting or destroying it then does
// nothing. Keep it beside what the handler touches (a member of the subscriber), so the two end
// together.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now; a handler removed during a raise, before its turn, is not called.
    void Reset();
    // Subscribed to an event that still exists.
    explicit operator bool() const;
    bool IsOn(const detail::EventHub* hub) const;

private:
    template <class... Args>
    friend class Event;
    Subscription(std::weak_ptr<detail::EventHub> hub, std::uint64_t id)
        : hub_(std::move(hub)), id_(id) {}

    std::weak_ptr<detail::EventHub> hub_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
