// Tests of game events: handlers in subscription order, joining or leaving during a raise.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/Event.h"

namespace {

using Coins = engine::Event<long, bool>;

TEST(EventTest, HandlersRunInSubscriptionOrderAndMaySubscribeOrLeaveDuringARaise) {
    Coins coins;
    std::vector<std::string> calls;
    engine::Subscription first, second, third, late;
    first = coins.Subscribe([&](long amount, bool up) {
        calls.push_back("first " + std::to_string(amount) + (up ? " up" : " down"));
        second.Reset();  // removed before its turn: not called
        late = coins.Subscribe([&](long, bool) { calls.push_back("late"); });
    });
    second = coins.Subscribe([&](long, bool) { calls.push_back("second"); });
    third = coins.Subscribe([&](long, bool) {
        calls.push_back("third");
        first.Reset();
    });

    coins.Raise(5, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5 up", "third"}));
    calls.clear();
    coins.Raise(3, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
    EXPECT_EQ(coins.subscriberCount(), 2u);
}

// A subscriber that owns its subscription, as a behaviour or a panel does.
struct Counter {
    int calls = 0;
    engine::Subscription subscription;
};

TEST(EventTest, ASubscriberDestroyedDuringARaiseIsNotCalledAndTheOthersStillAre) {
    Coins coins;
    std::vector<std::string> calls;
    auto doomed = std::make_unique<Counter>();
    auto selfDestroying = std::make_unique<Counter>();
    Counter last;
    engine::Subscription killer = coins.Subscribe([&](long, bool) {
        calls.push_back("killer");
        doomed.reset();
    });
    doomed->subscription = coins.Subscribe([&, d = doomed.get()](long, bool) {
        ++d->calls;  // freed memory if the raise called it: the sanitiser would stop the test
        calls.push_back("doomed");
    });
    selfDestroying->subscription = coins.Subscribe([&](long, bool) {
        selfDestroying.reset();  // its own owner, while it runs
        calls.push_back("self-destroying");
    });
    last.subscription = coins.Subscribe([&](long, bool) {
        ++last.calls;
        calls.push_back("last");
    });

    coins.Raise(1, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "self-destroying", "last"}));
    EXPECT_EQ(coins.subscriberCount(), 2u);
    coins.Raise(1, true);
    EXPECT_EQ(last.calls, 2);
}

TEST(EventTest, ASubscriptionMovesItsHandlerAndOutlivesItsEventSafely) {
    std::vector<std::string> calls;
    engine::Subscription kept;
    {
        Coins coins;
        engine::Subscription a = coins.Subscribe([&](long, bool) { calls.push_back("a"); });
        engine::Subscription b = coins.Subscribe([&](long, bool) { calls.push_back("b"); });
        kept = std::move(a);  // the handler stays; the moved-from handle is empty
        EXPECT_FALSE(
            a);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty, on purpose
        a.Reset();
        b = coins.Subscribe([&](long, bool) { calls.push_back("c"); });  // b's old handler leaves
        coins.Raise(1, true);
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
        EXPECT_TRUE(kept);
        EXPECT_TRUE(coins.Holds(kept));
    }
    EXPECT_FALSE(kept);  // the event went first
    kept.Reset();        // and ending the subscription now touches nothing
}

TEST(EventTest, DestroyingTheEventDuringARaiseEndsEverySubscriptionAtOnce) {
    auto coins = std::make_unique<Coins>();
    std::vector<std::string> calls;
    engine::Subscription owner = coins->Subscribe([&](long, bool) {
        calls.push_back("owner");
        coins.reset();  // as a wallet's object freed by one of its listeners
    });
    engine::Subscription after = coins->Subscribe([&](long, bool) { calls.push_back("after"); });
    coins->Raise(1, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner"}));
    EXPECT_FALSE(after);
}

TEST(EventTest, AFaultingHandlerLeavesTheEventUsable) {
    Coins coins;
    int calls = 0;
    engine::Subscription faulting = coins.Subscribe([&](long, bool) {
        faulting.Reset();
        throw std::runtime_error("handler failed");
    });
    engine::Subscription counting = coins.Subscribe([&](long, bool) { ++calls; });
    EXPECT_THROW(coins.Raise(1, true), std::runtime_error);
    EXPECT_EQ(coins.subscriberCount(), 1u);
    coins.Raise(1, true);
    EXPECT_EQ(calls, 1);
}

}  // namespace
