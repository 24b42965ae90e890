// A game event with subscribers, raised with arguments in subscription order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/Subscription.h"

namespace engine {

// A game event with subscribers, raised with arguments. Subscribe returns the Subscription that
// keeps the handler on the event; the handler leaves when the subscription goes. A behaviour
// subscribes through Behaviour::Listen, which ends with its enabled span.
//
// During a raise:
// - handlers run in subscription order, each with the same arguments;
// - a subscription made during a raise takes effect from the next raise;
// - a subscription that ends during a raise (reset, destroyed with its owner, dropped by a
//   behaviour's disable) takes effect at once: a handler removed before its turn is not called,
//   and the handlers after it still run. A handler may end its own subscription or destroy its
//   owner while it runs: the raise holds its own copy of the handler until the call returns;
// - destroying the event ends every subscription at once; the raise then calls no one else and
//   returns safely.
// An event is not copied: its subscribers subscribed to this one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { hub_->DropAll(); }

    Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++hub_->lastId;
        hub_->entries.push_back({id, std::move(handler)});
        return Subscription(hub_, id);
    }

    void Raise(Args... args) {
        // A handler may destroy the event's owner: the raise keeps the list alive to its end.
        const std::shared_ptr<Hub> hub = hub_;
        const Raising raising(*hub);
        const std::size_t count = hub->entries.size();  // later subscribers wait for the next raise
        for (std::size_t i = 0; i < count; ++i) {
            if (hub->entries[i].id == 0) continue;
            Handler handler = hub->entries[i].handler;  // the handler may unsubscribe itself
            handler(args...);
        }
    }

    bool Holds(const Subscription& subscription) const { return subscription.IsOn(hub_.get()); }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const Entry& e : hub_->entries) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Hub : detail::EventHub {
        std::vector<Entry> entries;
        std::uint64_t lastId = 0;
        int raising = 0;

        void Drop(std::uint64_t id) override {
            for (Entry& e : entries)
                if (e.id == id) e.id = 0;
            Prune();
        }
        bool Has(std::uint64_t id) const override {
            return std::any_of(entries.begin(), entries.end(),
                               [id](const Entry& e) { return e.id == id; });
        }
        void DropAll() {
            for (Entry& e : entries) e.id = 0;
            Prune();
        }
        // Entries leave the list only between raises: a raise walks it by index.
        void Prune() {
            if (raising == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }
    };
    // Counts the raises in progress, a handler's fault included.
    struct Raising {
        Hub& hub;
        explicit Raising(Hub& h) : hub(h) { ++hub.raising; }
        ~Raising() {
            --hub.raising;
            hub.Prune();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };

    std::shared_ptr<Hub> hub_ = std::make_shared<Hub>();
};

}  // namespace engine
