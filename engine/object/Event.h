// A game event with subscribers, raised with arguments in subscription order.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A game event with subscribers, raised with arguments. Handlers run in subscription order.
// Subscribing during a raise takes effect from the next raise; unsubscribing during a raise takes
// effect at once (a handler removed before its turn is not called).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    struct Token {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    Token Subscribe(Handler handler) {
        Token token{++lastId_};
        handlers_.push_back({token.id, std::move(handler)});
        return token;
    }
    void Unsubscribe(Token& token) {
        for (Entry& e : handlers_)
            if (e.id == token.id) e.id = 0;
        token = {};
        if (raising_ == 0) Prune();
    }
    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();  // later subscribers wait for the next raise
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].id == 0) continue;
            Handler handler = handlers_[i].handler;  // the handler may unsubscribe itself
            handler(args...);
        }
        if (--raising_ == 0) Prune();
    }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const Entry& e : handlers_) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    void Prune() { std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; }); }

    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
