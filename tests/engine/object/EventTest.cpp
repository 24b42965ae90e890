// Tests of game events: handlers in subscription order, joining or leaving during a raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Event.h"

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderAndMaySubscribeOrLeaveDuringARaise) {
    engine::Event<long, bool> coins;
    std::vector<std::string> calls;
    engine::Event<long, bool>::Token first, second, late;
    first = coins.Subscribe([&](long amount, bool up) {
        calls.push_back("first " + std::to_string(amount) + (up ? " up" : " down"));
        coins.Unsubscribe(second);  // removed before its turn: not called
        late = coins.Subscribe([&](long, bool) { calls.push_back("late"); });
    });
    second = coins.Subscribe([&](long, bool) { calls.push_back("second"); });
    coins.Subscribe([&](long, bool) {
        calls.push_back("third");
        coins.Unsubscribe(first);
    });

    coins.Raise(5, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5 up", "third"}));
    calls.clear();
    coins.Raise(3, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
    EXPECT_EQ(coins.subscriberCount(), 2u);
}

}  // namespace
