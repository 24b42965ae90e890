// A behaviour's event handlers: they end with its enabled span, and a raise survives its listeners.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Event.h"
#include "tests/support/TestWorld.h"

namespace {

using Coins = engine::Event<long>;

// Listens to `coins` while enabled, writing "<name> <amount>" to `calls`, then runs `onRaise`.
class Listener : public engine::Behaviour {
    ENGINE_CLASS(Listener);

public:
    // OnEnable subscribes only when this is set, so it must be assigned before the behaviour is
    // first enabled.
    Coins* coins = nullptr;
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onRaise;

private:
    // Runs on each enabling and subscribes afresh. There is no matching unsubscribe here: the
    // handler relies on Listen tying it to the current enabled span.
    void OnEnable() override {
        if (!coins) return;
        Listen(*coins, [this](long amount) {
            // Recorded before the hook runs, so a listener that ends itself or others from
            // `onRaise` still leaves its own entry.
            calls->push_back(gameObject().name() + " " + std::to_string(amount));
            if (onRaise) onRaise();
        });
    }
};

ENGINE_REFLECT(Listener) {}

class ListenTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so `coins` goes before `world`, while listeners may
    // still hold subscriptions to it.
    engine::World world{testing_support::TestSettings()};
    Coins coins;
    std::vector<std::string> calls;

    Listener& Add(const std::string& name) {
        engine::GameObject& object = world.CreateObject(name);
        object.SetActive(false);  // wired before it wakes, as scene data would be
        Listener& listener = object.AddComponent<Listener>();
        listener.coins = &coins;
        listener.calls = &calls;
        // Activation runs OnEnable, which subscribes, so the order of Add calls is the order in
        // which a raise reaches the listeners.
        object.SetActive(true);
        return listener;
    }
    // Clears the log first, so the returned copy holds the calls of this raise alone.
    std::vector<std::string> Raise(long amount) {
        calls.clear();
        coins.Raise(amount);
        return calls;
    }
};

TEST_F(ListenTest, DisablingDeactivatingOrDestroyingDropsTheHandlerAndEnablingAgainListensOnce) {
    Listener& listener = Add("L");
    struct Way {
        const char* name;
        std::function<void()> end, again;
    };
    const std::vector<Way> ways = {
        {"disable", [&] { listener.SetEnabled(false); }, [&] { listener.SetEnabled(true); }},
        {"deactivate", [&] { listener.gameObject().SetActive(false); },
         [&] { listener.gameObject().SetActive(true); }},
        {"disable twice over",
         [&] {
             // Both the component and its object are switched off here. They come back in the
             // opposite order, so the handler must return only once both are on again.
             listener.SetEnabled(false);
             listener.gameObject().SetActive(false);
         },
         [&] {
             listener.gameObject().SetActive(true);
             listener.SetEnabled(true);
         }},
    };
    for (const Way& way : ways) {
        way.end();
        EXPECT_TRUE(Raise(1).empty()) << way.name;
        way.again();
        EXPECT_EQ(Raise(2), (std::vector<std::string>{"L 2"})) << way.name;
        // A count of 1 after each round shows that the old subscription was removed, not merely
        // silenced, and that enabling again did not add a second.
        EXPECT_EQ(coins.subscriberCount(), 1u) << way.name;
    }
    world.Destroy(listener.gameObject());
    // Destroy takes effect at the end of the frame, so the world must step before the handler is
    // gone.
    world.Step(0.02);
    EXPECT_TRUE(Raise(3).empty());
    EXPECT_EQ(coins.subscriberCount(), 0u);
    EXPECT_TRUE(testing_support::Complaints(world).empty());
}

TEST_F(ListenTest, AListenerEndedDuringARaiseIsNotCalledAndTheOthersStillAre) {
    Listener& first = Add("First");
    Listener& deactivated = Add("Deactivated");
    Listener& destroyed = Add("Destroyed");
    Add("Last");
    first.onRaise = [&] {
        deactivated.gameObject().SetActive(false);  // at once: dropped before its turn
        world.Destroy(destroyed.gameObject());      // at the end of the frame: still called now
    };
    EXPECT_EQ(Raise(1), (std::vector<std::string>{"First 1", "Destroyed 1", "Last 1"}));
    // The hook refers to `destroyed`, whose object goes in the next step, so it is cleared before
    // another raise could run it.
    first.onRaise = nullptr;
    world.Step(0.02);
    EXPECT_EQ(Raise(2), (std::vector<std::string>{"First 2", "Last 2"}));
}

TEST_F(ListenTest, AListenerMayStopListeningInItsOwnHandler) {
    Listener& once = Add("Once");
    Add("Other");
    // Drops the handler while it is running. The behaviour itself stays enabled, and the raise
    // goes on to the next listener.
    once.onRaise = [&] { once.StopListening(coins); };
    EXPECT_EQ(Raise(1), (std::vector<std::string>{"Once 1", "Other 1"}));
    EXPECT_EQ(Raise(2), (std::vector<std::string>{"Other 2"}));
}

TEST_F(ListenTest, AnInactiveBehaviourCannotListen) {
    engine::GameObject& object = world.CreateObject("Asleep");
    Listener& listener = object.AddComponent<Listener>();
    listener.SetEnabled(false);
    // Refused with a logged complaint, not an exception: nothing is subscribed and the test
    // carries on.
    listener.Listen(coins, [](long) {});
    EXPECT_EQ(coins.subscriberCount(), 0u);
    ASSERT_EQ(testing_support::Complaints(world).size(), 1u);
    EXPECT_NE(testing_support::Complaints(world)[0].find("Listen on Listener at"),
              std::string::npos);
}

TEST_F(ListenTest, TheWorldMayOutliveAnEventItsListenersHeard) {
    auto wallet = std::make_unique<Coins>();
    engine::GameObject& object = world.CreateObject("Hearer");
    Listener& listener = object.AddComponent<Listener>();
    // `coins` was left null, so OnEnable subscribed nothing and this is the listener's one
    // subscription.
    listener.Listen(*wallet, [](long) {});
    wallet.reset();
    listener.SetEnabled(false);  // drops a subscription whose event is gone
    world.Destroy(object);
    world.Step(0.02);
    EXPECT_TRUE(world.faults().empty());
}

}  // namespace
